#pragma once

/// The camera's drag and pinch. Neither prevents the other, so two fingers zoom and translate in the same steps.

#include "platform/gestures/recognizers.h"

namespace lm {

/// Gives way only to another pan, or to a gesture that blocks others.
class StagePanGesture : public gestures::PanGesture {
public:
    using PanGesture::PanGesture;

    /// An older name of `blockOtherGestures`.
    bool preventPropagation() const { return blockOtherGestures(); }
    void setPreventPropagation(bool prevents) {
        qDebug("DEPRECATED: StagePanGesture.preventPropagation: use blockOtherGestures instead.");
        setBlockOtherGestures(prevents);
    }

    bool canBePreventedBy(const Gesture& other) const override {
        return other.blockOtherGestures() || dynamic_cast<const PanGesture*>(&other);
    }
};

/// Gives way only to another zoom.
class StageZoomGesture : public gestures::ZoomGesture {
public:
    using ZoomGesture::ZoomGesture;

    bool canBePreventedBy(const Gesture& other) const override { return dynamic_cast<const ZoomGesture*>(&other); }
};

} // namespace lm
