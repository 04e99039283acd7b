#pragma once

#include "foundation/tween/tween_util.h"

namespace lm {

/// One object's move to a place, which can be sent on to another place while it runs and still ends with its own
/// completion: a strip that is sliding when the window changes size goes on to where the new size puts it.
///
///     _glide.to(0, shownY(), 0.3, {this, &Bar::opened});
///     ...
///     if (!_glide.redirect(0, shownY()))    // on a resize
///         setY(shownY());
///
/// Starting a move drops the one under way, completion and all. The moving object holds its glide and stops it when it
/// is disposed; the move ends silently anyway once its target is gone.
class Glide {
public:
    explicit Glide(Object* target) : _target(target) {}
    Glide(const Glide&) = delete;
    Glide& operator=(const Glide&) = delete;

    /// Moves the target to (x, y) in that many seconds of the animation clock; `onUpdate` runs after each step.
    void to(double x, double y, double seconds, Callback<> onComplete = {},
            const QString& transition = TweenUtil::DefaultTransition, Callback<> onUpdate = {});
    bool isRunning() const { return _move && !_move->isComplete(); }
    /// Starts the move under way again from where the target stands, towards (x, y), in the move's own time and with
    /// its own handlers. Answers false, and does nothing, when no move runs.
    bool redirect(double x, double y);
    /// Ends the move where the target stands, without its completion.
    void stop();

private:
    void arrive();

    Object* _target;
    Ref<TweenObject> _move;
    double _seconds = 0;
    QString _transition;
    Callback<> _onComplete, _onUpdate;
};

} // namespace lm
