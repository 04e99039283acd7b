#pragma once

#include "drawcanvas/actions/macro/self_ticking_timeline.h"

namespace lm::drawcanvas {

class DrawMacro;

/// The player of one bitmap stroke's stamped segments, the bitmap canvas's own and the only one that stroke accepts: it
/// ticks itself, seeks forward by replaying and backward by undoing, and can play everything left at once (`goToEnd`).
/// It has no owner.
class TimedMacroTimelineStrategy final : public SelfTickingTimeline<DrawMacro> {
public:
    TimedMacroTimelineStrategy() : SelfTickingTimeline(0) {}

    void goToEnd();
    bool isBound() const { return _executed.has_value(); }
    void setPosition(Millis position);

private:
    void seekForward(Millis target);
    void seekBackward(Millis target);
};

} // namespace lm::drawcanvas
