/*
 * Lists, searches, deletes, saves and loads files through the legacy service. Constructors fill in
 * the form fields and choose the action; nothing is sent until `execute`. List answers, for
 * projects and images alike, go through `readList`, and the finished records are bound to the
 * success handler, which runs after `accept` has returned. The search commands reuse the listing
 * constructors and then change the action.
 */
#include "webapi/legacy/file_commands.h"

#include "platform/codec/json.h"
#include "services/lang/message.h"

namespace lm {
namespace {

/// `group` is "files", "templates" or "images". `complete` reads what is particular to the kind of record.
template <class Record, class Complete>
std::vector<Ref<Record>> readList(const Value& data, const QString& group, const char* hashName, int fileTypeId,
                                  Complete complete) {
    std::vector<Ref<Record>> records;
    for (const auto& entry : data[group].items()) {
        // Asked for inside the loop, so an empty list needs no "path". With at least one entry, a
        // missing "path" throws, and the whole answer counts as unreadable instead of yielding
        // records without addresses.
        const Value paths = required(data, "path");
        auto& file = *records.emplace_back(make<Record>());
        file.id = entry["id"].toInt();
        file.fileTypeId = fileTypeId;
        file.setExtension({}); // A new project has that of the running module.
        file.setName(entry["name"].toString());
        file.setDescription(entry["description"].toString());
        file.fileHash = entry[hashName].toString();
        // The group picks the prefix: "files" reads "FILES_URL" here and "FILES_THUMBS_URL" below.
        // The hash is appended as it is, so the prefix has to bring its own separator.
        file.fileURL = paths[group.toUpper() + "_URL"].toString() + file.fileHash;
        file.thumbPath = paths[group.toUpper() + "_THUMBS_URL"].toString() + entry["thumb_hash"].toString();
        file.setCreationDate(make<ExtendedDate>(entry["date_creation"]));
        file.setModificationDate(make<ExtendedDate>(entry["date_modification"]));
        // Runs last, when the common fields are set, so it can rely on them or replace them.
        complete(file, entry);
    }
    return records;
}

} // namespace

WSCMDGetFiles::WSCMDGetFiles(int fileTypeId, const QString& sort, Callback<ProjectFiles> success, ErrorHandler error,
                             bool templates, int originModuleId)
    : CMDWebService(templates ? "/Templates/getByExtension" : "/Files/getByExtension", std::move(error)),
      group(templates ? "templates" : "files"), _fileTypeId(fileTypeId), _areTemplates(templates),
      _success(std::move(success)) {
    addVariable("extensionId", fileTypeId);
    addVariable("orderMethod", sort);
    // Module id 0 is sent like any other; the default of -1 leaves the field out.
    if (originModuleId >= 0)
        addVariable("originId", originModuleId);
}

// The list is read right here, so a throw still reaches the caller's handling of unreadable
// answers. The lambda's `this` is used during that reading only and is not kept in the returned
// call.
Callback<> WSCMDGetFiles::accept(const Value& answer) {
    return _success.with(readList<ProjectFile>(answer["data"], group, "file_hash", _fileTypeId,
                                               [this](ProjectFile& file, const Value& entry) {
                                                   file.isTemplate = _areTemplates;
                                                   file.version = entry["version"].toString();
                                               }));
}

CMDSearchProjectFiles::CMDSearchProjectFiles(int fileTypeId, const QString& key, const QString& sort,
                                             Callback<ProjectFiles> success, ErrorHandler error, bool templates,
                                             int originModuleId)
    : WSCMDGetFiles(fileTypeId, sort, std::move(success), std::move(error), templates, originModuleId) {
    // Takes effect although the base is already built, because the address is put together when
    // the command is sent.
    action = templates ? "/Templates/getByNameOrDescription" : "/Files/getByNameOrDescription";
    // Search answers are read from "files" for templates too, with the "FILES_" addresses;
    // `isTemplate` still follows the `templates` argument.
    group = "files";
    addVariable("searchValue", key);
}

WSCMDGetImages::WSCMDGetImages(int fileTypeId, const QString& sort, Callback<ImageInfos> success, ErrorHandler error)
    : CMDWebService("/Images/getByExtension", std::move(error)), _fileTypeId(fileTypeId), _success(std::move(success)) {
    addVariable("extensionId", fileTypeId);
    addVariable("orderMethod", sort);
}

Callback<> WSCMDGetImages::accept(const Value& answer) {
    // Images share the list's layout but name their hash "image_hash" and bring their own
    // extension.
    return _success.with(readList<ImageInfo>(
        answer["data"], "images", "image_hash", _fileTypeId,
        [](ImageInfo& image, const Value& entry) { image.imageExtension = entry["image_extension"].toString(); }));
}

WSCMDSearchImageFiles::WSCMDSearchImageFiles(int fileTypeId, const QString& key, const QString& sort,
                                             Callback<ImageInfos> success, ErrorHandler error)
    : WSCMDGetImages(fileTypeId, sort, std::move(success), std::move(error)) {
    action = "/Images/getByNameOrDescription";
    addVariable("searchValue", key);
}

// An answer can pass `isSuccess` and still have null "data". For a search that is reported as a
// failure, with the body logged, rather than read as a list.
Callback<> WSCMDSearchImageFiles::accept(const Value& answer) {
    if (!answer["data"].isNull())
        return WSCMDGetImages::accept(answer);
    logError("onRequestEnd(event)", "data is null:\n" + QString::fromUtf8(body()));
    return failure("Server returned null object.");
}

// The first file decides both action and field for the whole list, so it should hold one kind. Two
// projects with hashes "a1" and "b2" go to "/Files/delete" as one JSON list in "file_hash"; an
// empty list goes to "/Images/delete".
WSCMDDeleteFiles::WSCMDDeleteFiles(const LMFiles& files, Callback<> success, ErrorHandler error)
    : CMDWebService(areProjects(files) ? "/Files/delete" : "/Images/delete", std::move(error)),
      _success(std::move(success)) {
    addVariable(areProjects(files) ? "file_hash" : "image_hash", codec::jsonText(hashesOf(files)));
}

WSCMDSaveImage::WSCMDSaveImage(const ImageInfo& image, Callback<QString> success, ErrorHandler error)
    : CMDWebService("/Images/save", std::move(error)), _success(std::move(success)) {
    addVariable("id", image.id);
    // Carries the numeric file type, not a suffix such as "jpg".
    addVariable("extension", image.fileTypeId);
    addVariable("version", 1);
    addVariable("description", image.description());
    addVariable("name", image.name());
    const QString fileName = image.name() + ".jpg";
    // Must follow the `addVariable` calls: `setForm` puts the fields gathered so far in front of
    // the two files and builds the body from them. A field added afterwards would not be in that
    // body.
    setForm(
        {{"image", URLFileVariable{image.imageData, fileName}}, {"thumb", URLFileVariable{image.thumbData, fileName}}});
    showsBusyIndicator = true;
    unreadableMessage = Message::FILE_SAVE_ERROR();
}

// Takes no success handler: the inherited `accept` returns an empty call, so the caller hears of
// failures only.
WSCMDSaveDescription::WSCMDSaveDescription(const ProjectFile& project, ErrorHandler error)
    : CMDWebService("/Files/saveDescription", std::move(error)) {
    addVariable("id", project.id);
    addVariable("description", project.description());
    showsBusyIndicator = true;
}

WSCMDLoadBinary::WSCMDLoadBinary(const QString& url, Callback<QByteArray> success, ErrorHandler error,
                                 Callback<double> progress)
    : CMDWebService({}, std::move(error)), _success(std::move(success)) {
    // With an empty action, `address()` yields exactly this URL.
    service = url;
    progressHandler = std::move(progress);
    // Replaces the bound for parsed answers, 8 MiB, which is meant for JSON and not for whole
    // files.
    request.largestAnswer = LargestFile;
}

} // namespace lm
