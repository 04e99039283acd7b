#pragma once

#include "platform/core/value.h"

struct sqlite3;

namespace lm::service {

/// The service's SQLite file. Statements are literals and values are always bound, so input cannot become SQL.
class Database {
public:
    using Parameters = std::initializer_list<Value>;

    /// Opens the file in that folder, creating both, for the owner's eyes only, when they are missing.
    explicit Database(const QString& folder);

    /// Each row is a map by column name.
    std::vector<Value> rows(const char* sql, Parameters parameters = {});
    /// Undefined when there is none.
    Value firstRow(const char* sql, Parameters parameters = {});
    void run(const char* sql, Parameters parameters = {}) { rows(sql, parameters); }

    /// Runs the work as a whole or, when it throws, not at all.
    void transaction(const std::function<void()>& work);

private:
    void check(int status) const;

    Ref<sqlite3> _connection;
};

} // namespace lm::service
