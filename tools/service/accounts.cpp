#include "accounts.h"

#include "platform/codec/digests.h"
#include "processors.h"
#include "refusal.h"
#include "turns.h"

#include <array>
#include <condition_variable>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sodium.h>

namespace lm::service {
namespace {

/// How passwords are stored: argon2id with these costs, a 16-byte salt and 32 bytes of hash, in its own encoded form
/// (which carries its costs and salt). The library that computes it uses the processor's vector instructions, with
/// which a hash of these costs takes well under half the processor time of a plain one.
constexpr unsigned long long HashPasses = 5;
constexpr std::size_t HashMemoryBytes = 7 * 1024 * 1024;
static_assert(crypto_pwhash_argon2id_SALTBYTES == 16);
/// Accounts stored before then hold 64 bytes of PBKDF2 over SHA-512 with the row's salt; they are stored anew at their
/// next login.
constexpr int LegacyHashIterations = 210'000;
const QByteArray HashPrefix = "$argon2id$";
constexpr int LongestField = 120;
/// A session's time of use is written at most this often, so that reading it needs no write.
constexpr std::int64_t UseResolution = 3600;

unsigned char* bytesOf(QByteArray& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

/// As many hashes as the service has processors for.
Turns& hashTurns() {
    static Turns turns(Processors::shared().count());
    return turns;
}

std::atomic<int> hashesWanted = 0;

/// Waits for a turn to hash, and refuses when too many wait already. The request's own turn at the processors is
/// given up meanwhile: the hashes' turns bound them, and a request that waits for one should not hold up others.
class HashTurn {
public:
    HashTurn() {
        // Beyond so many, a login would wait longer than a client does; and each one that waits holds a worker.
        if (++hashesWanted > Accounts::MostHashesWanted) {
            --hashesWanted;
            throw Refusal{Refusal::Busy, "busy"};
        }
        hashTurns().acquire();
        _began = std::chrono::steady_clock::now();
        _beganUsing = Processors::threadTime();
    }
    ~HashTurn() {
        Processors& processors = Processors::shared();
        processors.tell(Processors::threadTime() - _beganUsing, std::chrono::steady_clock::now() - _began,
                        hashTurns().isWaitedFor());
        hashTurns().setAtOnce(processors.count());
        hashTurns().release();
        --hashesWanted;
    }
    HashTurn(const HashTurn&) = delete;
    HashTurn& operator=(const HashTurn&) = delete;

private:
    // Taken back once the hash has ended.
    const Turns::Aside _aside;
    std::chrono::steady_clock::time_point _began;
    std::chrono::nanoseconds _beganUsing{};
};

QByteArray slowHash(const QString& digest) {
    const HashTurn turn;
    const QByteArray secret = digest.toUtf8();
    std::array<char, crypto_pwhash_argon2id_STRBYTES> encoded{};
    if (crypto_pwhash_argon2id_str(encoded.data(), secret.constData(), std::size_t(secret.size()), HashPasses,
                                   HashMemoryBytes) != 0)
        throw Error("Accounts: the password could not be hashed");
    return QByteArray(encoded.data());
}

bool legacyHashMatches(const QByteArray& stored, const QString& digest, QByteArray salt) {
    const HashTurn turn;
    const QByteArray secret = digest.toUtf8();
    QByteArray hash(64, '\0');
    if (!PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), bytesOf(salt), int(salt.size()),
                           LegacyHashIterations, EVP_sha512(), int(hash.size()), bytesOf(hash)))
        throw Error("Accounts: the password could not be hashed");
    return hash.size() == stored.size() && CRYPTO_memcmp(hash.constData(), stored.constData(), hash.size()) == 0;
}

bool isLegacyHash(const QByteArray& stored) {
    return !stored.startsWith(HashPrefix);
}

/// Takes as long for a user who does not exist.
/// Whether the digest hashes to the stored argon2id text, "$argon2id$v=19$m=KIB,t=PASSES,p=1$SALT$HASH", hashed again
/// with the text's own salt and costs: unlike the library's own check, this tells a hash that could not be made, for
/// want of memory, from one that differs, so that a user is never told that a right password is wrong.
bool argonMatches(const QByteArray& stored, const QByteArray& secret) {
    const QList<QByteArray> parts = stored.split('$');
    const QList<QByteArray> costs = parts.value(3).split(',');
    const QByteArray salt = QByteArray::fromBase64(parts.value(4));
    const QByteArray hash = QByteArray::fromBase64(parts.value(5));
    bool isMemory = false, isPasses = false;
    const qulonglong memory = costs.value(0).startsWith("m=") ? costs[0].mid(2).toULongLong(&isMemory) : 0;
    const qulonglong passes = costs.value(1).startsWith("t=") ? costs[1].mid(2).toULongLong(&isPasses) : 0;
    // Anything else is no hash that this service made.
    if (parts.size() != 6 || parts[1] != "argon2id" || parts[2] != "v=19" || costs.value(2) != "p=1" || !isMemory ||
        !isPasses || salt.size() != crypto_pwhash_argon2id_SALTBYTES ||
        hash.size() < qsizetype(crypto_pwhash_argon2id_BYTES_MIN) || hash.size() > 1024 ||
        memory * 1024 < crypto_pwhash_argon2id_MEMLIMIT_MIN || memory > 1024 * 1024 ||
        passes < crypto_pwhash_argon2id_OPSLIMIT_MIN || passes > 100)
        return false;
    QByteArray made(hash.size(), '\0');
    if (crypto_pwhash_argon2id(bytesOf(made), qulonglong(made.size()), secret.constData(), qulonglong(secret.size()),
                               reinterpret_cast<const unsigned char*>(salt.constData()), passes, memory * 1024,
                               crypto_pwhash_argon2id_ALG_ARGON2ID13) != 0)
        throw Error("Accounts: the password could not be checked");
    return sodium_memcmp(made.constData(), hash.constData(), std::size_t(hash.size())) == 0;
}

bool passwordMatches(const Value& user, const QString& digest) {
    if (user.isNull()) {
        (void)slowHash(digest);
        return false;
    }
    const QByteArray stored = user["password"].toBytes();
    if (isLegacyHash(stored))
        return legacyHashMatches(stored, digest, user["salt"].toBytes());
    const HashTurn turn;
    return argonMatches(stored, digest.toUtf8());
}

QByteArray fingerprint(const QString& secret) {
    return codec::sha256(secret.toUtf8());
}

Value signedIn(const Value& user) {
    if (user.isNull())
        throw Refusal{Refusal::NotSignedIn, "not_signed_in"};
    return user;
}

} // namespace

