#pragma once

#include "dialogs/modals/modal.h"

namespace lm {

class LMTextArea;
class ProjectFile;

/// Shows the running module's project. OK stores the description where the project lives; Escape stores nothing.
class ProjectDetails final : public Modal {
public:
    static void show();

    explicit ProjectDetails(Ref<ProjectFile> project) : _project(std::move(project)) {}

private:
    void build() override;
    Ref<Object> addRow(const QString& caption, const Ref<display::DisplayObject>& value);
    Ref<Object> addRow(const QString& caption, const QString& text);
    void save();

    Ref<ProjectFile> _project;
    Ref<LMTextArea> _description;
    /// What the field held at first.
    QString _shownDescription;
};

} // namespace lm
