#pragma once

#include <QMap>
#include <QString>

namespace lm::service {

/// Thrown for a request that the service will not carry out. Its texts are keys of "messages.json".
struct Refusal {
    enum Status {
        BadRequest = 400,
        NotSignedIn = 401,
        NotFound = 404,
        TooSlow = 408,
        Conflict = 409,
        LengthRequired = 411,
        TooLarge = 413,
        Invalid = 422,
        TooMany = 429,
        Failed = 500,
        Busy = 503,
        NoRoom = 507
    };

    Status status;
    QString message;
    QMap<QString, QString> fields; ///< What is wrong with each field of a form.

    /// Also for what exists but is someone else's, so that the answer does not tell the two apart.
    static Refusal notFound() { return {NotFound, "not_found"}; }
    static void ifAny(const QMap<QString, QString>& fields) {
        if (!fields.isEmpty())
            throw Refusal{Invalid, "invalid_form", fields};
    }
};

} // namespace lm::service
