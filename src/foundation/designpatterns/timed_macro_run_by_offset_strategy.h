#pragma once

#include "foundation/designpatterns/timed_macro.h"

#include <deque>

namespace lm {

/// Waits before each command for the time that separated it from the previous one. Commands less than 30 ms apart start
/// together. The end is reported whenever a command completes and none is left to start.
class TimedMacroRunByOffsetStrategy final : public ITimedMacroRunStrategy {
public:
    /// Abandons a run that is still under way.
    void start(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) override;
    void pause() override;
    void resume() override;
    void stop() override;

private:
    enum class State { Stopped, Executing, Paused };

    void onDispose() override;
    void wait(Millis duration);
    void startDueCommands();
    void startNextCommand();

    std::deque<MacroTimeStamp> _pending;
    Callback<> _onEnd;
    Ref<ICommand> _current;
    Timer _wait;
    Millis _waitEnd{};
    Millis _waitLeftAtPause{};
    State _state = State::Stopped;
    /// Tells this run from earlier ones, whose commands may still call back.
    unsigned _run = 0;
};

} // namespace lm
