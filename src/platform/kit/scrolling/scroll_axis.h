#pragma once

#include "platform/core/clock.h"

#include <deque>

namespace lm::kit {

/// The motion of a scrolled content in one direction: following a finger, coasting after a throw, springing back from
/// beyond an end, and gliding to a position. Pure arithmetic; `Scroller` feeds it input and time.
class ScrollAxis {
public:
    double position() const { return _position; }
    double maximum() const { return _maximum; }
    bool isDragged() const { return _motion == Motion::Dragged; }
    /// Whether `advance` would move it.
    bool isAnimating() const { return _motion != Motion::Still && _motion != Motion::Dragged; }
    /// Whether it coasts so fast that a press is meant to stop it, and is no tap.
    bool isRushing() const;
    /// Where a glide will end; otherwise the position.
    double destination() const { return _motion == Motion::Gliding ? clamped(_to) : _position; }

    /// A content at rest is brought back within the new range.
    void setMaximum(double maximum);
    void setIsElastic(bool isElastic) { _isElastic = isElastic; }

    /// Each of these ends the motion before it, and keeps within the range.
    void jumpTo(double position);
    void glideTo(double position, double seconds);
    /// Changes where a glide will end without disturbing its pace.
    void retarget(double position) { _to = position; }
    /// Keeps the content in place under the eye when what lies before it has grown.
    void shift(double distance);

    void beginDrag(double pointer, Millis time);
    void drag(double pointer, Millis time);
    void endDrag(Millis time);

    void advance(double seconds);

private:
    enum class Motion { Still, Dragged, Coasting, Gliding };
    struct Sample {
        double pointer;
        Millis time;
    };

    double clamped(double position) const;
    void coast(double seconds);
    void glide(double seconds);
    void settle();

    Motion _motion = Motion::Still;
    double _position = 0;
    double _maximum = 0;
    bool _isElastic = true;
    /// The position minus the pointer's travel, during a drag.
    double _dragOrigin = 0;
    std::deque<Sample> _samples;
    double _velocity = 0;
    double _from = 0;
    double _to = 0;
    double _elapsed = 0;
    double _duration = 0;
};

} // namespace lm::kit
