/*
 * Reads, compares and prints versions of the form "id:major.minor.patch-release". A negative
 * number marks a part that is not given: `parse` writes -1 for it, `compare` stops there and
 * `version` leaves it out.
 */
#include "model/records/version_data.h"

#include "platform/core/property_table.h"

#include <QStringList>

namespace lm {

// Cuts at the first character other than 0 to 9: "12b3" gives 12.
double leadingDigits(QStringView text) {
    const auto end = std::ranges::find_if(text, [](QChar c) { return c < u'0' || c > u'9'; });
    return parseNumber(QStringView(text.begin(), end));
}

VersionData::VersionData(QString id, int major, int minor, int patch, QString release)
    : id(std::move(id)), major(major), minor(minor), patch(patch), release(std::move(release)) {}

// "app: 1.5-beta" gives the id "app", the numbers 1, 5 and -1, and the release "beta".
VersionData& VersionData::parse(const QString& text) {
    QString rest = text.simplified().remove(' ');
    const qsizetype colon = rest.indexOf(':');
    id = colon < 0 ? "" : rest.first(colon);
    // Without a colon the index is -1, so this removes nothing.
    rest.remove(0, colon + 1);

    const qsizetype hyphen = rest.indexOf('-');
    // Only the first hyphen separates: "1.2.3-rc-1" has the release "rc-1".
    release = hyphen < 0 ? "" : rest.sliced(hyphen + 1);

    const QStringList numbers = rest.section('-', 0, 0).split('.');
    const auto numberAt = [&](int i) { return i < numbers.size() ? toInt(leadingDigits(numbers[i])) : -1; };
    major = numberAt(0);
    minor = numberAt(1);
    patch = numberAt(2);
    return *this;
}

int VersionData::compare(const VersionData& other, int level) const {
    if (major != other.major)
        return major > other.major ? 1 : -1;
    if (level < 1 || minor < 0 || other.minor < 0)
        return 0;
    if (minor != other.minor)
        return minor > other.minor ? 2 : -2;
    if (level < 2 || patch < 0 || other.patch < 0)
        return 0;
    if (patch != other.patch)
        return patch > other.patch ? 3 : -3;
    // Releases have no order: 9 says only that they differ, and swapping the two sides gives 9
    // again.
    return level < 3 || release == other.release ? 0 : 9;
}

QString VersionData::version() const {
    QString text = QString::number(major);
    if (minor >= 0)
        text += '.' + QString::number(minor);
    // A patch without a minor number is left out, as it would be read back as the minor.
    if (minor >= 0 && patch >= 0)
        text += '.' + QString::number(patch);
    return release.isEmpty() ? text : text + '-' + release;
}

QString VersionData::toString() const {
    return id.isEmpty() ? version() : id + ':' + version();
}

const PropertyTable& VersionData::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("id", &VersionData::id),
                                         property("major", &VersionData::major),
                                         property("minor", &VersionData::minor),
                                         property("patch", &VersionData::patch),
                                         property("release", &VersionData::release),
                                     }};
    return table;
}

} // namespace lm