QString randomText(int bytes) {
    QByteArray random(bytes, '\0');
    if (RAND_bytes(bytesOf(random), bytes) != 1)
        throw Error("Accounts: the system has no random numbers");
    return QString::fromLatin1(random.toHex());
}

Accounts::Accounts(Database& database) : _database(database) {
    // Chooses the hash's code for this processor; later calls return at once.
    if (sodium_init() < 0)
        throw Error("Accounts: the password hashing could not start");
}

void Accounts::add(const Profile& profile, const QString& institution, const QString& digest) {
    validate(profile, 0);
    const QByteArray salt = randomText().toLatin1();
    _database.run("INSERT INTO users (hash, user_name, email, first_name, last_name, institution, salt, password) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                  {randomText(), profile.userName, profile.email, profile.firstName, profile.lastName, institution,
                   salt, slowHash(digest)});
}

Value Accounts::updateProfile(const Value& user, const Profile& profile) {
    validate(profile, user["id"]);
    return _database.firstRow(
        "UPDATE users SET user_name = ?, email = ?, first_name = ?, middle_name = ?, last_name = ? "
        "WHERE id = ? RETURNING *",
        {profile.userName, profile.email, profile.firstName, profile.middleName, profile.lastName, user["id"]});
}

void Accounts::validate(const Profile& profile, const Value& userId) {
    static const QRegularExpression address(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
    const auto isTaken = [&](const QString& login) {
        return !_database
                    .rows("SELECT id FROM users WHERE (user_name = ?1 OR email = ?1) AND id != ?2", {login, userId})
                    .empty();
    };

    QMap<QString, QString> faults;
    if (!profile.email.isEmpty() && !address.match(profile.email).hasMatch())
        faults["email"] = "not_an_address";
    else if (!profile.email.isEmpty() && isTaken(profile.email))
        faults["email"] = "taken";
    if (isTaken(profile.userName))
        faults["user_name"] = "taken";

    const std::tuple<const char*, QString, bool> fields[] = {{"user_name", profile.userName, true},
                                                             {"first_name", profile.firstName, true},
                                                             {"middle_name", profile.middleName, false},
                                                             {"last_name", profile.lastName, false},
                                                             {"email", profile.email, false}};
    for (const auto& [name, text, isRequired] : fields) {
        if (isRequired && text.isEmpty())
            faults[name] = "required";
        else if (text.size() > LongestField)
            faults[name] = "too_long";
    }
    Refusal::ifAny(faults);
}

void Accounts::changePassword(const Value& user, const QString& token, const QString& oldDigest,
                              const QString& newDigest, const QString& confirmation) {
    static const QRegularExpression digestForm("^[0-9a-f]{32}$"); // An empty field arrives as "null".
    QMap<QString, QString> faults;
    if (!passwordMatches(user, oldDigest))
        faults["old_password"] = "wrong_password";
    if (!digestForm.match(newDigest).hasMatch())
        faults["new_password"] = "required";
    else if (confirmation != newDigest)
        faults["confirm_password"] = "passwords_differ";
    Refusal::ifAny(faults);

    const QByteArray salt = randomText().toLatin1();
    const QByteArray hash = slowHash(newDigest);
    _database.transaction(
        [&] {
            // Another change that came between makes the old password wrong.
            _database.run("UPDATE users SET salt = ?, password = ? WHERE id = ? AND password = ?",
                          {salt, hash, user["id"], user["password"]});
            if (_database.changes() == 0)
                Refusal::ifAny({{"old_password", "wrong_password"}});
            _database.run("DELETE FROM sessions WHERE user_id = ? AND token_digest != ?",
                          {user["id"], fingerprint(token)});
        },
        Database::Lock::Immediate);
}

void Accounts::setPassword(const QString& login, const QString& digest) {
    const Value user =
        _database.firstRow("SELECT id FROM users WHERE ?1 != '' AND (user_name = ?1 OR email = ?1)", {login});
    if (user.isNull())
        throw Error("There is no account \"" + login + "\"");
    const QByteArray salt = randomText().toLatin1();
    _database.run("UPDATE users SET salt = ?, password = ? WHERE id = ?", {salt, slowHash(digest), user["id"]});
    _database.run("DELETE FROM sessions WHERE user_id = ?", {user["id"]});
}

Value Accounts::authenticate(const QString& login, const QString& digest) {
    const Value user =
        _database.firstRow("SELECT * FROM users WHERE ?1 != '' AND (user_name = ?1 OR email = ?1)", {login});
    if (!passwordMatches(user, digest))
        throw Refusal{Refusal::NotSignedIn, "wrong_login"};
    if (!isLegacyHash(user["password"].toBytes()))
        return user;
    // Stored the old way: stored anew, unless another change came between.
    const QByteArray hash = slowHash(digest);
    _database.transaction(
        [&] {
            _database.run("UPDATE users SET password = ? WHERE id = ? AND password = ?",
                          {hash, user["id"], user["password"]});
        },
        Database::Lock::Immediate);
    return _database.firstRow("SELECT * FROM users WHERE id = ?", {user["id"]});
}

QString Accounts::openSession(const Value& user) {
    if (_database.firstRow("SELECT id FROM users WHERE id = ? AND password = ?", {user["id"], user["password"]})
            .isNull())
        throw Refusal{Refusal::NotSignedIn, "wrong_login"};
    sweepSessions();
    const QString token = randomText(32);
    _database.run("INSERT INTO sessions (token_digest, link_digest, user_id, last_used) VALUES (?, ?, ?, unixepoch())",
                  {fingerprint(token), fingerprint(linkKey(token)), user["id"]});
    return token;
}

void Accounts::sweepSessions() {
    _database.run("DELETE FROM sessions WHERE last_used < unixepoch() - ?", {sessionLifetime});
    _database.run("DELETE FROM ended_sessions WHERE ended < unixepoch() - ?", {sessionLifetime});
}

void Accounts::closeSession(const QString& token) {
    _database.run("DELETE FROM sessions WHERE token_digest = ?", {fingerprint(token)});
}

Value Accounts::sessionUser(const char* sql, const QByteArray& digest) {
    const Value user = signedIn(_database.firstRow(sql, {digest, UseResolution, sessionLifetime}));
    if (user["is_stale"].toInt() != 0)
        _database.run("UPDATE sessions SET last_used = unixepoch() WHERE token_digest = ?1 OR link_digest = ?1",
                      {digest});
    return user;
}

Value Accounts::userOfToken(const QString& token) {
    return sessionUser(
        "SELECT users.*, last_used < unixepoch() - ?2 AS is_stale FROM users JOIN sessions ON user_id = id "
        "WHERE token_digest = ?1 AND last_used >= unixepoch() - ?3",
        fingerprint(token));
}

int Accounts::languageOfToken(const QString& token) noexcept {
    if (token.isEmpty())
        return 0;
    try {
        return _database
            .firstRow("SELECT language_id FROM users WHERE id = (SELECT user_id FROM sessions WHERE token_digest = ?1 "
                      "UNION ALL SELECT user_id FROM ended_sessions WHERE token_digest = ?1 LIMIT 1)",
                      {fingerprint(token)})["language_id"]
            .toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

QString Accounts::linkKey(const QString& token) {
    return QString::fromLatin1(fingerprint("link:" + token).toHex());
}

Value Accounts::userOfLinkKey(const QString& key) {
    return sessionUser(
        "SELECT users.*, last_used < unixepoch() - ?2 AS is_stale FROM users JOIN sessions ON user_id = id "
        "WHERE link_digest = ?1 AND last_used >= unixepoch() - ?3",
        fingerprint(key));
}

} // namespace lm::service
