#pragma once

#include "platform/core/value.h"

namespace lm {

/// A login as it was given, and the steps that both generations of the service share once it is accepted.
struct Login {
    QString name;
    QString password;
    /// `password` already is the digest; such a login is not remembered.
    bool isPasswordEncrypted;

    QString digest() const;
    /// Keeps the digests for the inactivity check and, with auto-login on, the login itself.
    void remember() const;
    /// From the answer's institution, which may be missing.
    static void setOrganization(const Value& institution);
    /// The call of the success handler, which waits until the command is gone.
    static Callback<> conclude(const Callback<>& success);
};

} // namespace lm
