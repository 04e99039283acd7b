/*
 * Reads parts of the service's user data into plain records. Permissions are changed in place,
 * while the institution and the legal record are built anew.
 */
#include "model/records/user_parts.h"

namespace lm {

void UserPermissions::parse(const Value& object) {
    // A new permission needs a line here besides its field, or the service's answer for it is
    // ignored.
    static constexpr std::pair<const char*, bool UserPermissions::*> Flags[] = {
        {"canEditName", &UserPermissions::canEditName},
        {"canEditUsername", &UserPermissions::canEditUsername},
        {"canEditBirthdate", &UserPermissions::canEditBirthdate},
        {"canEditEmail", &UserPermissions::canEditEmail},
        {"canAccessLumetrasConnect", &UserPermissions::canAccessLumetrasConnect},
    };
    // An absent member keeps the flag's present value: {"canEditName": false} on a new record
    // withholds the name alone.
    for (const auto& [name, flag] : Flags)
        if (object.contains(name))
            this->*flag = object[name].toBool();
}

Institution Institution::fromJson(const Value& object) {
    const auto text = [&](const char* key) { return object[key].toBool() ? object[key].toString() : ""; };
    return {object["id"].toInt(), text("company_name"), text("trading_name")};
}

Legal Legal::fromJson(const Value& object) {
    const Value privacy = object["privacy_policy"];
    const Value terms = object["tou_platform"];
    // The ids hold the documents' version numbers. The two "actualized" flags are not read here
    // and start as false.
    return {.idPrivacyPolicy = privacy["versionNumber"].toInt(),
            .idTermsOfUse = terms["versionNumber"].toInt(),
            .hasAcceptedTOU = terms["hasAcceptedPlatformTOU"].toBool(),
            .hasAcceptedPrivacyPolicy = privacy["hasAcceptedPrivacyPolicy"].toBool()};
}

} // namespace lm
