#pragma once

#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace lm::runtime {
class Microphone;
}

namespace lm::whiteboard {

namespace p2p {
class PairBase;
}

/// Where a recorder takes its sound from. Blocks are 32-bit floats, big-endian, one channel at 44100 Hz.
class IAudioSource : public Object {
public:
    virtual QString type() const = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;

    Callback<QByteArray> onAudioData;
};

/// The machine's default microphone, with its gain kept between two activity levels.
class MicrophoneSource : public IAudioSource {
public:
    static constexpr double LowActivity = 10;
    static constexpr double HighActivity = 50;

    /// Takes the default microphone; without one it says so, and delivers nothing.
    MicrophoneSource();

    QString type() const override;
    bool hasMicrophone() const { return _microphone != nullptr; }
    /// These apply at the next `enable`.
    double gain = 50;
    /// The capture rate's code: 44 stands for 44100 Hz, the only rate the platform captures, so another code is kept
    /// and shown but changes nothing.
    int rate = 44;
    /// An activity level, 0 to 100. Once the sound has stayed below it for `silenceTimeout` milliseconds, the blocks
    /// go on as silence of the same length, until a block reaches it again; 0 lets everything through.
    double silenceLevel = 0;
    static constexpr int silenceTimeout = 4000;

    const Ref<runtime::Microphone>& microphone() const { return _microphone; }

    void enable() override;
    void disable() override;
    /// Lets the microphone go.
    void destroy() { dispose(); }
    QString toString() const;

protected:
    void onDispose() override;

private:
    void onBlock(const QByteArray& block);
    /// The block, or silence in its place once it has been quiet for long enough.
    QByteArray gated(const QByteArray& block, double level);

    Ref<runtime::Microphone> _microphone;
    double _appliedSilenceLevel = 0;
    /// How long the sound has stayed below the silence level, in milliseconds.
    double _quietTime = 0;
};

/// The partner's sound, as it sends its blocks over the pair.
class StreamSource : public IAudioSource {
public:
    explicit StreamSource(Weak<p2p::PairBase> peer = nullptr) : _peer(std::move(peer)) {}

    QString type() const override;
    p2p::PairBase* peer() const { return _peer.get(); }
    void setPeer(Weak<p2p::PairBase> peer) { _peer = std::move(peer); }

    /// Throws without a peer.
    void enable() override;
    void disable() override;
    QString toString() const;

private:
    Weak<p2p::PairBase> _peer;
    bool _isEnabled = false;
};

} // namespace lm::whiteboard
