/*
 * Answers the account requests of the HTTP service: login and logout, language, password, profile,
 * avatar and legal documents. addAccountRoutes binds each address to a handler, which reads its
 * input from Call, does its work through the accounts, database and content of Server, and answers
 * through Call. Handlers whose address names a user's own settings go through addressedUser first.
 * Failures leave a handler as a thrown Refusal, so the code after a check can rely on it. User
 * rows are passed along as Value, and a row returned by an update replaces the older one.
 */
#include "platform/codec/images.h"
#include "platform/codec/json.h"
#include "refusal.h"
#include "server.h"

namespace lm::service {
namespace {

// Each name serves twice: as a key in legal/versions.json and as the stem of the HTML file in each
// language's folder.
constexpr auto TermsOfUse = "terms-of-use", PrivacyPolicy = "privacy-policy";

int legalVersion(const Server& server, const char* document) {
    return codec::parseJson(server.content.read("legal/versions.json"))[document].toInt();
}

/// Connect is an area of the hosted platform that this service does not have.
Value permissions() {
    // The same for every user; both the permissions route and describeUser send it.
    return Value::map({{"canEditName", true},
                       {"canEditUsername", true},
                       {"canEditBirthdate", true},
                       {"canEditEmail", true},
                       {"canAccessLumetrasConnect", false}});
}

/// The signed-in user, who must be the one that the address names.
Value addressedUser(Call& call) {
    const Value user = call.user();
    // Another user's hash gets the same answer as one that nobody has, so the answer does not tell
    // which hashes exist.
    if (user["hash"] != call.pathPart(1))
        throw Refusal::notFound();
    return user;
}

/// The user as stored after the change, of a language known to be there.
Value storeLanguage(Server& server, const Value& user, int id) {
    // RETURNING * hands back the whole changed row; the caller's older row still holds the former
    // language_id.
    return server.database.firstRow("UPDATE users SET language_id = ? WHERE id = ? RETURNING *", {id, user["id"]});
}

Value setLanguage(Server& server, const Value& user, int id) {
    // An unknown id ends here with a refusal, before anything is written.
    if (!server.content.languages().contains(id))
        Refusal::ifAny({{"language_id", "not_found"}});
    return storeLanguage(server, user, id);
}

void logIn(Server& server, Call& call) {
    const Value body = call.json();
    call.languageId = body["languageId"].toInt();
    // Runs before the transaction below, because hashing a password is slow and would otherwise
    // keep other writers waiting.
    Value user = server.accounts.authenticate(body["login"].toString(), body["password"].toString());
    // Only the session is written in the writers' turn; the rest of the answer is read from the content after it.
    const bool isLanguageChosen = user["language_id"] == 0 && server.content.languages().contains(call.languageId);
    QString token;
    server.database.transaction(
        [&] {
            // Compares the stored password with the one in this row again, so a password changed
            // since authenticate ends in a refusal. Nothing has been written by then, the language
            // included.
            token = server.accounts.openSession(user);
            if (isLanguageChosen)
                user = storeLanguage(server, user, call.languageId);
        },
        Database::Lock::Immediate);
    const Value profile = describeUser(server, user);
    profile.set("user_id", user["id"]);
    profile.set("hash", user["hash"]);
    profile.set("language_id", user["language_id"]);
    profile.set("apiToken", token);

    // Acceptance is kept as a version number, not as a yes or no. A user who accepted version 2
    // gets true while the current version is 2 and false once versions.json says 3.
    const auto state = [&](const char* document, const char* column, const char* flag) {
        const int version = legalVersion(server, document);
        return Value::map({{"versionNumber", version}, {flag, user[column].toInt() >= version}});
    };
    call.succeed(
        {{"profile", profile},
         {"institution", Value::map({{"company_name", user["institution"]}, {"trading_name", user["institution"]}})},
         {"modules", Value::map({{"modules", Value::list(server.content.modules(server.address()))},
                                 {"url", server.address() + "/api/modules"}})},
         {"legal", Value::map({{"privacy_policy", state(PrivacyPolicy, "accepted_privacy", "hasAcceptedPrivacyPolicy")},
                               {"tou_platform", state(TermsOfUse, "accepted_terms", "hasAcceptedPlatformTOU")}})},
         {"termsVersion", server.content.termsVersion()}});
}

void logOut(Server& server, Call& call) {
    // Deletes by the token's digest, so a token without a session deletes nothing and the handler
    // still reports success.
    server.accounts.closeSession(call.token());
    call.succeed();
}

void changeLanguage(Server& server, Call& call) {
    setLanguage(server, addressedUser(call), call.pathPart(2).toInt());
    call.succeed();
}

void changePassword(Server& server, Call& call) {
    // The row from addressedUser carries the stored password, which the update uses to notice a
    // change made meanwhile. The token is passed so that this session stays while the user's
    // others are deleted.
    server.accounts.changePassword(addressedUser(call), call.token(), call.text("old_password"),
                                   call.text("new_password"), call.text("confirm_password"));
    call.succeed();
}

void updateProfile(Server& server, Call& call) {
    // The language comes first: an unknown one is refused before the profile is touched.
    Value user = setLanguage(server, addressedUser(call), call.number("language_id"));
    // The profile is filled by position and all five values are text, so two swapped ones would
    // still compile. The returned row already holds the language stored just before.
    user = server.accounts.updateProfile(user, {call.text("user_name"), call.text("email"), call.text("first_name"),
                                                call.text("middle_name"), call.text("last_name")});
    // An empty upload keeps the present picture.
    if (const QByteArray picture = call.bytes("avatar"); !picture.isEmpty())
        server.database.run("REPLACE INTO avatars VALUES (?, ?)", {user["id"], picture});
    call.succeed({{"user", describeUser(server, user)}});
}

void sendPermissions(Server&, Call& call) {
    // Called only for its refusals; the row itself is not needed.
    addressedUser(call);
    call.succeed({{"data", permissions()}});
}

// Draws a head and shoulders on a 256-pixel square. The head spans 52 to 148 from the top. The
// shoulders are a circle centred on the bottom edge, so only its upper half shows, from 164 down,
// which leaves a gap of 16 pixels.
void sendDefaultAvatar(Server&, Call& call) {
    QImage picture(256, 256, QImage::Format_RGB32);
    picture.fill(0xDCE8F5);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x7F9FC4));
    painter.drawEllipse(QPointF(128, 100), 48, 48);
    painter.drawEllipse(QPointF(128, 256), 92, 92);
    // Painting must be finished before the image is encoded.
    painter.end();
    call.send(codec::encodePng(picture), "image/png");
}

