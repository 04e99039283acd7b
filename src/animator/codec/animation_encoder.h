#pragma once

#include "animator/codec/animation_data.h"

namespace lm::animator {

/// Writes and reads the animation part of a lesson payload, and keeps the record that it stands for.
class IAnimationEncoder : public Object {
public:
    virtual QString type() const = 0;
    virtual QString version() const = 0;
    /// None after a decoding that found no record of its kind.
    virtual Ref<AnimationData> data() const = 0;
    virtual std::size_t totalObjects() const { return 0; }
    virtual std::size_t totalFrames() const { return 0; }
    /// Only the target's animable acts, or every animable without a target.
    virtual void saveFrameState(int, engine::Node* = nullptr) {}
    virtual void restoreFrameState(int, engine::Node* = nullptr) {}
    virtual void clearFrameStates() {}
    virtual void tweenToFrame(int, double, const QString&) {}
    virtual bool success() const { return false; }
    /// Throws `codec::SizeError`, and makes nothing, for a record that would not open again (see `LessonBounds`).
    QByteArray encode();
    /// The record as `encode` writes it before it is compressed (`packAnimationRecord`), refused as `encode` refuses
    /// it. This part reads the record's objects, so it runs on the main thread; the rest may run on a worker.
    QByteArray encodeRecord() { return writeRecord(false).joined(); }
    /// The same bytes, its large arrays (the slides' pictures) held apart for a worker to join: the main thread then
    /// copies none of them.
    codec::SplicedBytes encodeRecordSpliced() { return writeRecord(true); }
    /// Encodes the timelines ahead of a save, a slice of them each turn of the loop, then calls `then`: the record
    /// written after it then reads each timeline's bytes as they were made, and holds the loop a moment however long
    /// the take. A timeline that changes meanwhile is encoded again when the record is written.
    virtual void prepareTimelines(Callback<> then) { then(); }
    /// False when the bytes hold no record of this encoder's kind; throws `FormatError` when they do not read at all,
    /// and `codec::SizeError` when they hold more than `LessonBounds` admits.
    virtual bool decode(const QByteArray& bytes) = 0;
    /// Matches the scene's animable objects, in the scene document's order, to the stored animables by their "uid"
    /// extra, and gives every other one a new animable with frame 0.
    virtual void parseObjects(const std::vector<Ref<engine::Node>>&, const QString& = {}) {}

protected:
    virtual codec::SplicedBytes writeRecord(bool holdsLargeArrays) = 0;
};

/// The encoder of recorded 3D scenes: one animable per object, stored as AMF3 compressed with LZMA.
class AnimationEncoderV001 : public IAnimationEncoder {
public:
    static inline const QString VERSION = "SA_0.01";
    /// The id that older payloads carry.
    static inline const QString VERSION_LEGACY = "0.01";
    static inline const QString UID_PREFIX = "lpl_";

    AnimationEncoderV001();
    /// The aliases of everything the record holds. Every encoder made registers them again, so slides are written as
    /// "AnimationState" from then on.
    static void registerClasses();

    QString type() const override { return "SA"; }
    QString version() const override { return VERSION; }
    Ref<AnimationData> data() const override { return _data; }
    std::size_t totalObjects() const override { return _totalObjects; }
    std::size_t totalFrames() const override { return _totalFrames; }
    void saveFrameState(int frame, engine::Node* target = nullptr) override;
    void restoreFrameState(int frame, engine::Node* target = nullptr) override;
    void clearFrameStates() override;
    void tweenToFrame(int frame, double seconds, const QString& easing) override;
    /// Throws: nothing answers it.
    bool success() const override;
    bool decode(const QByteArray& bytes) override;
    codec::SplicedBytes writeRecord(bool holdsLargeArrays) override;
    void prepareTimelines(Callback<> then) override;
    /// Throws `FormatError` when a stored timeline does not read, and `codec::SizeError` when the timelines hold more
    /// frame states than `LessonBounds::MaxFrameStates`, a timeline shared by several objects counting for each, or
    /// when their states' extras would take more than `LessonBounds::MaxFrameExtrasMemory`, all of the decoded
    /// record's timelines together.
    void parseObjects(const std::vector<Ref<engine::Node>>& objects, const QString& defaultHandlerId = {}) override;

    /// A new uid from the object's name: lower case at first, then numbered in its own case: box, Box2, Box3. A scene
    /// of many objects of one name costs no more than one of many names.
    QString createUID(const engine::Node& object) const;

    QString defaultAnimationHandlerId = AnimationHandlers::DEFAULT_HANDLER_ID;

private:
    template <class Act>
    void forAnimables(engine::Node* target, Act act);

    Ref<AnimationData> _data;
    std::size_t _totalFrames = 0;
    std::size_t _totalObjects = 0;
    /// By name: every number below this one is taken in `_data`. Animables are never removed, so it stays true.
    mutable QHash<QString, int> _nextNumbers;
    /// What the timelines of the record decoded last may still build of their states' extras.
    FrameExtrasBudget _extrasRead;
    struct PreparedRun;
    /// The latest `prepareTimelines`, until a record is written.
    std::shared_ptr<PreparedRun> _prepared;
    std::uint64_t _runs = 0;
};

/// The encoder of whiteboard recordings: the canvas state and a voice track, with no scene timelines.
class WhiteboardEncoderV001 : public IAnimationEncoder {
public:
    static inline const QString VERSION = "WBA_0.01";

    WhiteboardEncoderV001();

    QString type() const override { return "WBA"; }
    QString version() const override { return VERSION; }
    Ref<AnimationData> data() const override { return _data; }
    Ref<WhiteboardData> whiteboard() const { return _data; }
    bool decode(const QByteArray& bytes) override;

protected:
    codec::SplicedBytes writeRecord(bool holdsLargeArrays) override;

private:
    Ref<WhiteboardData> _data;
};

/// Reads one record from compressed animation bytes as they are inflated, refusing classes that nobody registered
/// and whatever passes `LessonBounds` (with `codec::SizeError`).
Value readAnimationRecord(const QByteArray& compressed);
/// The record's AMF3; throws `codec::SizeError`, having made nothing, where it would pass `LessonBounds`.
QByteArray writeAnimationRecord(const Ref<AnimationData>& record);
/// The same bytes, its large arrays held apart (see `codec::encodeAmf3Spliced`).
codec::SplicedBytes writeAnimationRecordSpliced(const Ref<AnimationData>& record);
/// Compresses what `writeAnimationRecord` wrote. Plain bytes in and out: any thread may, and `progress` hears how far
/// it has come.
QByteArray packAnimationRecord(const QByteArray& amf3, const std::function<void(double)>& progress = {});
/// The same of a record whose pictures are held apart, compressed where they lie rather than joined first.
QByteArray packAnimationRecord(const codec::SplicedBytes& amf3, const std::function<void(double)>& progress = {});

} // namespace lm::animator
