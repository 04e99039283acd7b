#include "file_store.h"

#include "accounts.h"
#include "platform/runtime/files.h"
#include "refusal.h"

namespace lm::service {
namespace {

#define FILE_COLUMNS                                                                                                   \
    "id, hash, kind, module_id, name, description, version, file_info_1, file_info_2, created, modified, revision"

Value found(const Value& row) {
    if (row.isNull())
        throw Refusal::notFound();
    return row;
}

void require(const char* field, bool isGiven) {
    if (!isGiven)
        Refusal::ifAny({{field, "required"}});
}

} // namespace

qint64 FileStore::Blob::size() const {
    return path.isEmpty() ? bytes.size() : runtime::fileFacts(path).size;
}

void FileStore::store(const Value& id, const Blob& content) {
    if (content.path.isEmpty())
        return _database.run("UPDATE files SET content = ? WHERE id = ?", {content.bytes, id});
    _database.run("UPDATE files SET content = zeroblob(?) WHERE id = ?", {content.size(), id});
    _database.fillBlob("files", "content", toInt64(id.toNumber()), content.path);
}

std::vector<Value> FileStore::list(const Value& user, const Query& query) {
    // By the order in which the files were made, which a save does not change: a client that reads one page after
    // another, each after the last entry of the one before, misses nothing and sees nothing twice while files are
    // saved. Only the page's rows are read, and only they reach memory.
#define LIST_FILES(ORDER, AFTER)                                                                                       \
    "SELECT " FILE_COLUMNS " FROM files WHERE kind = ?1 AND (owner_id = ?2 OR kind = 'template') AND module_id = ?3 "  \
    "AND (?4 <= 0 OR origin_id = ?4) AND (?5 = '' OR contains_text(name, ?5) OR contains_text(description, ?5)) "      \
    "AND (?6 <= 0 OR id " AFTER " ?6) ORDER BY id " ORDER " LIMIT ?7 OFFSET ?8"
    const qint64 size = query.pageSize > 0 ? query.pageSize : -1;
    const qint64 skipped = query.pageSize > 0 && query.after <= 0 ? qint64{std::max(query.page, 0)} * size : 0;
    return _database.rows(
        query.isOldestFirst ? LIST_FILES("ASC", ">") : LIST_FILES("DESC", "<"),
        {query.kind, user["id"], query.moduleId, query.originId, query.search, query.after, size, skipped});
#undef LIST_FILES
}

Value FileStore::add(const Value& user, const Upload& upload) {
    const auto& [name, description, version, info1, info2] = upload.details;
    require("name", !name.isEmpty());
    require("file", upload.content.size() > 0);
    const Value file = _database.firstRow(
        "INSERT INTO files VALUES (NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, unixepoch(), unixepoch(), ?, X'', 1) "
        "RETURNING " FILE_COLUMNS,
        {randomText(), upload.kind, user["id"], upload.moduleId, upload.originId, name, description, version, info1,
         info2, upload.thumb});
    store(file["id"], upload.content);
    return file;
}

Value FileStore::replace(const Value& user, const QString& hash, const Upload& upload, std::optional<qint64> basedOn) {
    const Value file = edit(user, hash, upload.details, basedOn);
    require("file", upload.content.size() > 0);
    _database.run("UPDATE files SET thumb = ? WHERE id = ?", {upload.thumb, file["id"]});
    store(file["id"], upload.content);
    return file;
}

Value FileStore::edit(const Value& user, const QString& hash, const Details& details, std::optional<qint64> basedOn) {
    const auto& [name, description, version, info1, info2] = details;
    const Value stored = find(user, Project, hash);
    // Whatever was stored meanwhile, from another computer or another window, would be lost without a word. The
    // request's transaction holds the write lock from its start, so no other change comes between this and the update.
    if (basedOn && toInt64(stored["revision"].toNumber()) != *basedOn)
        throw Refusal{Refusal::Conflict, "changed_elsewhere"};
    const Value id = stored["id"];
    require("name", !name.isEmpty());
    return _database.firstRow(
        "UPDATE files SET name = ?, description = ?, version = ?, file_info_1 = ?, file_info_2 = ?, "
        "modified = unixepoch(), revision = revision + 1 WHERE id = ? RETURNING " FILE_COLUMNS,
        {name, description, version, info1, info2, id});
}

void FileStore::remove(const Value& user, const char* kind, const Value& hashes) {
    require("files", !hashes.items().empty());
    for (const auto& hash : hashes.items())
        _database.run("DELETE FROM files WHERE id = ?", {find(user, kind, hash.toString())["id"]});
}

Value FileStore::find(const Value& user, const char* kind, const QString& hash) {
    return found(_database.firstRow("SELECT " FILE_COLUMNS " FROM files WHERE owner_id = ? AND kind = ? AND hash = ?",
                                    {user["id"], kind, hash}));
}

Value FileStore::findProjectById(const Value& user, int id) {
    return found(_database.firstRow(
        "SELECT " FILE_COLUMNS " FROM files WHERE owner_id = ? AND kind = 'project' AND id = ?", {user["id"], id}));
}

// The revision is read before the content: a copy replaced in between is then newer than its revision says, which
// costs a needless question at the next save, and never older, which would let that save overwrite it unasked.
FileStore::Stored FileStore::read(const Value& user, const QString& hash, const QString& part) {
    const Value file = found(_database.firstRow(
        "SELECT id, revision FROM files WHERE hash = ? AND (owner_id = ? OR kind = 'template')", {hash, user["id"]}));
    auto reader = _database.readBlob("files", part == "thumb" ? "thumb" : "content", toInt64(file["id"].toNumber()));
    if (!reader)
        throw Refusal::notFound();
    return {std::move(reader), toInt64(file["revision"].toNumber())};
}

} // namespace lm::service
