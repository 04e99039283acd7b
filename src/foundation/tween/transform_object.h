#pragma once

#include "foundation/tween/easing.h"
#include "platform/core/object.h"

namespace lm {

/// The easing of a frame tween, chosen by family and ease name (see `Easing`). Tweens share it by reference, so a
/// change reaches the transitions that are already running.
class TransformObject {
public:
    static constexpr int DEFAULT_TOTALFRAMES = 30;

    /// A frame count of -1 means the default.
    TransformObject(const QString& type, const QString& ease, int frames = DEFAULT_TOTALFRAMES);

    /// The presets, all "easeInOut". Every call makes a new object.
    static Ref<TransformObject> Back() { return preset("Back"); }
    static Ref<TransformObject> Bounce() { return preset("Bounce"); }
    static Ref<TransformObject> Elastic() { return preset("Elastic"); }
    static Ref<TransformObject> Linear() { return preset("Linear"); }
    static Ref<TransformObject> Quad() { return preset("Quad"); }
    static Ref<TransformObject> SINE() { return preset("Sine"); }

    const QString& type() const { return _type; }
    const QString& ease() const { return _ease; }
    TransformObject& setEasing(const QString& ease = "easeInOut");
    void changeProperties(const QString& type, const QString& ease, int frames = DEFAULT_TOTALFRAMES);

    /// The value on frame `time` of `frames`. With fewer frames than 1 it is the end value.
    double transform(double time, double start, double change, double frames) const;

    Ref<TransformObject> clone() const { return make<TransformObject>(*this); }
    QString toString() const { return "TransformObject type of " + _type; }

    /// For the caller's use; a tween counts its own frames.
    int totalFrames;

private:
    static Ref<TransformObject> preset(const QString& type) { return make<TransformObject>(type, "easeInOut"); }

    QString _type;
    QString _ease;
    Easing _easing;
};

} // namespace lm
