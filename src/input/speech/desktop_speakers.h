#pragma once

#include "input/speech/speaker.h"
#include "platform/runtime/process.h"

#include <deque>

namespace lm {

namespace display {
class KeyboardEvent;
}

/// A speaker that runs a program of the system. F5 repeats its speech until it is disposed, which it does itself once
/// it has spoken. Parts that it is given to say replace those that it is still speaking; parts added wait for them.
/// When the program cannot be started, that is logged once and the speech completes unheard.
class DesktopSpeaker : public ISpeaker {
public:
    ~DesktopSpeaker() override;

    void say(std::vector<Speech> parts) final;
    void add(std::vector<Speech> parts) final;
    void stop() final;
    void repeat() final;
    void dispose(bool removeListeners = true) final;
    bool isTalking() const final { return _silentEnd.isPending() || (_process && _process->isRunning()); }
    bool isDisposed() const final { return _isDisposed; }

protected:
    /// Starts on the parts; `complete` once they have been said.
    virtual void begin(const std::vector<Speech>& parts) = 0;
    /// Drops the speech in progress, without an event.
    virtual void abandon();

    runtime::Process& run(const runtime::Command& command);
    /// Goes on with the parts added meanwhile, or ends the speech.
    void complete();
    void fail(const QString& reason);
    /// Completes in a later turn of the loop.
    void endSilently();

private:
    void onKeyDown(const display::KeyboardEvent& event);

    std::vector<Speech> _parts;
    /// Added while the parts before them were being said.
    std::vector<Speech> _waiting;
    Ref<runtime::Process> _process;
    Timer _silentEnd;
    int _speechCount = 0;
    bool _isDisposed = false;
};

/// Runs one process for each part, one after another.
class CommandSpeaker : public DesktopSpeaker {
protected:
    /// The text must come after "--", or one that begins with "-" is taken for an option.
    virtual runtime::Command commandFor(const Voices& voices, const QString& text) const = 0;

private:
    void begin(const std::vector<Speech>& parts) final;
    void abandon() final;
    void speakNext();

    std::deque<runtime::Command> _utterances;
};

class MacSpeaker final : public CommandSpeaker {
    runtime::Command commandFor(const Voices& voices, const QString& text) const override;
};

/// Speaks through espeak-ng.
class LinuxSpeaker final : public CommandSpeaker {
    runtime::Command commandFor(const Voices& voices, const QString& text) const override;
};

/// Speaks through "tools/voice.exe", which reads a file of quoted texts and then echoes a line of its input.
class WindowsSpeaker final : public DesktopSpeaker {
public:
    ~WindowsSpeaker() override;

private:
    void begin(const std::vector<Speech>& parts) override;
    void abandon() override;

    QString _speechFile;
};

} // namespace lm
