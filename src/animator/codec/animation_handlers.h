#pragma once

#include "animator/codec/animable_state_encoder.h"
#include "platform/codec/byte_stream.h"

namespace lm::animator {

/// Keeps the frame states of one scene object: saves one per frame, restores or moves towards a frame, and turns its
/// timeline into bytes and back. Frame indices travel in 16 bits; a stored timeline holds at most
/// `LessonBounds::MaxTimelineFrames`, the recorder's longest take: a longer one throws `codec::SizeError`, whether it
/// is written or read.
class IAnimationHandler : public Object {
public:
    virtual QString id() const = 0;
    virtual std::size_t totalFrames() const = 0;
    virtual void assignTarget(const Ref<engine::Node>& target, const QStringList& properties);
    virtual void saveState(int frame) = 0;
    virtual void restoreState(int frame) = 0;
    /// Moves the transform alone towards the frame over `seconds`, with the named easing.
    virtual void tweenToFrame(int frame, double seconds, const QString& easing) = 0;
    virtual QByteArray getSerializedData() const = 0;
    /// Replaces the timeline. Throws `FormatError` for a block that ends early, names a frame it has not read or
    /// holds a damaged state, and `codec::SizeError` when its states' extras would take more than `budget`, the
    /// budget of the file it comes from, has left.
    virtual void setSerializedData(const QByteArray& bytes, FrameExtrasBudget& budget) = 0;
    /// With a budget of its own: a file's whole budget for this one timeline.
    void setSerializedData(const QByteArray& bytes);
    /// Takes the timeline that `other` read, sharing its states, which nobody changes in place; false when `other` is
    /// of another kind. Several objects may share one stored timeline.
    virtual bool shareTimelineOf(const IAnimationHandler& other) = 0;
    virtual void clearStates() = 0;
    /// Counts the changes to the timeline: bytes encoded at one count stand for the timeline while it keeps it.
    std::uint64_t edits() const { return _edits; }

protected:
    void edited() { ++_edits; }
    /// A new state of the target as it stands; none without a target.
    Ref<AnimableState> capture() const;
    /// The full and repeat entries of a timeline, from frame 0. A state equal in bytes to the last one written in
    /// full is written as a repeat.
    static void writeEntries(codec::ByteWriter& output, const std::vector<Ref<AnimableState>>& states,
                             const AnimableStateEncoder& encoder);
    /// Calls `store(frame, state)` for every entry until the input ends; a repeat hands over the state it names.
    template <class Store>
    static void readEntries(codec::ByteReader& input, const AnimableStateEncoder& encoder, FrameExtrasBudget& budget,
                            std::vector<Ref<AnimableState>>& states, Store store);

    Weak<engine::Node> _target;
    QStringList _properties;
    AnimableStateEncoder _encoder;

private:
    std::uint64_t _edits = 0;
};

/// The handler of every recording: one state per frame, dense from frame 0, with the translation range of its states
/// written before them.
class FrameByFrameAnimationHandler : public IAnimationHandler {
public:
    static inline const QString ID = "FbF";

    QString id() const override { return ID; }
    std::size_t totalFrames() const override { return _timeline.size(); }
    /// Replaces the state at a frame within the timeline and appends one at its end; other frames are refused.
    void saveState(int frame) override;
    /// Beyond the end the last state; nothing on an empty timeline.
    void restoreState(int frame) override;
    void tweenToFrame(int frame, double seconds, const QString& easing) override;
    QByteArray getSerializedData() const override;
    using IAnimationHandler::setSerializedData;
    void setSerializedData(const QByteArray& bytes, FrameExtrasBudget& budget) override;
    bool shareTimelineOf(const IAnimationHandler& other) override;
    void clearStates() override;

    const std::vector<Ref<AnimableState>>& timeline() const;

private:
    /// Where a frame read from a block, and not asked for yet, lies in it; a repeat names its full frame.
    struct Stored {
        qsizetype offset = 0;
        qsizetype length = 0;
        std::size_t source = 0;
    };

    Ref<AnimableState> stateAt(int frame) const;
    const Ref<AnimableState>& materialize(std::size_t frame) const;

    /// A read block keeps its states in their records until each is first asked for; the records were checked when
    /// the block was read. Null where a state waits in `_block`.
    mutable std::vector<Ref<AnimableState>> _timeline;
    std::vector<Stored> _stored;
    QByteArray _block;
};

/// Keyframes at chosen frames. It stores no translation range, so its states are written with their whole matrix.
class KeyframeAnimationHandler : public IAnimationHandler {
public:
    static inline const QString ID = "KF";

    QString id() const override { return ID; }
    std::size_t totalFrames() const override { return _keyframes.size(); }
    void saveState(int frame) override;
    void restoreState(int) override {}
    /// Throws: keyframe timelines are not played.
    void tweenToFrame(int frame, double seconds, const QString& easing) override;
    /// A frame without a keyframe repeats the one before it.
    QByteArray getSerializedData() const override;
    using IAnimationHandler::setSerializedData;
    void setSerializedData(const QByteArray& bytes, FrameExtrasBudget& budget) override;
    bool shareTimelineOf(const IAnimationHandler& other) override;
    void clearStates() override {
        _keyframes.clear();
        edited();
    }

    const std::vector<Ref<AnimableState>>& keyframes() const { return _keyframes; }

private:
    std::vector<Ref<AnimableState>> _keyframes; ///< Null where a frame has none.
};

/// Makes handlers by id.
struct AnimationHandlers {
    static inline const QString DEFAULT_HANDLER_ID = FrameByFrameAnimationHandler::ID;
    using Factory = Ref<IAnimationHandler> (*)();

    /// The empty id gives "FbF"; an id that nothing is registered under throws `FormatError`, since it comes from a
    /// stored record.
    static Ref<IAnimationHandler> createHandler(const QString& id);
    static void addHandler(const QString& id, Factory factory);
};

} // namespace lm::animator
