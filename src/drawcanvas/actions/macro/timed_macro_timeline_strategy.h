#pragma once

#include "drawcanvas/actions/macro/self_ticking_timeline.h"

namespace lm::drawcanvas {

class DrawMacro;

/// The player of the stamped strokes of the bitmap canvas: it ticks itself, seeks forward by replaying and backward by
/// undoing, and can play everything left at once (`goToEnd`). It has no owner.
class TimedMacroTimelineStrategy final : public SelfTickingTimeline<DrawMacro> {
public:
    TimedMacroTimelineStrategy() : SelfTickingTimeline(0) {}

    void goToEnd();
    bool isBound() const { return _executed.has_value(); }
    void setPosition(Millis position);
    int index() const { return _actualIndex; }

private:
    void seekForward(Millis target);
    void seekBackward(Millis target);
};

} // namespace lm::drawcanvas
