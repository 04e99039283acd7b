#pragma once

#include "platform/core/global.h"
#include "platform/core/value.h"

namespace lm {

struct UserRole {
    QString name;
};

/// What the user may do; everything until the service says otherwise.
struct UserPermissions {
    /// Takes the members that are named like a flag, and ignores the others.
    void parse(const Value& object);

    bool canEditName = true;
    bool canEditUsername = true;
    bool canEditBirthdate = true;
    bool canEditEmail = true;
    bool canAccessLumetrasConnect = true;
};

struct Institution {
    static Institution fromJson(const Value& object);

    int id = 0;
    QString name = "";
    QString tradingName = "";
};

/// The user's acceptance of the terms of use and the privacy policy.
struct Legal {
    static Legal fromJson(const Value& object);

    /// The document has changed since it was accepted.
    bool isPrivacyPolicyActualized = false;
    bool isTermsOfUseActualized = false;
    int idPrivacyPolicy = 0;
    int idTermsOfUse = 0;
    bool hasAcceptedTOU = false;
    bool hasAcceptedPrivacyPolicy = false;
};

struct Organization {
    /// The trading name of the organization that the user belongs to.
    static QString NAME() { return _name; }
    static void setName(const QString& name) { _name = name; }

private:
    static inline Global<QString> _name{[] { return QString(""); }};
};

} // namespace lm
