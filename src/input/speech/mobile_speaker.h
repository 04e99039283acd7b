#pragma once

#include "input/speech/speaker.h"

#include <deque>

namespace lm {

namespace runtime {
class SpeechExtension;
}

/// Speaks through the speech extension of a mobile system. Where there is none, it is silent and raises no event.
class MobileSpeaker final : public ISpeaker {
public:
    MobileSpeaker();

    void say(std::vector<Speech> parts) override;
    void add(std::vector<Speech> parts) override;
    void stop() override;
    void repeat() override;
    void dispose(bool removeListeners = true) override;
    bool isTalking() const override;
    bool isDisposed() const override { return _isDisposed; }

private:
    void onDone();
    void speakNext();

    Ref<runtime::SpeechExtension> _extension;
    std::vector<Speech> _parts;
    std::deque<Speech> _queue;
    bool _isDisposed = false;
};

} // namespace lm
