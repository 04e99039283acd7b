/*
 * Keeps one running move with its handlers, and lets go of all of them when it arrives or is
 * stopped.
 */
#include "foundation/tween/glide.h"

namespace lm {

void Glide::to(double x, double y, double seconds, Callback<> onComplete, const QString& transition,
               Callback<> onUpdate) {
    stop();
    _seconds = seconds;
    _transition = transition;
    _onComplete = std::move(onComplete);
    _onUpdate = std::move(onUpdate);
    _move = TweenUtil::moveTo(_target, x, y, seconds, {_target, [this] { arrive(); }}, 0ms, transition,
                              _onUpdate ? TweenHandler{_target, [this] { _onUpdate(); }} : nullptr);
}

void Glide::arrive() {
    // A finished move keeps nothing alive: neither itself nor what the handlers hold.
    const auto arrived = std::exchange(_onComplete, nullptr);
    _onUpdate = nullptr;
    _move = nullptr;
    // Called last, so a move that the handler starts is not cleared here.
    arrived();
}

bool Glide::redirect(double x, double y) {
    if (!isRunning())
        return false;
    // The handlers are moved into the arguments before `to` calls `stop`, which would otherwise
    // clear them.
    to(x, y, _seconds, std::move(_onComplete), QString(_transition), std::move(_onUpdate));
    return true;
}

void Glide::stop() {
    if (const auto running = std::exchange(_move, nullptr))
        running->destroy();
    _onComplete = nullptr;
    _onUpdate = nullptr;
}

} // namespace lm
