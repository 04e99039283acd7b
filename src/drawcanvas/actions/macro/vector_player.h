#pragma once

#include "drawcanvas/actions/macro/vector_player_base.h"

namespace lm::drawcanvas {

/// The vector player, the one in use for recordings and vector strokes. As the main timeline of a recording it plays
/// on frame events and ticks the timelines of the strokes it has reached; as the timeline of one stroke it plays the
/// stroke's segments when ticked.
class TimedMacroTimelineStrategy3 final : public TimedMacroTimelineStrategy2 {
public:
    void reset() override;
    unsigned state() const { return _state; }
    /// A main timeline seeks; a stroke's draws itself up to that time.
    void setPosition(Millis position) override;
    std::size_t tickListSize() const { return _drawStrategies.size(); }

    /// Plays what is due and ticks the strokes reached; a stroke's timeline is ticked by the main one.
    void onTick() override;

protected:
    void onDispose() override;
    void beginTicking() override;

private:
    void seekTo(Millis target);
    void drawTo(Millis target);

    /// After a seek: the stamp that the seek already played, which the next tick must not play again.
    std::optional<int> _playedBySeek;
    std::vector<Weak<TimedMacroTimelineStrategy3>> _drawStrategies;
};

} // namespace lm::drawcanvas
