#pragma once

#include <QString>

namespace lm::animator {

/// The keys of a scene object's extra map that the animation engine owns. They travel into scene files as user
/// attributes, so they are stored names.
struct AnimableExtraProperties {
    /// The id of the object's animable in the animation record.
    static inline const QString UID = "uid";
    /// The display name given when the object was made animable; label and search texts fall back to it.
    static inline const QString NAME = "name";
    /// Absent or true records the object; false leaves it out.
    static inline const QString ANIMABLE = "animable";
    static inline const QString LAYER = "layer";
    static inline const QString GROUPS = "groups";
    /// The key of the object's display name among the lesson's own words.
    static inline const QString WORDKEY = "wordkey";
    /// The colour of labels on the object; absent means the material's.
    static inline const QString BASE_COLOR = "basecolor";
    /// JSON text of the object's label records.
    static inline const QString LABELS = "labels";
    /// The id of the module code that records further properties of the object.
    static inline const QString CONTROLLERS = "controllers";
};

} // namespace lm::animator
