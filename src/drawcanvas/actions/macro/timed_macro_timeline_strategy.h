#pragma once

#include "foundation/designpatterns/timed_macro.h"

#include <optional>

namespace lm::drawcanvas {

class DrawCanvas;

/// The player of the stamped strokes of the bitmap canvas: it ticks itself on every frame, takes a stamp as due 30 ms
/// before its time, seeks forward by replaying and backward by undoing, and can play everything left at once
/// (`goToEnd`). It has no owner; it is bound to the first stamp list it is given and keeps it.
class TimedMacroTimelineStrategy final : public ITimedMacroRunStrategy {
public:
    enum State : unsigned { STOPPED = 0, RUNNING = 1, PAUSED = 2 };

    void init(std::vector<MacroTimeStamp> stamps, Callback<> onEnd);
    void start(std::vector<MacroTimeStamp> stamps, Callback<> onEnd) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void reset();
    void goToEnd();
    bool isStopped() const;
    bool isRunning() const { return _state == RUNNING; }
    bool isPaused() const { return _state == PAUSED; }
    bool isBound() const { return _executed.has_value(); }
    Millis position() const { return _elapsedTime; }
    void setPosition(Millis position);
    int index() const { return _actualIndex; }

    /// The length of the timeline; 0 for none.
    Millis maxTime{};
    bool isMainTimeline = false;
    /// The canvas root whose current history takes the undoable commands replayed.
    Weak<DrawCanvas> canvasRoot;

    static constexpr Millis LookAhead = 30ms;

    /// Called on every frame while it plays; public for the frame handler and for tests.
    void onTick();

protected:
    void onDispose() override;

private:
    void bind(std::vector<MacroTimeStamp>& stamps, Callback<>& onEnd);
    void listen(bool on);
    void executeCommand(const Ref<ICommand>& command, bool forced, Millis stampStart);
    void onExecEnd();
    bool atEnd() const;
    void stopAllMacros();
    void seekForward(Millis target);
    void seekBackward(Millis target);

    unsigned _state = STOPPED;
    std::optional<std::vector<Ref<ICommand>>> _executed;
    std::vector<MacroTimeStamp> _timeStamps;
    Callback<> _runEndCallback;
    Millis _startTime{};
    Millis _elapsedTime{};
    Weak<TimedMacro> _actualMacro;
    int _actualIndex = 0;
    bool _isListening = false;
};

} // namespace lm::drawcanvas
