#pragma once

#include "dialogs/modals/modal.h"
#include "lessons/chooser/lpl_list_views.h"
#include "lessons/chooser/model_chooser_promise.h"
#include "webapi/file_lists.h"

namespace lm {
class FilesTileList;
class SmallButton;
class WebCommand;
} // namespace lm

namespace lm::lessons {

class LPLBreadcrumb;
class TaxonomyNode;

/// The dialog in which the user picks the lesson model that the running lesson module shows, from the first top-level
/// node of its taxonomy; or one of the module's saved projects, or a local file.
///
/// A chosen model runs the promise's `onSelectedFile` slots, then posts "ON_LPL_CHOOSER_SELECT" with the model and
/// "ON_LPL_CHOOSER_CLOSE". Cancel and Escape both close with "ON_LPL_CHOOSER_CLOSE" and, while no model is loaded,
/// go back one screen; only Cancel runs the `onCancel` slots. One chooser at most is open.
class LPLModelChooser final : public Modal {
public:
    /// When set, `show` hands it a new promise and builds nothing.
    static inline Global<std::function<void(const Ref<ModelChooserPromise>&)>> customChooser;

    /// The promise of the chooser that is open, or of a new one. Null when no lesson module with a taxonomy runs.
    static Ref<ModelChooserPromise> show();
    /// Closes the open chooser, with its close notification.
    static void close();
    /// The open chooser, or null.
    static Ref<LPLModelChooser> current();

    /// The items of the taxonomy's first top-level node, its children's items being the first page.
    static Ref<ListItem> buildItems(const TaxonomyNode& top);

    LPLModelChooser(Ref<TaxonomyNode> top);

    const Ref<ModelChooserPromise>& promise() const { return _promise; }
    const Ref<LPLListViews>& listViews() const { return _views; }
    const Ref<LPLBreadcrumb>& breadcrumb() const { return _breadcrumb; }
    bool showsProjects() const { return _showsProjects; }

protected:
    void build() override;
    void destroy() override;
    void onStageResize() override;
    void onEscapeKey() override;

private:
    void onGroup(const Ref<ListItem>& item);
    void onBreadcrumb(const Ref<ListItem>& item);
    void onModel(const Ref<ListItem>& item);
    void onCancelButton();
    /// Gives the first page's list the focus when nothing in the dialog has it.
    void takeKeys();
    void toggleProjects();
    void showModels();
    void requestProjects();
    void endRequest();
    void showProjects(const ProjectFiles& files);
    void failRequest(const QString& message);
    void openProject(const Ref<ProjectFile>& file);
    void openLocalFile();
    void closeWithNotification();
    void closeQuietly();
    void goBackWithoutModel();

    Ref<ModelChooserPromise> _promise = make<ModelChooserPromise>();
    Ref<TaxonomyNode> _top;
    Ref<ListItem> _topItem;
    Ref<LPLListViews> _views;
    Ref<LPLBreadcrumb> _breadcrumb;
    Ref<FilesTileList> _projects;
    Ref<display::Quad> _line;
    Ref<SmallButton> _cancel;
    Ref<SmallButton> _localFile;
    Ref<SmallButton> _toggle;
    Ref<WebCommand> _request;
    bool _showsProjects = false;
    bool _projectsLoaded = false;
};

} // namespace lm::lessons
