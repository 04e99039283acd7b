/*
 * Runs a 0 to 1 slider and turns its CHANGE into SCRUB, unless setQuietly has raised the quiet
 * flag around setValue.
 */
#include "player/bar/time_tracker.h"

#include "services/lang/word.h"

namespace lm::player {

TimeTracker::TimeTracker() {
    setSpeech(Word::POSITION());
    setMinimum(0);
    setMaximum(1);
    on(CHANGE, this, [this] {
        if (!_isQuiet)
            dispatch(SCRUB, value());
    });
}

void TimeTracker::setQuietly(double value) {
    _isQuiet = true;
    setValue(value);
    _isQuiet = false;
}

} // namespace lm::player
