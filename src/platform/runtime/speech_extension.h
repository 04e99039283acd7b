#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/global.h"

namespace lm::runtime {

/// The speech synthesis of a mobile system.
class SpeechExtension : public EventDispatcher {
public:
    /// One text has been spoken.
    static constexpr EventType<> DONE{"DONE"};

    /// Set by the port to a system that supports it; null everywhere else.
    static inline Global<Ref<SpeechExtension>> instance;

    virtual void setDebugOutput(bool enabled) = 0;
    /// A locale such as "pt_BR"; the empty text keeps the current one.
    virtual void setLanguage(const QString& locale) = 0;
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
    virtual bool isSpeaking() const = 0;
};

} // namespace lm::runtime
