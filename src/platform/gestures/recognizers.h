#pragma once

/// The gestures themselves. Their settings are public fields; what they measured stays readable until the next attempt.

#include "platform/gestures/gesture.h"

namespace lm::gestures {

/// One or more short touches that do not move.
class TapGesture : public Gesture {
public:
    using Gesture::Gesture;

    std::size_t numTouchesRequired = 1;
    int numTapsRequired = 1;
    Millis maxTapDuration = 1500ms;
    /// The longest pause between two taps, and how far each may land from the one before.
    Millis maxTapDelay = 400ms;
    double maxTapDistance = 2 * DEFAULT_SLOP;

protected:
    void onTouchBegin(const Touch& touch) override;
    void onTouchMove(const Touch& touch) override;
    void onTouchEnd(const Touch& touch) override;
    void onReset() override;

private:
    int _taps = 0;
    bool _hadAllTouches = false;
    QPointF _lastTap;
};

/// Begins when touches have rested long enough, and lasts until one is lifted.
class LongPressGesture : public Gesture {
public:
    using Gesture::Gesture;

    std::size_t numTouchesRequired = 1;
    Millis minPressDuration = 500ms;

protected:
    void onTouchBegin(const Touch& touch) override;
    void onTouchMove(const Touch& touch) override;
    void onTouchEnd(const Touch& touch) override;
};

enum class Axis { Any, Horizontal, Vertical };

/// A drag. It begins with the step in which the middle of its touches has moved farther than the slop.
class PanGesture : public Gesture {
public:
    using Gesture::Gesture;

    std::size_t minNumTouchesRequired = 1;
    std::size_t maxNumTouchesRequired = std::numeric_limits<std::size_t>::max();
    /// The way in which the drag must set off.
    Axis direction = Axis::Any;

    /// How far the middle of the touches moved in the last step. A touch that joins or leaves moves nothing.
    double offsetX() const { return _offset.x(); }
    double offsetY() const { return _offset.y(); }

protected:
    void onTouchBegin(const Touch& touch) override;
    void onTouchMove(const Touch& touch) override;
    void onTouchEnd(const Touch& touch) override;
    void onReset() override { _travel = {}; }

private:
    QPointF _offset;
    QPointF _travel;
};

/// A quick stroke: far enough within a short time of setting off, or let go at speed.
class SwipeGesture : public Gesture {
public:
    using Gesture::Gesture;

    std::size_t numTouchesRequired = 1;
    Axis direction = Axis::Any;
    double minOffset = 120;
    Millis maxDuration = 200ms;

    /// The whole stroke.
    double offsetX() const { return _offset.x(); }
    double offsetY() const { return _offset.y(); }

protected:
    void onTouchBegin(const Touch& touch) override;
    void onTouchMove(const Touch& touch) override;
    void onTouchEnd(const Touch& touch) override;
    void onReset() override { _setOffAt.reset(); }

private:
    QPointF _offset;
    std::optional<Millis> _setOffAt;
};

/// A pinch with two touches. It begins when their distance has changed by more than the slop.
class ZoomGesture : public Gesture {
public:
    using Gesture::Gesture;

    /// Gives both axes the change of the distance; otherwise each axis is measured on its own.
    bool lockAspectRatio = true;

    /// The factors of the last step: above 1 when the touches moved apart. Always finite.
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }

protected:
    void onTouchBegin(const Touch& touch) override;
    void onTouchMove(const Touch& touch) override;
    void onTouchEnd(const Touch& touch) override;

private:
    QPointF span() const { return touches()[1].location - touches()[0].location; }

    QPointF _span;
    double _startDistance = 0;
    double _scaleX = 1;
    double _scaleY = 1;
};

} // namespace lm::gestures