// Picture loaders send no token; the user's random hash is what keeps this address private.
void sendAvatar(Server& server, Call& call) {
    // No row comes back either for an unknown hash or for a user without a picture; both get the
    // default one.
    const Value row = server.database.firstRow("SELECT picture FROM avatars JOIN users ON id = user_id WHERE hash = ?",
                                               {call.pathPart(1)});
    if (row.isNull())
        sendDefaultAvatar(server, call);
    else
        call.send(row["picture"].toBytes(), "image/jpeg");
}

// Gathers one document in all its languages: for a tag "en" and the terms, the path is
// legal/en/terms-of-use.html. Tags without that file are skipped, and if none has it the answer is
// still a success with an empty list.
void sendLegalDocument(Server& server, Call& call, const char* document) {
    std::vector<Value> docs;
    for (const auto& tag : server.content.names("legal"))
        if (const QString path = "legal/" + tag + '/' + document + ".html"; server.content.has(path))
            docs.push_back(Value::map({{"text", QString::fromUtf8(server.content.read(path))},
                                       {"language", Value::map({{"abbreviation", tag}})}}));
    call.succeed({{"data", Value::map({{"docs", Value::list(docs)}})}});
}

void acceptTerms(Server& server, Call& call) {
    // The request names no version: the one current at this moment is stored, which login later
    // compares with the number then in force.
    server.database.run("UPDATE users SET accepted_terms = ? WHERE id = ?",
                        {legalVersion(server, TermsOfUse), call.user()["id"]});
    call.succeed();
}

void acceptPrivacyPolicy(Server& server, Call& call) {
    // Has its own column, so accepting the policy leaves the acceptance of the terms as it was.
    server.database.run("UPDATE users SET accepted_privacy = ? WHERE id = ?",
                        {legalVersion(server, PrivacyPolicy), call.user()["id"]});
    call.succeed();
}

} // namespace

// Builds the description of a user that both login and a profile update send. The nickname repeats
// user_name, and the matriculation is the id as text.
Value describeUser(const Server& server, const Value& user) {
    const Value description = Value::map({{"nickname", user["user_name"]},
                                          {"registered", 1},
                                          {"matriculation", user["id"].toString()},
                                          {"permissions", permissions()}});
    // Columns are copied by name because the row may come from SELECT * or RETURNING * and then
    // also holds the password hash and salt, which must not be sent.
    for (const char* column : {"id", "user_name", "email", "first_name", "middle_name", "last_name"})
        description.set(column, user[column]);
    // The key is left out when the id matches no language of the content.
    if (const QString tag = server.content.languages().value(user["language_id"].toInt()); !tag.isEmpty())
        description.set("language", Value::map({{"abreviation", tag}}));
    return description;
}

// The groups in a pattern are what handlers read with pathPart, counted from 1: in the language
// route, 1 is the user's hash and 2 the language id. Login and password change are marked Own
// because they hash first and then open their own immediate transactions.
void addAccountRoutes(Server& server) {
    using enum Server::Method;
    server.addRoutes(Dialect::Current,
                     {
                         {Post, "/api/users/login", logIn, Server::Transaction::Own},
                         {Post, "/api/users/logout", logOut},
                         {Put, R"(/api/users/(\w+)/language/(\d+))", changeLanguage},
                         {Get, R"(/api/users/(\w+)/avatar)", sendAvatar},
                         {Get, "/images/default-avatar.png", sendDefaultAvatar},
                         {Post, R"(/api/v2/users/(\w+))", updateProfile},
                         {Put, R"(/api/v2/users/(\w+)/password)", changePassword, Server::Transaction::Own},
                         {Get, R"(/api/v2/users/(\w+)/permissions)", sendPermissions},
                         {Get, "/api/users/terms-and-conditions/actual/platform",
                          [](Server& s, Call& call) { sendLegalDocument(s, call, TermsOfUse); }},
                         {Get, "/api/users/privacy-policies/actual",
                          [](Server& s, Call& call) { sendLegalDocument(s, call, PrivacyPolicy); }},
                         {Put, "/api/users/terms-and-conditions/accept/platform", acceptTerms},
                         {Put, "/api/users/privacy-policies/accept", acceptPrivacyPolicy},
                     });
}

} // namespace lm::service
