#pragma once

#include "platform/display/input/touch_event.h"

namespace lm::display {

class Stage;

/// Keeps the GPU stage's touches and raises their events. Positions are the stage's.
class TouchRouter {
public:
    static constexpr int MouseId = 0;

    explicit TouchRouter(Stage& stage) : _stage(stage) {}

    void begin(int id, QPointF position, Modifiers modifiers = {});
    /// For the mouse with its button up, a hover.
    void move(int id, QPointF position, Modifiers modifiers = {});
    void end(int id, QPointF position, Modifiers modifiers = {}, bool isCancelled = false);
    /// The mouse left the window.
    void leave();

    /// The cursor that the object under the mouse, or held by it, asks for; empty for none.
    QString cursor() const;

private:
    struct Tap {
        QPointF position;
        Millis time;
        int count;
    };

    Touch* find(int id);
    bool isDown(int id);
    int countTap(QPointF position);
    /// Hover and begin: the touch takes whatever is under it as its target.
    void aim(Touch touch, Modifiers modifiers);
    void raise(const Touch& touch, Modifiers modifiers);
    TouchEvent eventFor(const Touch& changed, Modifiers modifiers) const;

    Stage& _stage;
    std::vector<Touch> _touches;
    std::vector<Tap> _recentTaps;
};

} // namespace lm::display
