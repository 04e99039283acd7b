#pragma once

#include "platform/core/value.h"

namespace lm::service {

/// What the service publishes to everyone alike; `tools/service/README.md` describes the folders. It is looked up at
/// every request, first in the data folder's "content", then in what was installed with the program.
class Content {
public:
    explicit Content(QStringList folders) : _folders(std::move(folders)) {}

    /// The path may come from a request. Throws a `Refusal` when there is no such file.
    QByteArray read(const QString& path) const;
    bool has(const QString& path) const { return !locate(path).isEmpty(); }
    QStringList names(const QString& folder) const;

    /// The module records of the login answer, each with the "hash" of its code. In a record's "help_url", `{service}`
    /// stands for the service's address.
    std::vector<Value> modules(const QString& address = {}) const;
    QByteArray moduleCode(const char* member, const QString& value) const;

    /// Tags by id, as the language archive numbers them.
    QMap<int, QString> languages() const;
    int termsVersion() const;
    /// The text of a `Refusal` in that language, or else in English.
    QString message(const QString& key, int languageId) const;

private:
    QString locate(const QString& path) const;

    QStringList _folders;
};

} // namespace lm::service
