#pragma once

#include "input/speech/speech.h"
#include "platform/core/event_dispatcher.h"

namespace lm {

/// Speaks through the system. No event is raised inside `say`, so listeners can be added after it.
class ISpeaker : public EventDispatcher {
public:
    /// Either means that the speech is over; CANCEL may follow COMPLETE.
    static constexpr EventType<> COMPLETE{"complete"};
    static constexpr EventType<> CANCEL{"cancel"};

    /// Cuts off what it is saying, and says the parts.
    virtual void say(std::vector<Speech> parts) = 0;
    /// Says the parts once it has said those before them, or at once when it is silent. COMPLETE then comes after the
    /// last of all, and F5 repeats them all.
    virtual void add(std::vector<Speech> parts) = 0;
    virtual void stop() = 0;
    /// Speaks the last parts again, from the first, with those added to them.
    virtual void repeat() = 0;
    /// Stops and releases what the speech held. Unlike other objects, a speaker can be used again afterwards.
    virtual void dispose(bool removeListeners = true) = 0;

    virtual bool isTalking() const = 0;
    virtual bool isDisposed() const = 0;
};

} // namespace lm
