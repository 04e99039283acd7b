#pragma once

#include "platform/core/errors.h"
#include "platform/core/value.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;
struct sqlite3_blob;

namespace lm::service {

/// Thrown when another connection holds what a statement needs; the transaction that it ended may be tried again.
class DatabaseBusy : public Error {
public:
    using Error::Error;
};

/// Thrown when the disk has no room for what a statement writes; the transaction changed nothing.
class DatabaseFull : public Error {
public:
    using Error::Error;
};

/// The service's SQLite file, in write-ahead mode so that readers do not wait for the writer. Each transaction, and
/// each statement outside one, borrows a connection of its own from a pool, which grows to as many as are used at once,
/// up to a bound.
///
/// Writers take turns, but only for their changes: each one flushes the log to disk after its turn and before it
/// returns, so that the flushes of several writers overlap and one flush often serves many of them, and what has
/// returned is on disk all the same. The log is copied into the file beside the writers in the same way, once it has
/// grown long enough.
/// Statements are literals and values are always bound, so input cannot become SQL.
class Database {
public:
    using Parameters = std::initializer_list<Value>;
    /// Whether a transaction takes the write lock at once, which one that will write should: one that reads first and
    /// writes later may find its view outdated, and fail with `DatabaseBusy`.
    enum class Lock { Deferred, Immediate };

    /// Opens the file in that folder, creating both, for the owner's eyes only, when they are missing. A file that is
    /// there but empty or damaged is refused: only a missing one means a new service.
    explicit Database(const QString& folder);
    ~Database();

    /// Each row is a map by column name.
    std::vector<Value> rows(const char* sql, Parameters parameters = {});
    /// Undefined when there is none.
    Value firstRow(const char* sql, Parameters parameters = {});
    void run(const char* sql, Parameters parameters = {}) { rows(sql, parameters); }
    /// Within a transaction: how many rows its last change touched.
    int changes();
    /// Within a transaction: copies a file, piece by piece, into a blob that already has its length. The table and the
    /// column are literals.
    void fillBlob(const char* table, const char* column, std::int64_t row, const QString& path);

    /// A blob read piece by piece on a connection of its own, outside the pool: it sees the row as it stood when the
    /// reader was made, whatever changes or removes it meanwhile, for as long as the reader lasts.
    class BlobReader {
    public:
        BlobReader(const BlobReader&) = delete;
        BlobReader& operator=(const BlobReader&) = delete;
        ~BlobReader();

        qint64 size() const;
        /// At most that many bytes from there; empty past the end or when they cannot be read.
        QByteArray read(qint64 offset, qint64 length) const;

    private:
        friend class Database;
        BlobReader() = default;

        sqlite3* _connection = nullptr;
        sqlite3_blob* _blob = nullptr;
    };
    /// Null when the row is not there. The table and the column are literals.
    std::shared_ptr<const BlobReader> readBlob(const char* table, const char* column, std::int64_t row);

    /// Closes the connections that nobody uses now, with their caches; the pool opens new ones when it needs them.
    void closeIdleConnections();

    /// Runs the work as a whole or, when it throws, not at all. Inside another transaction it becomes part of that one.
    void transaction(const std::function<void()>& work, Lock lock = Lock::Deferred);

private:
    /// The connection of the calling thread's transaction, or one lent for a statement.
    class Use;

    /// Several statements, none of them with values.
    void script(const char* sql);
    /// Puts on disk what the connection has written to the log, and copies the log into the file when it has grown
    /// long. Called outside the writers' turns.
    void flushLog(sqlite3* connection);
    /// The connection that has been idle for the shortest time, or a new one.
    sqlite3* borrow();
    void giveBack(sqlite3* connection);
    void check(sqlite3* connection, int status) const;

    QByteArray _path;
    /// Writers of this process take turns here rather than in SQLite, which would have them poll for the lock.
    std::mutex _writer;
    std::mutex _poolMutex;
    std::condition_variable _connectionReturned;
    std::vector<Ref<sqlite3>> _opened;
    std::vector<sqlite3*> _idle;
    /// Pages in the log at the last commit, and whether one thread copies them into the file now.
    std::atomic<int> _logPages = 0;
    std::atomic<bool> _isCheckpointing = false;
};

} // namespace lm::service
