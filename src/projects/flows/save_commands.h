#pragma once

#include "foundation/designpatterns/cmd_generic.h"
#include "model/records/project_file.h"

namespace lm {

/// Asks where to save a project and, unless `overwrite` is on, whether to replace its earlier file; then saves it. It
/// holds itself until it has called one of its handlers.
class CMDComplexProjectSaveFlow final : public CmdGeneric {
public:
    CMDComplexProjectSaveFlow(Ref<ProjectFile> project, bool overwrite, Callback<> onSuccess = {},
                              Callback<> onError = {}, Callback<> onCancel = {});

    void execute() override;

private:
    void saveTo(const QString& destination, bool isEditable);
    Callback<> endingWith(const Callback<>& handler);

    Ref<ProjectFile> _project;
    bool _overwrite;
    Callback<> _onSuccess, _onError, _onCancel;
};

/// The menus' "save": asks where, and saves the running module's project over its earlier file there.
class CMDSaveRunningProject final : public CmdGeneric {
public:
    void execute() override;
};

/// The menus' "save as": asks where, and saves the running module's project as a new file.
class CMDSaveProjectAs final : public CmdGeneric {
public:
    /// The prompt is titled "save as" unless a title is given.
    explicit CMDSaveProjectAs(QString title = {}) : _title(std::move(title)) {}

    void execute() override;

private:
    QString _title;
};

} // namespace lm
