#pragma once

#include "foundation/designpatterns/macro.h"

namespace lm {

/// Whole milliseconds of the program's clock: the stamps are taken on it, and the players that replay them run on it.
Millis macroClock();

/// When a command was added to a timed macro, in whole milliseconds.
struct MacroTimeStamp {
    /// Since the recording started.
    Millis startTime{};
    /// Since the previous command.
    Millis offset{};
    Ref<ICommand> command;
};

/// Times the replay of a timed macro.
class ITimedMacroRunStrategy : public Object {
public:
    virtual void start(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    /// The end is not reported.
    virtual void stop() = 0;
};

/// A macro that notes when each command was added, and replays them with the same spacing on `run`.
/// A removed command keeps its stamp and is still replayed; a disposed one is passed over.
class TimedMacro : public Macro {
public:
    TimedMacro();

    void startRecording();
    /// The first one fixes `totalTime`.
    void stopRecording();

    /// Stamps the command whether or not a recording is under way.
    void add(const Ref<ICommand>& command) override;
    void run(Callback<> callback = {}) override;
    virtual void pauseExecution();
    virtual void resumeExecution();
    virtual void stopExecution();

    const Ref<ITimedMacroRunStrategy>& runStrategy() const { return _runStrategy; }
    /// Disposes the strategy in place.
    virtual void setRunStrategy(Ref<ITimedMacroRunStrategy> strategy);

    /// Writable, so that a stored recording can put its own times back.
    std::vector<MacroTimeStamp>& timeStamps() { return _timeStamps; }
    const std::vector<MacroTimeStamp>& timeStamps() const { return _timeStamps; }

    bool isRunnable() const override { return true; }
    bool isPaused() const { return _isPaused; }
    bool isStopped() const { return !_isPaused && !isRunning(); }
    bool isRecording() const { return _isRecording; }
    Millis totalTime() const { return _totalTime; }

protected:
    void onDispose() override;
    virtual MacroTimeStamp getTimeStamp(const Ref<ICommand>& command);
    void setTotalTime(Millis time) { _totalTime = time; }

private:
    void setState(bool isRunning, bool isPaused);

    std::vector<MacroTimeStamp> _timeStamps;
    Ref<ITimedMacroRunStrategy> _runStrategy;
    Millis _recordingStart{};
    Millis _previousStampTime{};
    Millis _totalTime{};
    bool _isRecording = false;
    bool _isPaused = false;
};

} // namespace lm
