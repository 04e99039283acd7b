#pragma once

#include "database.h"

namespace lm::service {

/// Hexadecimal digits from the system's secure generator.
QString randomText(int bytes = 16);

struct Profile {
    QString userName;
    QString email;
    QString firstName;
    QString middleName;
    QString lastName;
};

/// Users and their sessions. A user is a row of the table. A "digest" is what the client sends in a password's place;
/// only a salted, slow hash of it is stored. Whatever is not allowed throws a `Refusal`.
class Accounts {
public:
    explicit Accounts(Database& database) : _database(database) {}

    void add(const Profile& profile, const QString& institution, const QString& digest);
    Value updateProfile(const Value& user, const Profile& profile);
    /// Ends the user's other sessions.
    void changePassword(const Value& user, const QString& token, const QString& oldDigest, const QString& newDigest,
                        const QString& confirmation);
    /// For the administrator of the machine, who needs no old password: sets a new one for the account of that user
    /// name or e-mail address and ends its sessions. Throws an `Error` when there is no such account.
    void setPassword(const QString& login, const QString& digest);

    /// By user name or e-mail address.
    Value authenticate(const QString& login, const QString& digest);
    /// Answers the new session's token.
    QString openSession(const Value& user);
    void closeSession(const QString& token);
    Value userOfToken(const QString& token);

    /// Picture loaders send no headers, so download addresses carry this key. It only lets its holder read the user's
    /// files, does not reveal the token, and ends with the session.
    static QString linkKey(const QString& token);
    Value userOfLinkKey(const QString& key);

private:
    void validate(const Profile& profile, const Value& userId);

    Database& _database;
};

} // namespace lm::service
