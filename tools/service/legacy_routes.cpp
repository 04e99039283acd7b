/*
 * Serves the legacy dialect, all of it by POST, from the same accounts, content and file store as
 * the current one. Handlers translate in both directions: path groups and form fields become the
 * store's kinds, ids and hashes, and rows go back under this dialect's own keys, with the list of
 * modules as XML text inside the answer. Saves name no revision, so they store over whatever is
 * there.
 */
#include "platform/codec/json.h"
#include "platform/codec/xml.h"
#include "server.h"

namespace lm::service {
namespace {

/// The three kinds of file, by the first part of an action's path.
const char* kindOf(const QString& group) {
    // Any group but the two named counts as projects, so a new group in a route's pattern needs
    // its case here.
    return group == "Images" ? FileStore::Image : group == "Templates" ? FileStore::Template : FileStore::Project;
}

QString modulesXml(const Server& server) {
    // Each pair is the XML attribute and the record's member it is read from. The names cross
    // over: a record with `id` 3 and `name_identifier` "abc" becomes `id="abc" fileTypeId="3"`.
    constexpr std::pair<const char*, const char*> attributes[] = {{"id", "name_identifier"},
                                                                  {"fileTypeId", "id"},
                                                                  {"name", "name"},
                                                                  {"extension", "extension"},
                                                                  {"className", "class_name"},
                                                                  {"helpURL", "help_url"},
                                                                  {"createsProjects", "creates_projects"},
                                                                  {"createsAnimations", "creates_animations"},
                                                                  {"hasTemplates", "has_templates"},
                                                                  {"version", "version"},
                                                                  {"status", "status"},
                                                                  {"hash", "hash"}};
    const auto root = codec::XmlElement::create("modules");
    for (const auto& record : server.content.modules(server.address())) {
        const auto module = root.append("module");
        for (const auto& [attribute, member] : attributes)
            module.setAttribute(attribute, record[member].toString());
    }
    // Decoded to text again because it travels as a string within the answer to a login.
    return QString::fromUtf8(root.toBytes());
}

Value describe(const Value& file) {
    // One hash serves both keys, since content and thumbnail lie in the same row and the download
    // address tells which of them is meant. Only the name of the first key depends on the kind.
    const Value record = Value::map({{file["kind"] == FileStore::Image ? "image_hash" : "file_hash", file["hash"]},
                                     {"thumb_hash", file["hash"]},
                                     {"date_creation", file["created"]},
                                     {"date_modification", file["modified"]}});
    for (const char* column : {"id", "name", "description", "version"})
        record.set(column, file[column]);
    if (file["kind"] == FileStore::Image)
        record.set("image_extension", "jpg");
    return record;
}

void logIn(Server& server, Call& call) {
    call.languageId = call.number("language_id");
    const Value user = server.accounts.authenticate(call.text("login"), call.text("password"));
    QString token;
    // The route is registered with a transaction of its own, so the password is checked before
    // this one begins and the write lock is held only while the session is stored. It is taken at
    // once because a deferred transaction that reads first may fail when it comes to write.
    server.database.transaction([&] { token = server.accounts.openSession(user); }, Database::Lock::Immediate);
    const Value data = describeUser(server, user);
    data.set("sessionId", token);
    data.set("modules", modulesXml(server));
    data.set("institute", Value::map({{"trading_name", user["institution"]}}));
    call.succeed({{"data", data}});
}

void logOut(Server& server, Call& call) {
    // Goes by the token alone, without asking for the user.
    server.accounts.closeSession(call.token());
    call.succeed();
}

void list(Server& server, Call& call) {
    auto records =
        server.files.list(call.user(), {kindOf(call.pathPart(1)), call.number("extensionId"), call.number("originId"),
                                        call.text("searchValue"), call.text("orderMethod") == "ASC"});
    std::ranges::transform(records, records.begin(), describe);
    // A search for templates is read with the keys of the files.
    const bool isTemplateSearch = call.pathPart(1) == "Templates" && call.pathPart(2) != "Extension";
    // /Templates/getByNameOrDescription answers with `FILES_URL` and `files`,
    // /Templates/getByExtension with `TEMPLATES_URL` and `templates`.
    const QString group = isTemplateSearch ? "Files" : call.pathPart(1);
    const Value paths = Value::map({{group.toUpper() + "_URL", server.downloadPrefix(call, "content")},
                                    {group.toUpper() + "_THUMBS_URL", server.downloadPrefix(call, "thumb")}});
    call.succeed({{"data", Value::map({{"path", paths}, {group.toLower(), Value::list(records)}})}});
}

void confirmSaved(Server& server, Call& call, const Value& file) {
    call.succeed({{"message", server.content.message("saved", call.languageId)},
                  {"data", Value::map({{"file", describe(file)}})}});
}

// The two file infos are not set, so they stay empty strings in whatever is saved with these
// details.
FileStore::Details details(const Call& call) {
    return {call.text("name"), call.text("description"), call.text("version")};
}

void saveProject(Server& server, Call& call) {
    const Value user = call.user();
    const FileStore::Upload upload{FileStore::Project, call.number("extensionId"), call.number("origin"),
                                   details(call),      call.upload("file"),        call.bytes("thumb")};
    // With id 12 the project of that id is replaced, with 0 or less a new one is added. The store
    // replaces by hash, so the id is looked up first, which also refuses a project that is not the
    // user's.
    const int id = call.number("id");
    confirmSaved(server, call,
                 id > 0 ? server.files.replace(user, server.files.findProjectById(user, id)["hash"].toString(), upload)
                        : server.files.add(user, upload));
}

void saveImage(Server& server, Call& call) {
    // Stored as module and origin alike; `list` finds images by the module, and narrows them by
    // origin only when one is given.
    const int module = call.number("extension");
    confirmSaved(server, call,
                 server.files.add(call.user(), {FileStore::Image, module, module, details(call), call.upload("image"),
                                                call.bytes("thumb")}));
}

void saveDescription(Server& server, Call& call) {
    const Value user = call.user();
    const Value file = server.files.findProjectById(user, call.number("id"));
    // An edit writes all five details, so the four that the client does not send are handed back
    // as stored; left empty, they would be wiped, and the empty name refused. The edit still
    // counts a revision, so a client of the current dialect that holds the older number then meets
    // a conflict.
    const auto kept = [&](const char* column) { return file[column].toString(); };
    confirmSaved(server, call,
                 server.files.edit(user, kept("hash"),
                                   {kept("name"), call.text("description"), kept("version"), kept("file_info_1"),
                                    kept("file_info_2")}));
}

void removeFiles(Server& server, Call& call) {
    // The hashes arrive as JSON text within a form field, whose name depends on the group.
    const QByteArray hashes = call.bytes(call.pathPart(1) == "Images" ? "image_hash" : "file_hash");
    server.files.remove(call.user(), kindOf(call.pathPart(1)), codec::tryParseJson(hashes));
    call.succeed();
}

void sendModule(Server& server, Call& call) {
    // The result is not needed: whatever this throws keeps the module from being sent.
    call.user();
    call.send(server.content.moduleCode("name_identifier", call.text("module")));
}

} // namespace

void addLegacyRoutes(Server& server) {
    using enum Server::Method;
    // `list` depends on both groups of its pattern: the first selects the kind, the second tells a
    // listing by extension from a search. Deleting admits no templates, so `kindOf` never yields
    // that kind there.
    server.addRoutes(Dialect::Legacy, {
                                          {Post, "/Users/login", logIn, Server::Transaction::Own},
                                          {Post, "/Users/logout", logOut},
                                          {Post, "/(Files|Templates|Images)/getBy(Extension|NameOrDescription)", list},
                                          {Post, "/Files/save", saveProject},
                                          {Post, "/Images/save", saveImage},
                                          {Post, "/Files/saveDescription", saveDescription},
                                          {Post, "/(Files|Images)/delete", removeFiles},
                                          {Post, "/ModulesVersion/getFile", sendModule},
                                      });
}

} // namespace lm::service
