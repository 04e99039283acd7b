/*
 * Turns a logged-in `User` into the `Author` that files carry, and maps that author to and from
 * stored records. The property table is the hub: `clone()` copies through it, and `institute` is
 * written there by its setter, so the rule for an empty institute holds on those paths too.
 */
#include "model/records/author.h"

#include "model/records/user.h"
#include "platform/core/property_table.h"

namespace lm {

Author& Author::parse(const User& user) {
    id = user.id();
    firstName = user.firstName();
    middleName = user.middleName();
    lastName = user.lastName();
    matriculation = user.matriculation();
    email = user.email();
    // The user's own institution is not read here. `LMFile::setLoggedUserAsAuthor()` sets it after
    // this call, and the other order would lose it.
    _institute = Organization::NAME();
    return *this;
}

Ref<Author> Author::clone() const {
    auto copy = make<Author>();
    // A member missing from the table would be missing from the copy.
    for (const auto& member : Author::properties())
        member.set(*copy, member.get(*this));
    copy->useDate = {};
    return copy;
}

QString Author::fullName() const {
    QStringList names{firstName, middleName, lastName};
    // Without this, "A", "" and "B" would join to "A  B" with two spaces.
    names.removeAll(QString());
    return names.join(' ');
}

void Author::setInstitute(const QString& institute) {
    _institute = institute.isEmpty() ? Organization::NAME() : institute;
}

const PropertyTable& Author::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("id", &Author::id),
                                         property("firstName", &Author::firstName),
                                         property("middleName", &Author::middleName),
                                         property("lastName", &Author::lastName),
                                         property("email", &Author::email),
                                         property("matriculation", &Author::matriculation),
                                         property("institute", &Author::institute, &Author::setInstitute),
                                         property("useDate", &Author::useDate),
                                     }};
    return table;
}

} // namespace lm
