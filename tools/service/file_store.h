#pragma once

#include "database.h"

#include <optional>

namespace lm::service {

/// Projects and images, which only their owner can reach, and templates, which every user can read and none can change.
/// A file is a row of the table, without its bytes. Whatever is not allowed throws a `Refusal`.
class FileStore {
public:
    static constexpr auto Project = "project", Template = "template", Image = "image";

    struct Details {
        QString name;
        QString description;
        QString version;
        QString info1;
        QString info2;
    };
    /// A file's bytes: held, or waiting in a file on disk, from where they go into the database piece by piece.
    struct Blob {
        QByteArray bytes;
        QString path; ///< Where the bytes are, unless empty.

        qint64 size() const;
    };
    struct Upload {
        const char* kind;
        int moduleId;
        int originId;
        Details details;
        Blob content;
        QByteArray thumb;
    };
    struct Query {
        const char* kind;
        int moduleId;
        int originId = 0; ///< 0 for any.
        QString search;   ///< Part of the name or description.
        bool isOldestFirst = false;
        /// 0 for everything, which only clients that cannot ask for pages are given.
        int pageSize = 0;
        /// Counted from 0; ignored when `after` is given.
        int page = 0;
        /// The id of the last entry of the page before, or 0.
        qint64 after = 0;
    };

    explicit FileStore(Database& database) : _database(database) {}

    /// Newest first unless `isOldestFirst`, by when each was made.
    std::vector<Value> list(const Value& user, const Query& query);
    Value add(const Value& user, const Upload& upload);
    /// Both refuse, as a conflict, a change that is `basedOn` another revision than the one stored; one that names none
    /// stores over whatever is there. Every replace and every edit counts one revision more.
    Value replace(const Value& user, const QString& hash, const Upload& upload, std::optional<qint64> basedOn = {});
    Value edit(const Value& user, const QString& hash, const Details& details, std::optional<qint64> basedOn = {});
    void remove(const Value& user, const char* kind, const Value& hashes);

    /// One of the user's own.
    Value find(const Value& user, const char* kind, const QString& hash);
    Value findProjectById(const Value& user, int id);
    /// What a file holds ("content") or its picture ("thumb"), to be read piece by piece, with the file's revision.
    struct Stored {
        std::shared_ptr<const Database::BlobReader> content;
        qint64 revision;
    };
    Stored read(const Value& user, const QString& hash, const QString& part);

private:
    void store(const Value& id, const Blob& content);

    Database& _database;
};

} // namespace lm::service
