#pragma once

#include "platform/core/object.h"

namespace lm {

/// The whole number that the digits at the start of a version text spell; 0 when there are none.
double leadingDigits(QStringView text);

/// The version of one component, written "id:major.minor.patch-release". Stored as "VersionData".
class VersionData : public Object {
public:
    explicit VersionData(QString id = "", int major = 0, int minor = -1, int patch = -1, QString release = "");

    /// Replaces all five fields.
    VersionData& parse(const QString& text);

    /// Compares down to the major (level 0), minor (1) or patch number (2), or the release too (3). Answers 0 when they
    /// agree; ±1, ±2 or ±3 by the number that differs, positive when this one is greater; and 9 for releases that
    /// differ. A number that either side lacks ends the comparison.
    int compare(const VersionData& other, int level = 0) const;

    /// Without the id.
    QString version() const;
    QString toString() const;

    const PropertyTable& properties() const override;

    QString id;
    int major;
    /// -1 when absent, as is `patch`.
    int minor;
    int patch;
    QString release;
};

} // namespace lm
