#pragma once

#include "model/events/shell_events.h"
#include "model/records/user_parts.h"
#include "platform/core/event_dispatcher.h"

#include <optional>

namespace lm {

/// The person using the program. The login commands fill it; nothing of it is written to disk but the language.
/// It raises `LanguageEvent::LANGUAGE_CHANGED` and the two events below.
class User final : public EventDispatcher {
public:
    /// A profile was read: the menu bar shows the new name.
    static constexpr EventType<> PROFILE_CHANGED{"profile_changed"};
    static constexpr EventType<> PERMISSIONS_CHANGED{"permissions_changed"};

    static User& getInstance(bool dummy = false);
    /// Fills the one instance with a sample profile.
    static User& getDummy();

    /// From the profile of the current API's login answer.
    static User& setUserProfile(const Value& profile);
    /// From a user object of the legacy service, or of a profile update. Roles, hash and token stay.
    static User& setUser(const Value& data);
    static void setInstitutionData(const Value& data);
    /// Call it after the profile: a profile with another user's id clears the legal record.
    static void setLegalInfos(const Value& legal);
    /// Grants everything that the object does not withhold.
    static void setPermissions(const Value& permissions);

    int id() const { return _id; }
    const QString& firstName() const { return _firstName; }
    const QString& middleName() const { return _middleName; }
    const QString& lastName() const { return _lastName; }
    const QString& nickName() const { return _nickName; }
    const QString& userName() const { return _userName; }
    const QString& matriculation() const { return _matriculation; }
    const QString& email() const { return _email; }
    void setEmail(const QString& email) { _email = email; }
    bool registered() const { return _registered; }
    QString fullName() const;
    /// The first of the full name, the user name and the matriculation that is not blank.
    QString displayName() const;

    /// The user's segment in the addresses of the web API.
    const QString& hash() const { return _hash; }
    QString apiToken() const;
    /// The session of the legacy service; `isLoggedIn` speaks of that alone.
    const QString& sessionId() const { return _sessionId; }
    bool isLoggedIn() const { return !_sessionId.isEmpty(); }
    void deleteSessionID() { _sessionId = {}; }

    QString avatar() const;
    QString defaultAvatar() const;

    const std::vector<UserRole>& roles() const { return _roles; }
    QString roleName() const;
    bool isBrannixUser() const;
    /// Empty until a profile has been read.
    const std::optional<UserPermissions>& permissions() const { return _permissions; }

    const Institution& institution() const { return _institution; }
    const QString& institutionName() const { return _institution.name; }
    const QString& institutionTradingName() const { return _institution.tradingName; }

    /// Writable, for when the user accepts a document.
    std::optional<Legal>& legal() { return _legal; }
    /// Whether both legal documents were accepted.
    bool isValidUser() const { return _legal && _legal->hasAcceptedTOU && _legal->hasAcceptedPrivacyPolicy; }

    /// Keeps digests of the typed login for `identify`; an empty text clears its digest.
    void storeLoginInfos(const QString& login, const QString& password);
    bool hasLoginInfos() const { return !_loginDigest.isEmpty() && !_passwordDigest.isEmpty(); }
    bool identify(const QString& login, const QString& password) const;
    /// The digest, never the password itself.
    const QString& password() const { return _passwordDigest; }
    void setPassword(const QString& digest) { _passwordDigest = digest; }

    /// Null until the start-up has chosen one.
    const Ref<Language>& language() const { return _language; }
    int languageId() const { return _languageId; }
    /// Remembers and activates the language, and tells the service when the user is logged in.
    void setLanguage(Ref<Language> language);
    /// An unknown tag changes nothing, unless the user has no language yet: then it is the system's, or English.
    void setLanguageByAbbreviation(const QString& abbreviation);
    /// An unknown id changes nothing.
    void setLanguageById(int id);

private:
    void setId(int id);
    void readPerson(const Value& data);
    void keepLanguage(Ref<Language> language);

    int _id = 0;
    QString _firstName, _middleName, _lastName, _nickName, _userName, _matriculation, _email;
    bool _registered = false;
    QString _hash, _sessionId, _loginDigest, _passwordDigest;
    std::vector<UserRole> _roles;
    std::optional<UserPermissions> _permissions;
    Institution _institution;
    std::optional<Legal> _legal;
    Ref<Language> _language;
    int _languageId = 1;
};

} // namespace lm
