#include "database.h"

#include "platform/core/errors.h"
#include "platform/runtime/files.h"
#include "processors.h"

#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace lm::service {
namespace {

constexpr auto Schema = R"(
    PRAGMA journal_mode = WAL;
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
        token_digest BLOB PRIMARY KEY, link_digest BLOB NOT NULL UNIQUE, user_id INTEGER NOT NULL REFERENCES users,
        last_used INTEGER NOT NULL DEFAULT (unixepoch()));
    CREATE TABLE IF NOT EXISTS files (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        hash TEXT NOT NULL UNIQUE,
        kind TEXT NOT NULL CHECK (kind IN ('project', 'template', 'image')),
        owner_id INTEGER REFERENCES users,
        module_id INTEGER NOT NULL, origin_id INTEGER NOT NULL,
        name TEXT NOT NULL, description TEXT NOT NULL, version TEXT NOT NULL,
        file_info_1 TEXT NOT NULL, file_info_2 TEXT NOT NULL,
        created INTEGER NOT NULL, modified INTEGER NOT NULL,
        thumb BLOB NOT NULL, content BLOB NOT NULL,
        revision INTEGER NOT NULL DEFAULT 1);
    CREATE TABLE IF NOT EXISTS error_reports (time INTEGER NOT NULL, title TEXT, screen TEXT, message TEXT);
    CREATE TABLE IF NOT EXISTS analytics (time INTEGER NOT NULL, query TEXT);
    CREATE TABLE IF NOT EXISTS ended_sessions (
        token_digest BLOB PRIMARY KEY, user_id INTEGER NOT NULL, ended INTEGER NOT NULL) WITHOUT ROWID;
    CREATE TRIGGER IF NOT EXISTS session_ends AFTER DELETE ON sessions BEGIN
        INSERT OR REPLACE INTO ended_sessions VALUES (OLD.token_digest, OLD.user_id, unixepoch());
    END;
)";

// Sessions from before they could end count from the first start that knows it.
constexpr auto Upgrade = R"(
    ALTER TABLE sessions ADD COLUMN last_used INTEGER NOT NULL DEFAULT 0;
    UPDATE sessions SET last_used = unixepoch();
)";

// Files from before they were counted are each taken for their first revision.
constexpr auto CountRevisions = R"(
    ALTER TABLE files ADD COLUMN revision INTEGER NOT NULL DEFAULT 1;
)";

constexpr auto Indexes = R"(
    CREATE INDEX IF NOT EXISTS sessions_by_use ON sessions (last_used);
)";

/// Whether the error of input or output that the connection met was for want of room: SQLite tells that apart only
/// when the system cut a write short, not when it refused it, nor when the log's index could not grow.
bool isOutOfRoom(sqlite3* connection) {
    if (sqlite3_extended_errcode(connection) == SQLITE_IOERR_SHMSIZE)
        return true;
    const auto isFull = [](int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; };
    int error = 0;
    sqlite3_file_control(connection, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    sqlite3_file* log = nullptr;
    if (!isFull(error) && sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK &&
        log && log->pMethods)
        log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &error);
    return isFull(error);
}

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

/// Made aside and put in place whole, so that no empty or half-made file ever stands for the service, and one of two
/// programs that start together wins.
void create(const QString& path) {
    const QString aside = path + ".new-" + QString::number(getpid());
    runtime::writeFile(aside, {}, runtime::FileAccess::OwnerOnly);
    const auto removeAside = qScopeGuard([&] { runtime::tryRemovePath(aside); });
    sqlite3* connection = nullptr;
    const int status = sqlite3_open_v2(QFile::encodeName(aside), &connection, SQLITE_OPEN_READWRITE, nullptr);
    const Ref<sqlite3> owner(connection, sqlite3_close);
    if (status != SQLITE_OK || sqlite3_exec(connection, Schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Error(QString("Database: ") + sqlite3_errmsg(connection));
    if (link(QFile::encodeName(aside), QFile::encodeName(path)) != 0 && errno != EEXIST)
        throw Error("Database: " + path + " could not be created");
}

/// The log is copied into the file once it holds this many pages, as SQLite itself would do in the writer's turn.
constexpr int CheckpointPages = 1000;

/// The transactions that the thread is in, with their connections.
thread_local std::vector<std::pair<const Database*, sqlite3*>> transactions;

} // namespace

class Database::Use {
public:
    explicit Use(Database& database) : _database(database) {
        for (const auto& [owner, connection] : transactions)
            if (owner == &database)
                _connection = connection;
        if (!_connection)
            _connection = _lent = database.borrow();
    }
    ~Use() {
        if (_lent)
            _database.giveBack(_lent);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    sqlite3* get() const { return _connection; }
    /// Whether the connection serves this statement alone, outside any transaction.
    bool isLent() const { return _lent != nullptr; }

private:
    Database& _database;
    sqlite3* _connection = nullptr;
    sqlite3* _lent = nullptr;
};

Database::Database(const QString& folder) : _path(QFile::encodeName(runtime::resolvePath(folder, "service.sqlite"))) {
    // SQLite counts the memory that it uses under one lock for every connection, which each of its allocations takes:
    // nothing here reads the count, and many requests at once would wait for each other there. Only possible before
    // SQLite starts, so only once.
    static const bool isCountless = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)isCountless;
    const QString path = QFile::decodeName(_path);
    if (!runtime::exists(path))
        create(path);
    if (QFileInfo(path).size() == 0)
        throw Error("Database: " + path + " is empty. It holds no accounts or files, and would be taken for a new " +
                    "service; restore it from a backup, or remove it to start anew");

    script(Schema);
    if (firstRow("SELECT 1 AS found FROM pragma_table_info('sessions') WHERE name = 'last_used'").isNull())
        transaction([&] { script(Upgrade); });
    if (firstRow("SELECT 1 AS found FROM pragma_table_info('files') WHERE name = 'revision'").isNull())
        transaction([&] { script(CountRevisions); });
    script(Indexes);
}

void Database::script(const char* sql) {
    const Use connection(*this);
    check(connection.get(), sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr));
    if (connection.isLent())
        flushLog(connection.get());
}

