/*
 * Computes a tween's value on a frame as the start plus the eased share of the change.
 */
#include "foundation/tween/transform_object.h"

namespace lm {

TransformObject::TransformObject(const QString& type, const QString& ease, int frames)
    : totalFrames(frames == -1 ? DEFAULT_TOTALFRAMES : frames), _type(type), _ease(ease), _easing(type, ease) {}

TransformObject& TransformObject::setEasing(const QString& ease) {
    _ease = ease;
    _easing = Easing(_type, ease);
    return *this;
}

void TransformObject::changeProperties(const QString& type, const QString& ease, int frames) {
    *this = TransformObject(type, ease, frames);
}

// With quad "easeInOut", frame 15 of 30 gives progress 0.5, so start 10 and change 20 answer 20.
double TransformObject::transform(double time, double start, double change, double frames) const {
    return start + change * _easing(frames < 1 ? 1 : time / frames);
}

} // namespace lm
