#pragma once

#include "platform/core/value.h"
#include "platform/engine/math.h"

#include <optional>

namespace lm::animator {

/// The stored form of one 3D label. Stored as "LabelData"; lists of them travel as object vectors inside the label dump
/// of a lesson payload or a project.
///
/// Older files name the opened flag "defaultvisible": it is accepted when read, and never written.
class LabelData : public Object {
public:
    /// Copies every member of `source` that names a field here.
    static Ref<LabelData> from(const Value& source);

    const PropertyTable& properties() const override;

    QString id = "";
    QString base_uid = "";
    QString text;
    /// In scene units. NaN, or a size that is not above 0, is none: the label takes the size that its view gives it.
    /// Stored, none is 0.
    double size = NaN;
    /// In the base object's space.
    engine::Vector3 origin;
    std::optional<engine::Vector3> surfaceNormal;
    /// The text's offset from the anchor.
    engine::Vector3 position;
    Rgb color = 0;
    /// Always written as 0.
    Rgb bgcolor = 0;
    /// "GEOSTATIC" or "HOVER".
    QString type;
    bool defaultOpened = false;
    bool ismovable = false;
};

/// A point as a stored record has it: an anonymous object with "x", "y" and "z". Missing members read as 0.
Value pointValue(const engine::Vector3& point);
engine::Vector3 pointFrom(const Value& value);

} // namespace lm::animator