void Database::flushLog(sqlite3* connection) {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods)
        check(connection, log->pMethods->xSync(log, SQLITE_SYNC_NORMAL));
    // A passive copy waits for no writer or reader, and stops short of what a reader still needs.
    if (_logPages < CheckpointPages || _isCheckpointing.exchange(true))
        return;
    const auto done = qScopeGuard([&] { _isCheckpointing = false; });
    sqlite3_wal_checkpoint_v2(connection, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

Database::~Database() = default;

sqlite3* Database::borrow() {
    std::unique_lock lock(_poolMutex);
    // Each connection keeps a cache; a few more than there are processors serve everyone, and the rest wait.
    const auto most = std::size_t(std::max(8, 2 * Processors::allowed()));
    _connectionReturned.wait(lock, [&] { return !_idle.empty() || _opened.size() < most; });
    if (!_idle.empty()) {
        sqlite3* connection = _idle.back();
        _idle.pop_back();
        return connection;
    }
    sqlite3* opened = nullptr;
    const int status =
        sqlite3_open_v2(_path.constData(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    _opened.emplace_back(opened, sqlite3_close);
    check(opened, status);
    // Writers take turns; `add-user` may also run beside the server.
    sqlite3_busy_timeout(opened, 10'000);
    // A commit writes the log without waiting for the disk, and `flushLog` waits for it outside the writers' turns.
    check(opened,
          sqlite3_exec(opened, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -512; PRAGMA synchronous = NORMAL",
                       nullptr, nullptr, nullptr));
    // Whether the first text holds the second, whatever the case of their letters, which SQL knows for ASCII only.
    sqlite3_create_function(
        opened, "contains_text", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* context, int, sqlite3_value** values) {
            const auto text = [&](int index) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[index])),
                                         sqlite3_value_bytes(values[index]));
            };
            sqlite3_result_int(context, text(0).contains(text(1), Qt::CaseInsensitive) ? 1 : 0);
        },
        nullptr, nullptr);
    // Replaces SQLite's own copying of the log, which would run in the writer's turn.
    sqlite3_wal_hook(
        opened,
        [](void* database, sqlite3*, const char*, int pages) {
            static_cast<Database*>(database)->_logPages = pages;
            return SQLITE_OK;
        },
        this);
    return opened;
}

void Database::closeIdleConnections() {
    std::vector<Ref<sqlite3>> closing;
    const std::scoped_lock lock(_poolMutex);
    for (sqlite3* idle : std::exchange(_idle, {})) {
        const auto found = std::ranges::find(_opened, idle, &Ref<sqlite3>::get);
        closing.push_back(std::move(*found));
        _opened.erase(found);
    }
}

void Database::giveBack(sqlite3* connection) {
    {
        const std::scoped_lock lock(_poolMutex);
        _idle.push_back(connection);
    }
    _connectionReturned.notify_one();
}

