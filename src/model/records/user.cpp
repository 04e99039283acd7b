/*
 * Fills the single user record from the service's answers and passes changes on to the session,
 * the configuration and listeners. Both profile readers set the id and the personal data first,
 * then what only their own answer holds, and raise `PROFILE_CHANGED` last, when the record is
 * complete. Language and permission events may come before that. The API token and the language
 * tag are kept in the session, not here.
 */
#include "model/records/user.h"

#include "foundation/globals/session.h"
#include "foundation/util/string_util.h"
#include "model/config/config.h"
#include "model/hooks.h"
#include "platform/codec/digests.h"
#include "platform/runtime/settings.h"
#include "services/lang/language.h"
#include "services/lang/message.h"

namespace lm {
namespace {

// An empty text keeps an empty digest rather than the digest of nothing, so that `hasLoginInfos`
// can tell that no login is stored.
QString digestOf(const QString& text) {
    return text.isEmpty() ? QString() : codec::md5Text(text);
}

void alertLanguageFailure() {
    modelHooks().alert(Message::COULD_NOT_LOAD_LANGUAGES());
}

} // namespace

// There is one instance either way: asking for the dummy overwrites the data of the real user.
User& User::getInstance(bool dummy) {
    return dummy ? getDummy() : singleton<User>();
}

User& User::getDummy() {
    User& user = getInstance();
    user.setId(1);
    user.readPerson(Value::map({{"first_name", "Ana"},
                                {"middle_name", "Maria"},
                                {"last_name", "Exemplo"},
                                {"email", "ana@example.org"},
                                {"user_name", "ana.exemplo"},
                                {"matriculation", "000001"},
                                {"registered", 1}}));
    user._nickName = "Ana";
    user._permissions.emplace();
    if (const auto language = Language::getLanguageByID(1))
        user.keepLanguage(language);
    return user;
}

User& User::setUserProfile(const Value& profile) {
    User& user = getInstance();
    user.setId(profile["user_id"].toInt());
    user.readPerson(profile);
    user._nickName = user._userName;
    user._hash = profile["hash"].toString();
    session().apiToken = profile["apiToken"].toString();
    // Drops the previous user's permissions before the language step below, whose event could
    // otherwise reach listeners with the old ones still in place.
    user._permissions.emplace();
    user._roles.clear();
    for (const Value& role : profile["roles"].items())
        user._roles.push_back({role["display_name"].toString()});
    if (profile["language"].toBool())
        user.setLanguageById(profile["language_id"].toInt());
    setPermissions(profile["permissions"]);
    user.dispatch(PROFILE_CHANGED);
    return user;
}

User& User::setUser(const Value& data) {
    User& user = getInstance();
    user.setId(data["id"].toInt());
    user.readPerson(data);
    user._nickName = data["nickname"].toString();
    // An answer without a session id keeps the present one, so a profile update does not end the
    // session.
    if (data["sessionId"].toBool())
        user._sessionId = data["sessionId"].toString();
    if (data["language"].toBool())
        user.setLanguageByAbbreviation(data["language"]["abreviation"].toString());
    if (data["permissions"].toBool())
        setPermissions(data["permissions"]);
    user.dispatch(PROFILE_CHANGED);
    return user;
}

void User::setInstitutionData(const Value& data) {
    getInstance()._institution = Institution::fromJson(data);
}

void User::setLegalInfos(const Value& legal) {
    getInstance()._legal = Legal::fromJson(legal);
}

void User::setPermissions(const Value& permissions) {
    // Starts from a fresh record with every flag granted, so a flag that was withheld before and
    // is absent now is granted again.
    getInstance()._permissions.emplace().parse(permissions);
    getInstance().dispatch(PERMISSIONS_CHANGED);
}

void User::setId(int id) {
    // `exchange` returns the old id. Reading the same user again keeps the accepted documents;
    // another user has to bring their own.
    if (std::exchange(_id, id) != id)
        _legal.reset();
}

void User::readPerson(const Value& data) {
    _firstName = data["first_name"].toString();
    _middleName = data["middle_name"].toString();
    _lastName = data["last_name"].toString();
    _email = data["email"].toString();
    _userName = data["user_name"].toString();
    _matriculation = data["matriculation"].toString();
    _registered = data["registered"].toNumber() == 1;
}

QString User::fullName() const {
    // The middle name brings its own space, so without one the result is "Ana Exemplo" with a
    // single space. With no names at all it is one space, not an empty text.
    return _firstName + ' ' + (_middleName.isEmpty() ? QString() : _middleName + ' ') + _lastName;
}

QString User::displayName() const {
    // Needs a test for blank text, since `fullName` is never quite empty.
    if (!StringUtil::isEmpty(fullName()))
        return fullName();
    return StringUtil::isEmpty(_userName) ? _matriculation : _userName;
}

QString User::apiToken() const {
    return session().apiToken;
}

QString User::avatar() const {
    return _hash.isEmpty() ? defaultAvatar() : Path::DOMAIN_SERVICES() + "/api/users/" + _hash + "/avatar";
}

QString User::defaultAvatar() const {
    const QString& site = runtime::settings().siteUrl;
    return (site.isEmpty() ? Path::DOMAIN_SERVICES() : site) + "/images/default-avatar.png";
}

QString User::roleName() const {
    QStringList names;
    for (const UserRole& role : _roles)
        names << role.name;
    return names.join(" : ");
}

bool User::isBrannixUser() const {
    // Searches the joined names, so one matching role among several is enough.
    return roleName().contains("brannix", Qt::CaseInsensitive);
}

void User::storeLoginInfos(const QString& login, const QString& password) {
    _loginDigest = digestOf(login);
    _passwordDigest = digestOf(password);
}

bool User::identify(const QString& login, const QString& password) const {
    // The first test matters: with nothing stored, an empty login and password would equal the
    // empty digests.
    return hasLoginInfos() && digestOf(login) == _loginDigest && digestOf(password) == _passwordDigest;
}

// The language must not be null; the two lookups below check that before they call this.
void User::setLanguage(Ref<Language> language) {
    Config::setLanguage(language);
    // Compares with the language held until now, so it has to run before `_languageId` is
    // replaced. Nothing is posted without a hash, for an unchanged language or in the standalone
    // version.
    if (!_hash.isEmpty() && language->id != _languageId && !Config::IS_STANDALONE_VERSION())
        modelHooks().postLanguageChange(language, alertLanguageFailure);
    keepLanguage(language);
    _languageId = language->id;
    // The new terms are in place before the event, so that listeners that read them get the new
    // language.
    Config::setTerms(language->activate());
    dispatch(LanguageEvent::LANGUAGE_CHANGED, language);
}

void User::keepLanguage(Ref<Language> language) {
    // Reads the abbreviation first, because the next line moves the reference away.
    session().languageTag = language->abbreviation;
    _language = std::move(language);
}

void User::setLanguageByAbbreviation(const QString& abbreviation) {
    const auto language = Language::forAbbreviation(abbreviation);
    // The lookup may answer with a language other than the one asked for. Such a substitute is
    // taken only while there is no language to keep.
    if (language && (language->abbreviation == abbreviation || !_language))
        setLanguage(language);
}

void User::setLanguageById(int id) {
    if (const auto language = Language::getLanguageByID(id))
        setLanguage(language);
}

} // namespace lm
