#include "database.h"

#include "platform/core/errors.h"
#include "platform/runtime/files.h"

#include <sqlite3.h>

namespace lm::service {
namespace {

constexpr auto Schema = R"(
    PRAGMA foreign_keys = ON;
    CREATE TABLE IF NOT EXISTS users (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        hash TEXT NOT NULL UNIQUE,
        user_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
        email TEXT NOT NULL COLLATE NOCASE,
        first_name TEXT NOT NULL, middle_name TEXT NOT NULL DEFAULT '', last_name TEXT NOT NULL,
        institution TEXT NOT NULL,
        salt BLOB NOT NULL, password BLOB NOT NULL,
        language_id INTEGER NOT NULL DEFAULT 0,
        accepted_terms INTEGER NOT NULL DEFAULT 0, accepted_privacy INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE IF NOT EXISTS avatars (user_id INTEGER PRIMARY KEY REFERENCES users, picture BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS sessions (
        token_digest BLOB PRIMARY KEY, link_digest BLOB NOT NULL UNIQUE, user_id INTEGER NOT NULL REFERENCES users);
    CREATE TABLE IF NOT EXISTS files (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        hash TEXT NOT NULL UNIQUE,
        kind TEXT NOT NULL CHECK (kind IN ('project', 'template', 'image')),
        owner_id INTEGER REFERENCES users,
        module_id INTEGER NOT NULL, origin_id INTEGER NOT NULL,
        name TEXT NOT NULL, description TEXT NOT NULL, version TEXT NOT NULL,
        file_info_1 TEXT NOT NULL, file_info_2 TEXT NOT NULL,
        created INTEGER NOT NULL, modified INTEGER NOT NULL,
        thumb BLOB NOT NULL, content BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS error_reports (time INTEGER NOT NULL, title TEXT, screen TEXT, message TEXT);
    CREATE TABLE IF NOT EXISTS analytics (time INTEGER NOT NULL, query TEXT);
)";

int bindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (value.isNumber() || value.isBool())
        return sqlite3_bind_int64(statement, index, toInt64(value.toNumber()));
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    const QByteArray bytes = value.isText() ? value.toString().toUtf8() : value.toBytes();
    const auto size = static_cast<sqlite3_uint64>(bytes.size());
    return value.isText()
               ? sqlite3_bind_text64(statement, index, bytes.constData(), size, SQLITE_TRANSIENT, SQLITE_UTF8)
               : sqlite3_bind_blob64(statement, index, bytes.constData(), size, SQLITE_TRANSIENT);
}

Value columnValue(sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL)
        return nullptr;
    if (type == SQLITE_INTEGER)
        return sqlite3_column_int64(statement, column);
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const QByteArray bytes(data, sqlite3_column_bytes(statement, column));
    return type == SQLITE_BLOB ? Value(bytes) : Value(QString::fromUtf8(bytes));
}

} // namespace

Database::Database(const QString& folder) {
    const QString path = runtime::resolvePath(folder, "service.sqlite");
    if (!runtime::exists(path))
        runtime::writeFile(path, {}, runtime::FileAccess::OwnerOnly);
    sqlite3* connection = nullptr;
    const int status = sqlite3_open(QFile::encodeName(path), &connection);
    _connection = {connection, sqlite3_close};
    check(status);
    sqlite3_busy_timeout(connection, 10'000); // `add-user` may run beside the server.
    check(sqlite3_exec(connection, Schema, nullptr, nullptr, nullptr));
}

std::vector<Value> Database::rows(const char* sql, Parameters parameters) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(_connection.get(), sql, -1, &statement, nullptr));
    const Ref<sqlite3_stmt> cleanUp(statement, sqlite3_finalize);
    for (int index = 1; const auto& parameter : parameters)
        check(bindValue(statement, index++, parameter));

    std::vector<Value> rows;
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        const Value row = rows.emplace_back(Value::map());
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.set(sqlite3_column_name(statement, column), columnValue(statement, column));
    }
    check(status);
    return rows;
}

Value Database::firstRow(const char* sql, Parameters parameters) {
    const auto found = rows(sql, parameters);
    return found.empty() ? Value() : found.front();
}

void Database::transaction(const std::function<void()>& work) {
    run("BEGIN");
    try {
        work();
        run("COMMIT");
    } catch (...) {
        sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::check(int status) const {
    if (status != SQLITE_OK && status != SQLITE_DONE)
        throw Error(QString("Database: ") + sqlite3_errmsg(_connection.get()));
}

} // namespace lm::service