std::vector<Value> Database::rows(const char* sql, Parameters parameters) {
    const Use use(*this);
    sqlite3* connection = use.get();
    sqlite3_stmt* statement = nullptr;
    check(connection, sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr));
    const Ref<sqlite3_stmt> cleanUp(statement, sqlite3_finalize);
    for (int index = 1; const auto& parameter : parameters)
        check(connection, bindValue(statement, index++, parameter));

    std::vector<Value> rows;
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        const Value row = rows.emplace_back(Value::map());
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.set(sqlite3_column_name(statement, column), columnValue(statement, column));
    }
    check(connection, status);
    if (use.isLent() && !sqlite3_stmt_readonly(statement))
        flushLog(connection);
    return rows;
}

Value Database::firstRow(const char* sql, Parameters parameters) {
    const auto found = rows(sql, parameters);
    return found.empty() ? Value() : found.front();
}

int Database::changes() {
    return sqlite3_changes(Use(*this).get());
}

void Database::fillBlob(const char* table, const char* column, std::int64_t row, const QString& path) {
    constexpr qint64 Piece = 1024 * 1024;
    const Use use(*this);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Database: " + path + " cannot be read");
    sqlite3_blob* blob = nullptr;
    check(use.get(), sqlite3_blob_open(use.get(), "main", table, column, row, 1, &blob));
    const Ref<sqlite3_blob> closeBlob(blob, sqlite3_blob_close);
    if (sqlite3_blob_bytes(blob) != file.size())
        throw Error("Database: " + path + " changed while it was stored");
    for (qint64 offset = 0; offset < file.size(); offset += Piece) {
        const QByteArray piece = file.read(Piece);
        if (piece.isEmpty())
            throw Error("Database: " + path + " cannot be read");
        check(use.get(), sqlite3_blob_write(blob, piece.constData(), int(piece.size()), int(offset)));
    }
}

Database::BlobReader::~BlobReader() {
    if (_blob)
        sqlite3_blob_close(_blob);
    if (_connection) {
        sqlite3_exec(_connection, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_connection);
    }
}

qint64 Database::BlobReader::size() const {
    return sqlite3_blob_bytes(_blob);
}

QByteArray Database::BlobReader::read(qint64 offset, qint64 length) const {
    length = std::min(length, size() - offset);
    if (offset < 0 || length <= 0)
        return {};
    QByteArray piece(length, Qt::Uninitialized);
    if (sqlite3_blob_read(_blob, piece.data(), int(length), int(offset)) != SQLITE_OK)
        return {};
    return piece;
}

std::shared_ptr<const Database::BlobReader> Database::readBlob(const char* table, const char* column,
                                                               std::int64_t row) {
    std::shared_ptr<BlobReader> reader(new BlobReader);
    const int status =
        sqlite3_open_v2(_path.constData(), &reader->_connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    check(reader->_connection, status);
    // The pages go by once each: a small cache serves.
    sqlite3_busy_timeout(reader->_connection, 10'000);
    check(reader->_connection,
          sqlite3_exec(reader->_connection, "PRAGMA cache_size = -64; BEGIN", nullptr, nullptr, nullptr));
    const int opened = sqlite3_blob_open(reader->_connection, "main", table, column, row, 0, &reader->_blob);
    // No such row, since it was found.
    if (opened == SQLITE_ERROR)
        return nullptr;
    check(reader->_connection, opened);
    return reader;
}

void Database::transaction(const std::function<void()>& work, Lock lock) {
    if (std::ranges::any_of(transactions, [this](const auto& entry) { return entry.first == this; }))
        return work();
    // A writer that waits for its turn holds no connection that a reader could use meanwhile.
    std::unique_lock turn(_writer, std::defer_lock);
    if (lock == Lock::Immediate)
        turn.lock();
    sqlite3* connection = borrow();
    const auto returnConnection = qScopeGuard([&] { giveBack(connection); });
    bool hasWritten = false;
    {
        transactions.emplace_back(this, connection);
        const auto leave = qScopeGuard([] { transactions.pop_back(); });
        run(lock == Lock::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
        try {
            work();
            hasWritten = sqlite3_txn_state(connection, "main") == SQLITE_TXN_WRITE;
            run("COMMIT");
        } catch (...) {
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    if (turn.owns_lock())
        turn.unlock();
    if (hasWritten)
        flushLog(connection);
}

void Database::check(sqlite3* connection, int status) const {
    if (status == SQLITE_OK || status == SQLITE_DONE)
        return;
    const QString message = QString("Database: ") + (connection ? sqlite3_errmsg(connection) : sqlite3_errstr(status));
    if ((status & 0xff) == SQLITE_BUSY || (status & 0xff) == SQLITE_LOCKED)
        throw DatabaseBusy(message);
    if ((status & 0xff) == SQLITE_FULL || (connection && (status & 0xff) == SQLITE_IOERR && isOutOfRoom(connection)))
        throw DatabaseFull(message);
    throw Error(message);
}

} // namespace lm::service
