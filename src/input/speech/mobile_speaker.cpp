/*
 * Feeds a speech to the mobile extension one part at a time. say fills the queue and starts its
 * first part; each DONE from the extension then starts the next, or raises COMPLETE when the queue
 * is empty. _parts keeps the whole speech for repeat, while _queue shrinks as it is spoken.
 */
#include "input/speech/mobile_speaker.h"

#include "platform/runtime/speech_extension.h"

namespace lm {

using runtime::SpeechExtension;

MobileSpeaker::MobileSpeaker() : _extension(SpeechExtension::instance) {
    if (!_extension)
        return;
    _extension->setDebugOutput(false);
    _extension->on(SpeechExtension::DONE, this, &MobileSpeaker::onDone);
}

void MobileSpeaker::say(std::vector<Speech> parts) {
    _parts = std::move(parts);
    if (!_extension || _parts.empty())
        return;
    _queue.insert(_queue.end(), _parts.begin(), _parts.end());
    speakNext();
}

void MobileSpeaker::add(std::vector<Speech> parts) {
    // While the extension speaks, queueing is enough, because onDone picks the new parts up.
    if (!isTalking())
        return say(std::move(parts));
    _parts.insert(_parts.end(), parts.begin(), parts.end());
    _queue.insert(_queue.end(), parts.begin(), parts.end());
}

void MobileSpeaker::stop() {
    if (!_extension)
        return;
    _extension->stop();
    _queue.clear();
    dispatch(CANCEL);
}

void MobileSpeaker::repeat() {
    stop();
    say(_parts);
}

void MobileSpeaker::dispose(bool removeListeners) {
    _isDisposed = true;
    // Stops while the listeners are still attached, so they receive CANCEL.
    stop();
    if (removeListeners)
        removeAllListeners();
    if (_extension)
        _extension->offAll(this);
}

bool MobileSpeaker::isTalking() const {
    return _extension && _extension->isSpeaking();
}

void MobileSpeaker::onDone() {
    if (_queue.empty())
        dispatch(COMPLETE);
    else
        speakNext();
}

void MobileSpeaker::speakNext() {
    // The queue must not be empty; both callers check that. The part is copied because pop_front
    // destroys the original.
    const Speech part = _queue.front();
    _queue.pop_front();
    const auto* voices = Voices::of(part.languageCode);
    // A part with an unknown code is still passed on, unlike on the desktop, where it is skipped.
    _extension->setLanguage(voices ? QString(voices->mobileLocale) : QString());
    _extension->say(part.cleanText());
}

} // namespace lm
