#pragma once

#include "foundation/designpatterns/cmd_generic.h"
#include "model/records/project_file.h"
#include "platform/core/global.h"

namespace lm {

class AbstractProjectFileRestorer;
class ApplicationModule;

/// Hands a decoded project to the running module, after offering to save the one that it replaces.
class CMDOpenProjectFile final : public CmdGeneric {
public:
    /// The pending command, or null. The application screen executes it once the project's module is set up.
    static inline Global<Ref<CMDOpenProjectFile>> instance;
    /// The user has just been asked about unsaved changes, so the next open does not ask again.
    static inline Global<bool> ignoreActualProjectChanges;

    explicit CMDOpenProjectFile(Ref<ProjectFile> project) : _project(std::move(project)) {}

    /// Throws when it opens the project at once and the module rejects it.
    void execute() override;
    /// `execute` for callers that cannot report: a project that the module rejects is alerted.
    void executeOrAlert();

private:
    void saveThenOpen();
    void open();
    void openOrAlert();
    void alertingFailure(void (CMDOpenProjectFile::*step)());
    void restoreState(ApplicationModule& module);
    void updateApplication();
    void abandon(const QString& message = {});
    void refuse(const QString& reason);
    QString shownName() const;
    void onDispose() override;

    Ref<ProjectFile> _project;
    Ref<AbstractProjectFileRestorer> _restorer;
};

} // namespace lm
