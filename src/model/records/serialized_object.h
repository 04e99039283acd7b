#pragma once

#include "platform/core/object.h"

#include <QStringList>

namespace lm {

/// A module's saved state inside a project or recording. Stored as "SerializedObject".
class SerializedObject : public Object {
public:
    /// The version with three digits for each of its first three parts: "1.5.892" gives 1005892.
    std::int64_t numVersion() const;
    /// The index of the last of the ascending `versions` that this state's has reached. The last index also stands for
    /// a version below all of them; -1 for an empty list.
    int matchVersion(const QStringList& versions) const;

    const PropertyTable& properties() const override;

    /// The module's version, or for a recording the id of its encoder.
    QString version;
    QString moduleName;
    /// False while the module is still filling `data`; saving waits for it.
    bool isReadyForSaving = true;
    /// Set, with `isReadyForSaving`, when the module could not finish `data`: saving gives up. Not stored.
    bool hasFailed = false;
    QByteArray data = "";
};

} // namespace lm
