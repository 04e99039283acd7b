#pragma once

#include "platform/core/object.h"

namespace lm {

class User;

/// Someone who made or changed a file. Stored as "Author".
class Author : public Object {
public:
    /// Takes the user's id, names, matriculation and e-mail, and the organization's name.
    Author& parse(const User& user);
    /// Without `useDate`.
    Ref<Author> clone() const;

    QString fullName() const;
    const QString& institute() const { return _institute; }
    /// An empty text stands for the organization's name.
    void setInstitute(const QString& institute);

    const PropertyTable& properties() const override;

    int id = 0;
    QString firstName;
    QString middleName;
    QString lastName;
    QString email;
    QString matriculation;
    QDateTime useDate;

private:
    QString _institute;
};

} // namespace lm
