/*
 * Carries whole project files to and from the web services. An upload sends the file and its
 * thumbnail as one form, and counts as done only when the answer names a file with a positive id.
 * A download takes its bytes from a local template or from a request; both ways meet in
 * onLoadedData(), which decodes into the project object it was given, calls a handler and destroys
 * the command. The two download classes differ only in the request they create.
 */
#include "projects/cloud/project_transfers.h"

#include "dialogs/feedback/busy_indicator.h"
#include "foundation/util/log.h"
#include "platform/codec/json.h"
#include "platform/runtime/request_bounds.h"
#include "projects/format/project_serializer.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/message.h"
#include "webapi/cache/cache_handler.h"
#include "webapi/current/download_commands.h"
#include "webapi/legacy/file_commands.h"

namespace lm {
namespace {

// The cache goes by the thumbnail's path, so a new picture under an unchanged path would stay
// hidden behind the old one.
void forgetThumbnail(const ProjectFile& project) {
    CacheHandler::remove(CacheHandler::imageKey(project.thumbPath));
}

URLRequestBuilder::Variables fileParts(const ProjectFile& project, const QByteArray& file, const QString& fileName,
                                       const QByteArray& screenshot) {
    return {{"file", URLFileVariable{file, fileName}}, {"thumb", URLFileVariable{screenshot, project.name() + ".jpg"}}};
}

} // namespace

// A project with id 12 and hash "abc" posts to /api/files/abc; one with id 0 posts to /api/files.
CMDSaveProject::CMDSaveProject(const Ref<ProjectFile>& project, const QByteArray& file, const QByteArray& screenshot,
                               Callback<QString> success, ErrorHandler error)
    : CMDProjectForm("POST", project->id > 0 ? "/api/files/" + project->fileHash : "/api/files", project,
                     Sends::WholeFile, Over::TheRevision, std::move(success), std::move(error)) {
    setForm(fileParts(*project, file, project->nameInCloud() + '.' + project->extension(), screenshot));
    forgetThumbnail(*project);
}

// The id is checked before the base class takes the answer, so one that names no file is refused
// before anything is updated from it.
Callback<> CMDSaveProject::accept(const Value& answer) {
    if (answer["file"]["id"].toInt() <= 0)
        throw Error("The answer names no file");
    // A list may have fetched the old thumbnail again meanwhile.
    forgetThumbnail(*project);
    return CMDProjectForm::accept(answer);
}

WSCMDSaveProjectOnCloud::WSCMDSaveProjectOnCloud(Ref<ProjectFile> project, const QByteArray& file,
                                                 const QByteArray& screenshot, Callback<QString> success,
                                                 ErrorHandler error)
    : CMDWebService("/Files/save", std::move(error)), _project(std::move(project)), _success(std::move(success)) {
    addVariable("id", _project->id);
    addVariable("extensionId", _project->fileTypeId);
    // The fallback is only sent; the project's own version stays empty.
    addVariable("version", _project->version.isEmpty() ? "0.0.1" : _project->version);
    addVariable("description", _project->description());
    addVariable("name", _project->nameInCloud());
    addVariable("origin", _project->originId);
    setForm(fileParts(*_project, file, _project->nameInCloud(), screenshot));
    showsBusyIndicator = true;
    unreadableMessage = Message::FILE_SAVE_ERROR();
}

// accept() reads the file from "data", so an answer without it is no success.
bool WSCMDSaveProjectOnCloud::isSuccess(const Value& answer) const {
    return CMDWebService::isSuccess(answer) && !answer["data"].isNull();
}

// Throws before the first assignment, so a refused answer leaves the project's id and dates as
// they were. The new id is what the next save sends. The success callback is only bound to its
// message here and returned, not called.
Callback<> WSCMDSaveProjectOnCloud::accept(const Value& answer) {
    const Value file = answer["data"]["file"];
    if (file["id"].toInt() <= 0)
        throw Error("The answer names no file");
    _project->id = file["id"].toInt();
    _project->setCreationDate(make<ExtendedDate>(file["date_creation"]));
    _project->setModificationDate(make<ExtendedDate>(file["date_modification"]));
    forgetThumbnail(*_project);
    return _success.with(answer["message"].toString());
}

// The project is shared and may outlive the command, so its serialized form is dropped here,
// however the save ended.
void WSCMDSaveProjectOnCloud::onDispose() {
    _project->serialized = nullptr;
    CMDWebService::onDispose();
}

ProjectDownload::ProjectDownload(Ref<ProjectFile> project, ProjectLoaded success, ErrorHandler error)
    : _project(std::move(project)), _success(std::move(success)), _error(std::move(error)) {}

void ProjectDownload::execute() {
    holdSelf();
    // The user gets the general message, while the cause goes only to the log.
    const ErrorHandler failed{this, [this](const QString& cause) { fail(Message::FILE_LOAD_ERROR(), cause); }};
    // A module's own templates lie on this machine.
    if (const auto local = as<TemplateFile>(_project); local && !local->file.isEmpty())
        return FileHandler::loadFile(
            local->file, {this, [this](const Ref<GenericFile>& file) { onLoadedData(file->data()); }}, failed);

    // Stays null for a local template, which onLoadedData() allows for when it looks for a
    // revision.
    _request =
        createRequest(_project->fileURL, {this, &ProjectDownload::onLoadedData}, failed, &BusyIndicator::setProgress);
    // Being offline ends the command through this callback alone, without the success or error
    // handler.
    _request->onOffline = {this, [this] {
                               guarded(onOffline);
                               destroy();
                           }};
    _request->execute();
}

// A refusal comes as JSON in place of the file: {"message": "No access"} reaches the error handler
// as "No access". For a cloud project that is no template, the revision header counts only when
// above zero: with 7 listed, a header of 9 sets 9, and a missing one leaves 7.
void ProjectDownload::onLoadedData(const QByteArray& bytes) {
    if (const QString refusal = codec::tryParseJson(bytes)["message"].toString(); !refusal.isEmpty())
        return fail(refusal, refusal);

    // Read before the decoder, which works on this same project, can replace them.
    const QString listedName = _project->hasCloudCopy() ? _project->nameInCloud() : _project->name(),
                  listedDescription = _project->description();
    _project->cloudName.clear();
    std::optional<ProjectModelData> loaded;
    try {
        loaded = ProjectSerializer::deserialize(bytes, _project);
    } catch (const Error& error) {
        return fail(Message::READ_FILE_ERROR(), error.message());
    }
    if (!loaded)
        return fail(Message::READ_FILE_ERROR(), "The file holds no project");

    _project->setLocalFilePath({});
    // Editing the details changes the service's record, not the file: what the list showed is what the next save keeps.
    if (_project->id > 0 && !_project->isTemplate) {
        // An empty listed name leaves the decoded one in place, whereas the description is put
        // back even when empty.
        if (!listedName.isEmpty())
            _project->setName(listedName);
        _project->setDescription(listedDescription);
        // The copy may be newer than the list, saved elsewhere since: the next save is based on what was downloaded.
        if (const qint64 revision = _request ? _request->answerHeader(runtime::RevisionHeader).toLongLong() : 0;
            revision > 0)
            _project->revision = revision;
    }
    // Comes after the name, description and revision are settled, because the handler receives
    // this very project.
    guarded(_success.with(_project, loaded->moduleInfo));
    destroy();
}

void ProjectDownload::fail(const QString& message, const QString& cause) {
    Log::error(className() + ".onLoadedData(event)", withoutSecrets(cause));
    guarded(_error.with(message));
    destroy();
}

// The request's callbacks point to this command, so it is disposed of along with it.
void ProjectDownload::onDispose() {
    disposeAndClear(_request);
    CmdGeneric::onDispose();
}

// Returns the request unstarted: execute() still has to attach the offline callback before it runs
// it.
Ref<WebCommand> CMDGetProject::createRequest(const QString& url, Callback<QByteArray> success, ErrorHandler error,
                                             Callback<double> progress) const {
    return make<CMDGetBinary>(url, std::move(success), std::move(error), std::move(progress));
}

Ref<WebCommand> WSCMDLoadProject::createRequest(const QString& url, Callback<QByteArray> success, ErrorHandler error,
                                                Callback<double> progress) const {
    return make<WSCMDLoadBinary>(url, std::move(success), std::move(error), std::move(progress));
}

} // namespace lm
