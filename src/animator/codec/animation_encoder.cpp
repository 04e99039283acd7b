/*
 * Turns animation records into LZMA-compressed AMF3 and back, and holds both directions to the
 * same limits so that a written take can be opened again. A 3D record is written by encoding its
 * timelines, reading them back against a budget, writing the AMF3 and dropping the timeline bytes.
 * `prepareTimelines` can do the first two steps earlier, in slices. Loading takes two calls in
 * order: `decode` replaces the record and resets what was counted for the old one, then
 * `parseObjects` ties its animables to scene objects. The whiteboard encoder shares the record
 * reading and writing but has no timeline steps.
 */
#include "animator/codec/animation_encoder.h"

#include "animator/records/animable_extra_properties.h"
#include "animator/records/class_aliases.h"
#include "animator/records/lesson_bounds.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/codec/stream_decompressor.h"
#include "platform/core/clock.h"

namespace lm::animator {
namespace {

/// A timeline block by its bytes in memory and its handler: animables that share one by reference share its states.
using BlockKey = std::pair<std::pair<const char*, qsizetype>, QString>;

// The key holds the buffer's address and size and compares no contents, so equal bytes in two
// buffers are two blocks. It means something only while that buffer lives: once freed, its address
// may serve another block.
BlockKey blockOf(const AnimableObject& animable) {
    const QByteArray& block = animable.serializedData;
    return {{block.constData(), block.size()}, animable.controller_id};
}

/// Reads every timeline block of the record back as its reader will, against one budget for the file, so that no
/// take is written whose frame states' extras its reader would refuse. A block of a handler that nobody knows is
/// left to its reader, which refuses it as damaged.
void refuseExtrasBeyondBound(const AnimationData& record) {
    FrameExtrasBudget budget;
    // Addresses are enough here, since the record's animables hold their bytes for the whole loop.
    // Skipping a shared block charges its extras to the budget once, however many animables use
    // it.
    QSet<BlockKey> read;
    for (const auto& [uid, animable] : record.animableList()) {
        if (animable->serializedData.isEmpty() || read.contains(blockOf(*animable)))
            continue;
        read.insert(blockOf(*animable));
        Ref<IAnimationHandler> handler;
        try {
            handler = AnimationHandlers::createHandler(animable->controller_id);
        } catch (const codec::FormatError&) {
            continue;
        }
        // The handler is discarded afterwards; the reading is done only for what it may throw.
        handler->setSerializedData(animable->serializedData, budget);
    }
}

/// How many frame states one turn of the loop encodes ahead of a save: some ten milliseconds of work.
constexpr qsizetype StatesPerTurn = 30'000;

} // namespace

/// One encoding of the timelines ahead of a save, their extras read back against one budget for the file as
/// `refuseExtrasBeyondBound` reads them. Each block is new, so none is shared and none is skipped.
struct AnimationEncoderV001::PreparedRun {
    // Handed to `prepareBlock` as the mark of this run. `writeRecord` compares it with what
    // `serialize` returns to tell whether a block came from here.
    std::uint64_t number = 0;
    std::vector<Ref<AnimableObject>> animables;
    // The first animable not yet prepared. It carries the progress from one turn of the loop to
    // the next.
    std::size_t next = 0;
    FrameExtrasBudget budget;
    /// What reading them back threw first; the record's writing throws it.
    std::exception_ptr refusal;
    // Set once the last animable is done. A record written before that has its blocks read back
    // from the start.
    bool complete = false;

    void prepare(AnimableObject& animable) {
        // The block is made before `refusal` is looked at, so after a refusal the remaining
        // timelines are still encoded but no longer read back.
        const QByteArray block = animable.prepareBlock(number);
        if (block.isEmpty() || refusal)
            return;
        Ref<IAnimationHandler> handler;
        try {
            handler = AnimationHandlers::createHandler(animable.controller_id);
        } catch (const codec::FormatError&) {
            // Not a refusal: `refuseExtrasBeyondBound` passes over an unknown handler in the same
            // way, so both paths accept the same records.
            return;
        }
        try {
            handler->setSerializedData(block, budget);
        } catch (const Error&) {
            // This may run in a later turn of the loop, where the save is not there to catch it,
            // so the exception is kept for `writeRecord` to throw.
            refusal = std::current_exception();
        }
    }

