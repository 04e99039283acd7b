#pragma once

#include "dialogs/modals/modal.h"
#include "lists/choosers/chooser_actions.h"
#include "webapi/file_lists.h"

namespace lm {

class TemplatesTileList;
class WebCommand;

/// Starts a project of the running module: from one of its templates, of the service or local, or empty.
class TemplateChooser final : public Modal {
public:
    /// Does nothing while no module runs.
    static void show(ChooserActions actions);

    TemplateChooser(ChooserActions actions, Ref<ModuleInfo> module)
        : _actions(std::move(actions)), _module(std::move(module)) {}

private:
    void build() override;
    void destroy() override;

    void requestTemplates();
    void showTemplates(const ProjectFiles& templates);
    void fail(const QString& message);

    ChooserActions _actions;
    Ref<ModuleInfo> _module;
    Ref<TemplatesTileList> _list;
    Ref<WebCommand> _request;
};

} // namespace lm
