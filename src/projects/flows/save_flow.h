#pragma once

#include "model/records/project_file.h"
#include "shell/hooks.h"

namespace lm {

/// One save, from the name prompt to the window title; start it through `ProjectHandler`. It lets listeners store what
/// is pending, takes the thumbnail, waits for the module's state, and uploads or writes the project.
class SaveFlow final : public Object {
public:
    enum class Destination { Cloud, Local };

    SaveFlow(Ref<ProjectFile> project, Destination destination, bool asNewFile, SaveOutcome handlers);

    void start();

    /// While a save is at work, not waiting for the teacher's answer, keeps the handler for when it has ended, however
    /// it ends, and answers true.
    static bool whenRunningEnds(const Callback<>& handler);

private:
    /// The prompt offers what was typed for this project before, if its save did not go through.
    void askName(const QString& proposedName, const Callback<QString, QString>& then);
    void announce(const QString& name, const QString& description);
    void takeThumbnail();
    void takeModuleState(const QByteArray& thumbnail);
    void encodeModuleState(const QByteArray& thumbnail);
    void writeWhenReady();
    void upload();
    void send(const QByteArray& file);
    /// The service would not store the upload, for a reason of its own; nothing was written.
    void refused(int status, const QString& reason);
    /// After the user's answer to a refusal: uploads again, as a new project or over whatever is stored.
    void saveAsNewProject();
    void replaceAnyway();
    void uploadAgain();
    /// Runs a step, and fails the save when it throws.
    void attempt(const std::function<void()>& step);

    void succeed();
    void fail(const QString& message);
    void giveUp(const Callback<>& handler);
    void finish(Callback<> handler);

    Ref<ProjectFile> _project;
    Destination _destination;
    bool _asNewFile;
    SaveOutcome _handlers;
    /// What the project goes back to unless it is saved.
    int _formerId;
    qint64 _formerRevision;
    QString _formerName, _formerDescription, _formerCloudName;
    /// The module's state, kept for a second upload while the user answers a refusal.
    Ref<SerializedObject> _state;
    /// A prompt or a question waits for the teacher.
    bool _isAsking = false;
};

/// What the user is told when a save would write a file that the program could not open again; nothing was written.
QString tooLargeToSave(const ProjectFile& project);

/// Names the project, or else just its module, in the window's title.
void showInWindowTitle(const ProjectFile& project, bool withName = true);

} // namespace lm