    /// Prepares a slice, then the rest in later turns, then calls `then`.
    static void go(const std::shared_ptr<PreparedRun>& run, const Callback<>& then) {
        // Each animable costs its frames plus one, so that a long row of empty ones also fills a
        // turn. A timeline is not split: with 20,000, 15,000 and 5 frames, the first two bring the
        // sum to 35,002, and the third waits for the next turn.
        for (qsizetype states = 0; run->next < run->animables.size() && states < StatesPerTurn; ++run->next) {
            AnimableObject& animable = *run->animables[run->next];
            states += qsizetype(animable.totalFrames()) + 1;
            run->prepare(animable);
        }
        if (run->next < run->animables.size())
            return void(Clock::post({then.owner(), [run, then] { go(run, then); }}));
        run->complete = true;
        then();
    }
};

Value readAnimationRecord(const QByteArray& compressed) {
    // Inflated while it is read, against the same size that `writeRecordOf` checks before
    // compression.
    codec::StreamDecompressor expanded(compressed, codec::Compression::Lzma, LessonBounds::MaxAnimationPartSize);
    codec::Amf3Reader reader(expanded.source());
    reader.refusesUnknownAliases = true;
    auto values = LessonBounds::valuesBudget(LessonBounds::RecordValuesMemory); // the slides' bodies' too
    // The reader keeps only a pointer, so `values` has to outlive `readValue`.
    reader.budget = &values;
    // Nothing refers to this variable; it is its lifetime that matters, so it has to be made
    // before `readValue` and stay in scope.
    const SlideData::ReadLimit slides;
    Value record = reader.readValue();
    reader.skipRest(LessonBounds::MaxTrailingBytes);
    return record;
}

namespace {

codec::SplicedBytes writeRecordOf(const Ref<AnimationData>& record, bool holdsLargeArrays) {
    // An absent slide list counts as 0. The checks on slides come before the writer exists, so a
    // refusal here costs no encoding.
    if (const auto count = record->slides ? record->slides->size() : 0; count > LessonBounds::MaxSlides)
        throw codec::SizeError(QString("The recording has %1 slides; a recording may hold at most %2")
                                   .arg(count)
                                   .arg(LessonBounds::MaxSlides));
    if (record->slides)
        SlideData::refuseTooManyNotes(*record->slides);
    codec::Amf3Writer writer;
    writer.holdsLargeArrays = holdsLargeArrays;
    // The same budget that `readAnimationRecord` sets up for reading.
    auto values = LessonBounds::valuesBudget(LessonBounds::RecordValuesMemory);
    writer.budget = &values;
    writer.writeValue(record);
    // Without splicing, all the bytes go into `plain`, which is why `writeAnimationRecord` can
    // return that member alone.
    codec::SplicedBytes amf3 = holdsLargeArrays ? writer.spliced() : codec::SplicedBytes{writer.bytes()};
    if (amf3.size() > LessonBounds::MaxAnimationPartSize)
        throw codec::SizeError(QString("The recording would take %1 MiB; a recording may take at most %2 MiB")
                                   .arg(amf3.size() >> 20)
                                   .arg(LessonBounds::MaxAnimationPartSize >> 20));
    return amf3;
}

} // namespace

QByteArray writeAnimationRecord(const Ref<AnimationData>& record) {
    return writeRecordOf(record, false).plain;
}

codec::SplicedBytes writeAnimationRecordSpliced(const Ref<AnimationData>& record) {
    return writeRecordOf(record, true);
}

QByteArray packAnimationRecord(const QByteArray& amf3, const std::function<void(double)>& progress) {
    return codec::compress(amf3, codec::Compression::Lzma, progress);
}

QByteArray packAnimationRecord(const codec::SplicedBytes& amf3, const std::function<void(double)>& progress) {
    return codec::compressJoined(amf3.views(), codec::Compression::Lzma, progress);
}

QByteArray IAnimationEncoder::encode() {
    return packAnimationRecord(encodeRecord());
}

// The encoder starts with an empty record, so `_data` is null only after a `decode` that found
// another kind.
AnimationEncoderV001::AnimationEncoderV001() : _data(make<AnimationData>()) {
    registerClasses();
}

void AnimationEncoderV001::registerClasses() {
    registerAnimatorClassAliases();
    using codec::registerClassAlias;
    registerClassAlias<AnimationData>("v001.AnimationData");
    registerClassAlias<AnimableObject>("v001.AnimableBase");
    registerClassAlias<AnimableCamera>("v001.AnimableCamera");
    registerClassAlias<AnimableContainer>("v001.AnimableContainer");
    registerClassAlias<AnimableLight>("v001.AnimableLight");
    registerClassAlias<AnimableMesh>("v001.AnimableMesh");
    registerClassAlias<AnimableSegmentSet>("v001.AnimableSegmentSet");
    registerClassAlias<AnimableState>("AnimableState");
    registerClassAlias<SlideData>("AnimationState");
    registerClassAlias<LabelData>("LabelData");
    // The whiteboard encoder registers this same class as "lpl.AssetBase".
    registerClassAlias<AssetBase>("lpl.AudioBase");
    registerClassAlias<AudioAsset>("lpl.AudioAsset");
    registerClassAlias<Matrix3DRecord>("Matrix3D");
    registerClassAlias<Vector3DRecord>("Vector3D");
}

template <class Act>
void AnimationEncoderV001::forAnimables(engine::Node* target, Act act) {
    if (!_data)
        return;
    // A target without an animable means that nothing acts; it does not fall through to all of
    // them, which only a null target selects.
    if (target) {
        if (const auto animable = _data->getAnimableByTarget(target))
            act(*animable);
        return;
    }
    for (const auto& [uid, animable] : _data->animableList())
        act(*animable);
}

void AnimationEncoderV001::saveFrameState(int frame, engine::Node* target) {
    forAnimables(target, [&](AnimableObject& animable) { animable.saveState(frame); });
    // The total is the highest frame number saved, not a count of saves. The test for a positive
    // frame comes before the cast, since -1 as a `std::size_t` would be larger than any real
    // total.
    if (_data && frame > 0 && static_cast<std::size_t>(frame) > _totalFrames)
        _totalFrames = static_cast<std::size_t>(frame);
}

void AnimationEncoderV001::restoreFrameState(int frame, engine::Node* target) {
    forAnimables(target, [&](AnimableObject& animable) { animable.restoreState(frame); });
}

void AnimationEncoderV001::clearFrameStates() {
    forAnimables(nullptr, [](AnimableObject& animable) { animable.clearStates(); });
    _totalFrames = 0;
}

void AnimationEncoderV001::tweenToFrame(int frame, double seconds, const QString& easing) {
    forAnimables(nullptr, [&](AnimableObject& animable) { animable.tweenToFrame(frame, seconds, easing); });
}

bool AnimationEncoderV001::success() const {
    throw Error("AnimationEncoder_v001.success(): not implemented yet");
}

codec::SplicedBytes AnimationEncoderV001::writeRecord(bool holdsLargeArrays) {
    // Counted before anything is encoded, so a take that is too long is refused cheaply.
    qsizetype states = 0;
    for (const auto& [uid, animable] : _data->animableList())
        states += qsizetype(animable->totalFrames());
    if (states > LessonBounds::MaxFrameStates)
        throw codec::SizeError(QString("The recording has %1 frame states; a recording may hold at most %2")
                                   .arg(states)
                                   .arg(LessonBounds::MaxFrameStates));
    // Blocks made ahead were read back then, when every block is one of them.
    const auto run = std::exchange(_prepared, nullptr);
    // The read-back done ahead counts only if the run finished and each block that is not empty
    // carries its number. One timeline recorded anew during run 3 returns another number, and then
    // the whole record is read back, since the budget covers the file and not one block. The loop
    // must not stop early: it is also what serializes every animable.
    bool readBack = run && run->complete;
    for (const auto& [uid, animable] : _data->animableList())
        if (const auto from = animable->serialize();
            !animable->serializedData.isEmpty() && (!run || from != run->number))
            readBack = false;
    codec::SplicedBytes bytes;
    try {
        if (!readBack)
            refuseExtrasBeyondBound(*_data);
        else if (run->refusal)
            std::rethrow_exception(run->refusal);
        bytes = writeRecordOf(_data, holdsLargeArrays);
    } catch (...) {
        // The blocks are needed only while the record is being written, so they are dropped on
        // failure as on success.
        _data->wipeSerializedData();
        throw;
    }
    _data->wipeSerializedData();
    return bytes;
}

void AnimationEncoderV001::prepareTimelines(Callback<> then) {
    // Cleared first, so that the early returns below leave no older run for `writeRecord` to pick
    // up.
    _prepared = nullptr;
    if (!_data)
        return then();
    auto run = std::make_shared<PreparedRun>();
    run->number = ++_runs;
    qsizetype states = 0;
    for (const auto& [uid, animable] : _data->animableList()) {
        // The run holds its own refs, so animables added to the record in later turns do not shift
        // `next`.
        run->animables.push_back(animable);
        states += qsizetype(animable->totalFrames());
    }
    // A take beyond the bound is refused as its record is written: there is nothing to prepare.
    if (states > LessonBounds::MaxFrameStates)
        return then();
    // Stored before `go`, because a short take finishes inside that call and `then` may write the
    // record at once, which takes the run from `_prepared`.
    _prepared = run;
    PreparedRun::go(run, then);
}

bool AnimationEncoderV001::decode(const QByteArray& bytes) {
    // Both belong to the previous record: its taken numbers say nothing about the new uids, and
    // what its timelines used of the budget must not count against the new ones.
    _nextNumbers.clear();
    _extrasRead = FrameExtrasBudget();
    // A record of another class gives null here, and `decode` returns false. If the reading
    // throws, the assignment is not reached and the old record stays.
    _data = readAnimationRecord(bytes).asObject<AnimationData>();
    return _data != nullptr;
}

QString AnimationEncoderV001::createUID(const engine::Node& object) const {
    QString base = object.name();
    base.replace('.', '_');
    if (base.isEmpty())
        base = UID_PREFIX;
    // For an object named "Box.A", `base` is "Box_A" and the first candidate is "box_a". If that
    // is taken, "Box_A2" follows, then "Box_A3".
    QString candidate = base.toLower();
    if (!_data->animable(candidate))
        return candidate;
    int& number = _nextNumbers[base];
    // A new entry in the hash starts at 0, and this raises it to 2. The number found free is not
    // stepped past, as the caller has yet to add the uid; the next call finds it taken and goes on
    // from there.
    number = std::max(number, 2);
    while (_data->animable(candidate = base + QString::number(number)))
        ++number;
    return candidate;
}

void AnimationEncoderV001::parseObjects(const std::vector<Ref<engine::Node>>& objects,
                                        const QString& defaultHandlerId) {
    _totalFrames = 0;
    _totalObjects = 0;
    if (!_data)
        return;
    // If the encoder's own default is empty too, new animables get no handler and no state for
    // frame 0.
    const QString handlerId = defaultHandlerId.isEmpty() ? defaultAnimationHandlerId : defaultHandlerId;
    qsizetype states = 0;
    // Timelines read so far, by their bytes and handler: objects that share one by reference share its states.
    QHash<BlockKey, std::pair<QByteArray, Ref<IAnimationHandler>>> read;
    for (const auto& object : objects) {
        if (!object)
            continue;
        const QString uid = object->extra.get(AnimableExtraProperties::UID).toString();
        // A stored animable is taken only while it has no target or already has this one. When two
        // objects carry the same uid, the first in order gets it and the second gets a new
        // animable below.
        if (const auto stored = uid.isEmpty() ? nullptr : _data->animable(uid);
            stored && (!stored->getTarget() || stored->getTarget() == object)) {
            stored->setTarget(object);
            // The bytes and their key are taken before `initHandler` runs, so they describe the
            // block as it was stored.
            const QByteArray block = stored->serializedData;
            const auto key = blockOf(*stored);
            // There is nothing to look up for an empty block or an animable that already has a
            // handler; `cend` then stands for "no timeline to share".
            const auto known = block.isEmpty() || stored->handler() ? read.cend() : read.constFind(key);
            // A handler that has already read this block is passed on so that its states are
            // shared. Otherwise the block is read against `_extrasRead`, the one budget for the
            // whole record.
            stored->initHandler(known != read.cend() ? known->second.get() : nullptr, &_extrasRead);
            if (known == read.cend() && !block.isEmpty() && stored->handler())
                read.insert(key,
                            {block, stored->handler()}); // the bytes held, so that no other block takes their place
            _totalFrames = std::max(_totalFrames, stored->totalFrames());
            // Each object keeps its own list of a shared timeline's frames, so the frames count for each of them.
            if ((states += qsizetype(stored->totalFrames())) > LessonBounds::MaxFrameStates)
                throw codec::SizeError(
                    QString("The recording holds more than %1 frame states").arg(LessonBounds::MaxFrameStates));
            continue;
        }
        const QString fresh = createUID(*object);
        const auto animable = makeAnimable(fresh, object);
        // Only objects given a new animable are counted; the matched ones left the loop above.
        ++_totalObjects;
        if (!handlerId.isEmpty()) {
            animable->setHandler(handlerId);
            animable->saveState(0);
        }
        // Added before the next object is looked at, since `createUID` sees only uids that are in
        // the record: two new objects named "Box" would otherwise both become "box".
        _data->addAnimable(fresh, animable);
    }
}

WhiteboardEncoderV001::WhiteboardEncoderV001() : _data(make<WhiteboardData>()) {
    registerAnimatorClassAliases();
    using codec::registerClassAlias;
    registerClassAlias<AnimationData>("v001.AnimationData");
    registerClassAlias<WhiteboardData>("wb.v001.WhiteboardData");
    registerClassAlias<AssetBase>("lpl.AssetBase");
    registerClassAlias<AudioAsset>("lpl.AudioAsset");
}

codec::SplicedBytes WhiteboardEncoderV001::writeRecord(bool holdsLargeArrays) {
    // There are no timelines to encode or read back, so the limits in `writeRecordOf` are the only
    // ones applied.
    return writeRecordOf(_data, holdsLargeArrays);
}

bool WhiteboardEncoderV001::decode(const QByteArray& bytes) {
    // A plain `AnimationData` record is not a `WhiteboardData`, so it leaves `_data` null and the
    // result false.
    _data = readAnimationRecord(bytes).asObject<WhiteboardData>();
    return _data != nullptr;
}

} // namespace lm::animator
