/*
 * Turns requests about projects, templates and images into calls of the file store, and the
 * store's rows into the answers clients read. A handler takes its fields from the call, lets the
 * store check them for that user, and answers with `succeed`, or with `send` for raw bytes; what
 * is refused leaves as an exception, before any answer. Lists meet in `sendList` and saves in
 * `confirmSaved`, and both shape rows with `describe`. The tables at the end bind the handlers to
 * methods and patterns, whose groups `pathPart` reads back.
 */
#include "server.h"

#include "platform/runtime/request_bounds.h"
#include "refusal.h"

namespace lm::service {
namespace {

/// Entries of a list page.
constexpr int DefaultPage = 20, LargestPage = 100;

// An image leaves under other keys than a project: a row with `module_id` 7 is sent with
// `creator_id` 7, and without version or file infos.
Value describe(const Value& file) {
    const Value record = Value::map({{"creation_date", file["created"]}, {"modification_date", file["modified"]}});
    for (const char* column : {"id", "name", "description", "revision"})
        record.set(column, file[column]);
    if (file["kind"] == FileStore::Image) {
        record.set("creator_id", file["module_id"]);
        record.set("image_hash", file["hash"]);
        record.set("image_extension", "jpg");
        return record;
    }
    for (const char* column : {"module_id", "version", "file_info_1", "file_info_2"})
        record.set(column, file[column]);
    record.set("file_hash", file["hash"]);
    record.set("is_template", file["kind"] == FileStore::Template);
    return record;
}

/// `group` is "files" or "images", which names the list and its two addresses.
void sendList(Server& server, Call& call, const QString& group, FileStore::Query query) {
    query.search = call.text("searchValue");
    query.isOldestFirst = call.text("orderMethod") == "ASC";
    // Whatever else a client asks for, it gets a page of the usual size.
    const int size = call.number("numPageItems");
    // 50 stays 50, while 0 and 101 both become 20. The store takes a size of 0 as a wish for
    // everything, so that must not get through.
    query.pageSize = size >= 1 && size <= LargestPage ? size : DefaultPage;
    query.page = std::max(call.number("page"), 0);
    // Text that is no number gives 0, with which the store goes by `page` instead.
    query.after = call.text("after").toLongLong();
    auto records = server.files.list(call.user(), query);
    std::ranges::transform(records, records.begin(), describe);
    const Value paths = Value::map({{group + "_url", server.downloadPrefix(call, "content")},
                                    {group + "_thumbs_url", server.downloadPrefix(call, "thumb") + "{hash}"}});
    call.succeed({{"data", Value::map({{"path", paths}, {group, Value::list(records)}})}});
}

void listProjects(Server& server, Call& call) {
    // Only the exact text "true" asks for templates; anything else lists the user's own projects.
    const char* kind = call.text("inTemplates") == "true" ? FileStore::Template : FileStore::Project;
    sendList(server, call, "files", {kind, call.number("moduleId"), call.number("creatorId")});
}

// The creator's number goes in as the module, where `addImage` put it, and the origin stays 0, for
// any.
void listImages(Server& server, Call& call) {
    sendList(server, call, "images", {FileStore::Image, call.number("creatorId")});
}

// In the order of the struct's members: all five are strings, so a swapped pair would still
// compile.
FileStore::Details details(const Call& call) {
    return {call.text("name"), call.text("description"), call.text("version"), call.text("file_info_1"),
            call.text("file_info_2")};
}

FileStore::Upload project(const Call& call) {
    return {FileStore::Project, call.number("moduleId"), call.number("creatorId"),
            details(call),      call.upload("file"),     call.bytes("thumb")};
}

void confirmSaved(Server& server, Call& call, const Value& file) {
    call.succeed({{"message", server.content.message("saved", call.languageId)},
                  {"file", describe(file)},
                  {"creation_date", file["created"]},
                  {"modification_date", file["modified"]}});
}

void addProject(Server& server, Call& call) {
    confirmSaved(server, call, server.files.add(call.user(), project(call)));
}

/// The revision of the stored copy that the new one was made from; a client that sends none replaces whatever is there.
std::optional<qint64> basedOn(const Call& call) {
    const QString revision = call.text("revision");
    if (revision.isEmpty())
        return {};
    // "12" gives 12, but "12a" would give 0. Revisions start at 1, so that 0 would match none and
    // be reported as a conflict rather than as a bad field.
    bool isNumber = false;
    const qint64 number = revision.toLongLong(&isNumber);
    if (!isNumber)
        Refusal::ifAny({{"revision", "invalid_form"}});
    return number;
}

void replaceProject(Server& server, Call& call) {
    // Fetched in a statement of its own, because arguments are evaluated in no fixed order:
    // whatever this throws comes before a refusal of the revision.
    const Value user = call.user();
    confirmSaved(server, call, server.files.replace(user, call.pathPart(1), project(call), basedOn(call)));
}

// Writes all five details and counts a revision, but leaves content and thumbnail as they are.
void editProject(Server& server, Call& call) {
    const Value user = call.user();
    confirmSaved(server, call, server.files.edit(user, call.pathPart(1), details(call), basedOn(call)));
}

void addImage(Server& server, Call& call) {
    const int module = call.number("creatorId");
    confirmSaved(server, call,
                 server.files.add(call.user(), {FileStore::Image, module, module, details(call), call.upload("image"),
                                                call.bytes("thumb")}));
}

void removeFiles(Server& server, Call& call) {
    // The route admits only the two groups, so what is not "files" is an image. The store looks
    // for each hash within that kind: an image's hash sent to the files' address is not found.
    const Value user = call.user();
    server.files.remove(user, call.pathPart(1) == "files" ? FileStore::Project : FileStore::Image,
                        call.json()["files"]);
    call.succeed();
}

void download(Server& server, Call& call) {
    // The link's own key names the user here, not `call.user()`.
    const Value user = server.accounts.userOfLinkKey(call.text("key"));
    const auto stored = server.files.read(user, call.text("hash"), call.pathPart(1));
    // A client can send this number back as `revision` when it saves, for `basedOn` to read.
    call.setHeader(runtime::RevisionHeader, QString::number(stored.revision));
    call.send(stored.content);
}

} // namespace

void addFileRoutes(Server& server) {
    using enum Server::Method;
    server.addRoutes(Dialect::Current, {
                                           {Get, "/api/files", listProjects},
                                           {Get, "/api/images", listImages},
                                           {Post, "/api/files", addProject},
                                           {Post, "/api/images", addImage},
                                           {Post, R"(/api/files/(\w+))", replaceProject},
                                           {Put, R"(/api/files/(\w+)/edit)", editProject},
                                           {Delete, "/api/(files|images)", removeFiles},
                                           {Get, "/download/(content|thumb)", download},
                                       });
    server.addRoutes(Dialect::Legacy, {{Post, "/download/(content|thumb)", download}});
}

} // namespace lm::service
