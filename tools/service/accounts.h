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
///
/// The slow hashes run outside any transaction, so that they hold up no other request, and only a few at a time.
class Accounts {
public:
    static constexpr std::int64_t DefaultSessionLifetime = 30 * 24 * 3600;
    /// How many requests may want a hash at once, running or waiting; more are refused as `Refusal::Busy`.
    static constexpr int MostHashesWanted = 224;

    explicit Accounts(Database& database);

    /// Seconds of disuse after which a session ends.
    std::int64_t sessionLifetime = DefaultSessionLifetime;

    void add(const Profile& profile, const QString& institution, const QString& digest);
    Value updateProfile(const Value& user, const Profile& profile);
    /// Ends the user's other sessions. Not to be called inside a transaction.
    void changePassword(const Value& user, const QString& token, const QString& oldDigest, const QString& newDigest,
                        const QString& confirmation);
    /// For the administrator of the machine, who needs no old password: sets a new one for the account of that user
    /// name or e-mail address and ends its sessions. Throws an `Error` when there is no such account.
    void setPassword(const QString& login, const QString& digest);

    /// By user name or e-mail address. Not to be called inside a transaction.
    Value authenticate(const QString& login, const QString& digest);
    /// Answers the new session's token, unless the password changed since `authenticate`. Sweeps the ended sessions.
    QString openSession(const Value& user);
    void sweepSessions();
    void closeSession(const QString& token);
    Value userOfToken(const QString& token);
    /// The language of the account that the token was given to, also once its session has ended, by disuse, a logout
    /// or a new password, for as long again as a session lasts; 0 when unknown. Throws nothing.
    int languageOfToken(const QString& token) noexcept;

    /// Picture loaders send no headers, so download addresses carry this key. It only lets its holder read the user's
    /// files, does not reveal the token, and ends with the session.
    static QString linkKey(const QString& token);
    Value userOfLinkKey(const QString& key);

private:
    /// The statement finds the user by the digest, and tells whether the session's time of use is to be renewed.
    Value sessionUser(const char* sql, const QByteArray& digest);
    void validate(const Profile& profile, const Value& userId);

    Database& _database;
};

} // namespace lm::service
