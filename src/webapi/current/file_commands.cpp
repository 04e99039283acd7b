/*
 * Lists, deletes, edits and saves the files and images that the service keeps. A list command
 * parses each answer into records and hands them to gather, which either asks for the next page or
 * declares the list complete; only then does the success handler get the records. The project
 * commands share one form that is filled from the project, and the service's answer is written
 * back into that same object.
 */
#include "webapi/current/file_commands.h"

#include "dialogs/modals/modal.h"
#include "foundation/util/string_util.h"
#include "services/lang/message.h"

namespace lm {
namespace {

/// `group` is "files" or "images", which names the list and its two addresses.
template <class Record>
std::vector<Ref<Record>> readList(const Value& data, const QString& group) {
    std::vector<Ref<Record>> records;
    for (const auto& entry : data[group].items()) {
        // Read inside the loop, so an empty list is accepted without a "path"; only a list with
        // entries needs one.
        const Value paths = required(data, "path");
        records.push_back(
            Record::parse(entry, paths[group + "_url"].toString(), paths[group + "_thumbs_url"].toString()));
    }
    return records;
}

} // namespace

CMDList::CMDList(QString path, const QString& searchValue, const QString& sort, const Pagination& pagination,
                 ErrorHandler error)
    : CMDAPI("GET", std::move(path), std::move(error)), _readsAll(pagination.numItemsPerPage == 0),
      _isOldestFirst(sort == "ASC") {
    addVariable("orderMethod", sort);
    addVariable("searchValue", searchValue);
    // With 0 items per page, gather raises the page number from 0 by itself. A list of 20 entries
    // then comes as pages of 8, 8 and 4, and the short page ends it; 16 entries take a third,
    // empty page to show the end.
    addVariable("numPageItems", _readsAll ? PageSize : pagination.numItemsPerPage);
    addVariable("page", _readsAll ? 0 : pagination.actualPage);
    // A full page may be larger than the usual bound for a parsed answer, so the bound is raised
    // if need be, but never lowered.
    request.largestAnswer = std::max(LargestParsedAnswer, LargestPage);
}

bool CMDList::isSuccess(const Value& answer) const {
    // The base reads a missing code as NaN, which equals neither 0 nor 200 and so would be a
    // failure. Here a missing code passes, but one that is present must still be 0 or 200, and an
    // answer that is not a map is refused.
    return answer.isMap() && (answer["code"].isNull() || CMDAPI::isSuccess(answer));
}

CMDGetFiles::CMDGetFiles(const QString& searchValue, int fileTypeId, const QString& sort, bool getTemplates,
                         const Pagination& pagination, int originModuleId, Callback<ProjectFiles> success,
                         ErrorHandler error)
    : CMDList("/api/files", searchValue, sort, pagination, std::move(error)), _success(std::move(success)) {
    addVariable("moduleId", fileTypeId);
    addVariable("inTemplates", getTemplates);
    if (originModuleId > 0)
        addVariable("creatorId", originModuleId);
}

Callback<> CMDGetFiles::accept(const Value& answer) {
    // False means that gather has already sent the request for the next page. The empty callback
    // keeps the caller waiting, while the records so far stay in _gathered.
    if (!gather(_gathered, readList<ProjectFile>(answer["data"], "files")))
        return {};
    return _success.with(std::exchange(_gathered, {}));
}

CMDGetImages::CMDGetImages(const QString& searchValue, int fileTypeId, const QString& sort,
                           const Pagination& pagination, Callback<ImageInfos> success, ErrorHandler error)
    : CMDList("/api/images", searchValue, sort, pagination, std::move(error)), _success(std::move(success)) {
    // The image list takes the file type as "creatorId", a name that stands for the origin module
    // in the file list.
    addVariable("creatorId", fileTypeId);
}

Callback<> CMDGetImages::accept(const Value& answer) {
    if (!gather(_gathered, readList<ImageInfo>(answer["data"], "images")))
        return {};
    return _success.with(std::exchange(_gathered, {}));
}

// One address is chosen for the whole list, so files and images cannot be mixed in one command.
CMDDeleteFiles::CMDDeleteFiles(const LMFiles& files, Callback<> success, ErrorHandler error)
    : CMDAcknowledged("DELETE", areProjects(files) ? "/api/files" : "/api/images", std::move(success),
                      std::move(error)) {
    setJsonData(Value::map({{"files", hashesOf(files)}}));
}

Callback<> CMDDeleteFiles::accept(const Value& answer) {
    if (const QString message = answer["message"].toString(); !StringUtil::isEmpty(message))
        Modal::alert(message);
    return CMDAcknowledged::accept(answer);
}

// The parameter is moved into the member project, so the body must read project and not
// projectFile.
CMDProjectForm::CMDProjectForm(const char* method, QString path, Ref<ProjectFile> projectFile, Sends sends, Over over,
                               Callback<QString> success, ErrorHandler error)
    : CMDAPI(method, std::move(path), std::move(error)), project(std::move(projectFile)), _success(std::move(success)) {
    const bool namesRevision = over == Over::TheRevision && project->id > 0 && project->revision > 0;
    // For a project with id 12 and revision 3, sending details over the revision names revision 3
    // and lets accept take the new one. Over any copy, no revision is sent and the project stays
    // at 3. Sending the whole file takes the new revision in both cases.
    _storesOwnCopy = sends == Sends::WholeFile || namesRevision;
    // "_method" follows the id, not the method argument: a project that the service has not
    // numbered yet goes as POST, a known one as PUT.
    request.form = {{"_method", project->id > 0 ? "PUT" : "POST"},
                    {"id", QString::number(project->id)},
                    {"moduleId", QString::number(project->fileTypeId)},
                    {"creatorId", QString::number(project->originId)},
                    {"moduleVersion", ""},
                    {"version", project->version.isEmpty() ? "0.0.1" : project->version},
                    {"description", project->description()},
                    {"file_info_1", project->fileInfo1},
                    {"file_info_2", project->fileInfo2},
                    {"name", project->nameInCloud()}};
    if (namesRevision)
        request.form.emplace_back("revision", QString::number(project->revision));
    showsBusyIndicator = true;
    unreadableMessage = failureMessage = Message::FILE_SAVE_ERROR();
}

Callback<> CMDProjectForm::accept(const Value& answer) {
    // Read before any field is set, so that an answer without "file" leaves the project's id, hash
    // and dates alone.
    const Value file = required(answer, "file");
    project->id = file["id"].toInt();
    project->fileHash = file["file_hash"].toString();
    project->setCreationDate(make<ExtendedDate>(answer["creation_date"]));
    project->setModificationDate(make<ExtendedDate>(answer["modification_date"]));
    if (_storesOwnCopy)
        project->revision = toInt64(file["revision"].toNumber());
    return _success.with(answer["message"].toString());
}

Callback<> CMDProjectForm::onRequestError(const QString& errorText) {
    const QString reason = serviceReason();
    // Without a handler, or without a reason from the service, as when the connection broke, the
    // usual error path applies.
    if (!onRefused || reason.isEmpty())
        return CMDAPI::onRequestError(errorText);
    // This way bypasses CMDAPI::onRequestError and the diagnosis it prints, so the error and the
    // raw answer are logged here.
    logError("onRequestError(event)", errorText + '\n' + QString::fromUtf8(body()));
    return onRefused.with(errorCode(), reason);
}

void CMDProjectForm::onDispose() {
    // Done on disposal and not in accept, which a failed request does not reach.
    project->serialized = nullptr;
    CMDAPI::onDispose();
}

// The path is built from the hash at once, so the project must already have the one that the
// service gave it.
CMDEditProjectDetails::CMDEditProjectDetails(const Ref<ProjectFile>& project, Callback<QString> success,
                                             ErrorHandler error, bool overAnyCopy)
    : CMDProjectForm("PUT", "/api/files/" + project->fileHash + "/edit", project, Sends::DetailsOnly,
                     overAnyCopy ? Over::AnyCopy : Over::TheRevision, std::move(success), std::move(error)) {}

CMDSaveImage::CMDSaveImage(const ImageInfo& image, Callback<QString> success, ErrorHandler error)
    : CMDAPI("POST", "/api/images", std::move(error)), _success(std::move(success)) {
    const QString fileName = image.name() + ".jpg";
    // Picture and thumbnail go under the same file name. Their bytes are sent as the record holds
    // them, so ".jpg" only names them and converts nothing.
    setForm({{"creatorId", QString::number(image.fileTypeId)},
             {"name", image.name()},
             {"description", image.description()},
             {"image", URLFileVariable{image.imageData, fileName}},
             {"thumb", URLFileVariable{image.thumbData, fileName}}});
    showsBusyIndicator = true;
    unreadableMessage = Message::FILE_SAVE_ERROR();
}

} // namespace lm
