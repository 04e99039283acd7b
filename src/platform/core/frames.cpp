/*
 * Turns a repeating timer into frames, each raising three events in a fixed order, with every
 * listener guarded separately.
 */
#include "platform/core/frames.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"

namespace lm {

Frames::Frames() {
    restart();
}

void Frames::setRate(double rate) {
    // The negated test also rejects NaN. Setting the current rate again leaves the running beat
    // undisturbed.
    if (!(rate > 0) || rate == _rate)
        return;
    _rate = rate;
    restart();
}

void Frames::deliver(const Listener& listener, Event& event) {
    guarded([&] { listener(event); });
}

void Frames::restart() {
    _beat.cancel();
    _beat = every(Millis(1000 / _rate), &Frames::runFrame);
}

void Frames::runFrame() {
    ++_count;
    dispatch(ENTER_FRAME);
    dispatch(EXIT_FRAME);
    dispatch(RENDER);
}

Frames& frames() {
    return singleton<Frames>();
}

} // namespace lm
