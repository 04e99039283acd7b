/*
 * Keeps the recorded states of a scene node, turns them into a byte block and back, and restores
 * or tweens to single frames. Both handlers write the same entries: a full one has a tag, a length
 * and a record, while a tag of 0 marks a repeat of an earlier frame. The frame-by-frame handler
 * reads lazily: plain records stay in the block until a frame is asked for, and a save first
 * builds the waiting ones. The keyframe handler decodes while it reads and fills its gaps when it
 * writes. A registry maps ids to factories.
 */
#include "animator/codec/animation_handlers.h"

#include "animator/records/lesson_bounds.h"
#include "foundation/tween/tween_promise.h"
#include "platform/core/global.h"

#include <QMap>
#include <QtEndian>

namespace lm::animator {
namespace {

/// Frame indices travel in 16 bits.
constexpr int MaxFrames = 65535;

[[noreturn]] void refuseLongTimeline(const char* who) {
    throw codec::SizeError(QString(who) + ": a timeline holds at most " +
                           QString::number(LessonBounds::MaxTimelineFrames) + " frames, the recorder's longest take");
}

Global<QMap<QString, AnimationHandlers::Factory>> handlerFactories;

// The built-in handlers are entered on first access, and addHandler comes through here too, so a
// handler added under a built-in id replaces that one.
QMap<QString, AnimationHandlers::Factory>& factories() {
    if (handlerFactories->isEmpty()) {
        handlerFactories->insert(FrameByFrameAnimationHandler::ID,
                                 []() -> Ref<IAnimationHandler> { return make<FrameByFrameAnimationHandler>(); });
        handlerFactories->insert(KeyframeAnimationHandler::ID,
                                 []() -> Ref<IAnimationHandler> { return make<KeyframeAnimationHandler>(); });
    }
    return *handlerFactories;
}

// The bound keeps frame + 1 within the 16-bit tag: frame 65534 is written as 65535, while 65535
// would wrap to 0, the mark of a repeat.
void checkFrame(int frame) {
    if (frame < 0 || frame >= MaxFrames)
        throw Error("IAnimationHandler: frame " + QString::number(frame) + " lies outside a timeline");
}

} // namespace

void IAnimationHandler::assignTarget(const Ref<engine::Node>& target, const QStringList& properties) {
    _target = target;
    _properties = properties;
}

Ref<AnimableState> IAnimationHandler::capture() const {
    const auto target = _target.lock();
    if (!target)
        return nullptr;
    auto state = make<AnimableState>();
    state->getProperties(*target, _properties);
    return state;
}

// Each record is compared with the last full one alone: states A A B A give full 0, repeat of 0,
// full 2 and full 3, since B came between. No state may be null, as each is dereferenced.
void IAnimationHandler::writeEntries(codec::ByteWriter& output, const std::vector<Ref<AnimableState>>& states,
                                     const AnimableStateEncoder& encoder) {
    if (states.size() > std::size_t(LessonBounds::MaxTimelineFrames))
        refuseLongTimeline("IAnimationHandler");
    QByteArray lastFull;
    int lastFullFrame = -1;
    for (std::size_t frame = 0; frame < states.size(); ++frame) {
        const QByteArray record = encoder.encode(*states[frame]);
        if (lastFullFrame >= 0 && record == lastFull) {
            output.write<std::uint16_t>(0);
            output.write<std::uint16_t>(static_cast<std::uint16_t>(lastFullFrame));
            continue;
        }
        // The tag counts from 1 to leave 0 free for repeats, whereas a repeat names its frame from
        // 0.
        output.write<std::uint16_t>(static_cast<std::uint16_t>(frame + 1));
        output.write<std::uint32_t>(static_cast<std::uint32_t>(record.size()));
        output.writeBytes(record);
        lastFull = record;
        lastFullFrame = static_cast<int>(frame);
    }
}

void IAnimationHandler::setSerializedData(const QByteArray& bytes) {
    FrameExtrasBudget budget;
    setSerializedData(bytes, budget);
}

template <class Store>
void IAnimationHandler::readEntries(codec::ByteReader& input, const AnimableStateEncoder& encoder,
                                    FrameExtrasBudget& budget, std::vector<Ref<AnimableState>>& states, Store store) {
    while (input.remaining() > 0) {
        const auto tag = input.read<std::uint16_t>();
        if (tag == 0) {
            const auto repeated = input.read<std::uint16_t>();
            if (repeated >= states.size() || !states[repeated])
                throw codec::FormatError("IAnimationHandler: a repeat names frame " + QString::number(repeated) +
                                         ", which was not read before");
            const auto state = states[repeated]; // the store may move the states
            store(static_cast<int>(states.size()), state);
            continue;
        }
        const auto length = input.read<std::uint32_t>();
        const QByteArrayView record = input.readView(static_cast<qsizetype>(length));
        // With three states read, tag 4 appends frame 3 and tag 2 replaces frame 1, but tag 5
        // would leave frame 3 unset.
        if (tag - 1u > states.size())
            throw codec::FormatError("IAnimationHandler: frame " + QString::number(tag - 1) + " skips frames");
        // The decoder copies what it keeps, so it may read the block in place.
        store(tag - 1, encoder.decode(QByteArray::fromRawData(record.data(), record.size()), budget));
    }
}

void FrameByFrameAnimationHandler::saveState(int frame) {
    checkFrame(frame);
    const auto state = capture();
    if (!state)
        return;
    // A read block's states first become states of their own; once they are, a save costs one frame, not the
    // whole timeline, so a long take records at the same pace to its end.
    if (!_stored.empty()) {
        // Must run before the two clears: materialize needs the offsets and the block, and a slot
        // still null after them could no longer be built.
        timeline();
        _stored.clear();
        _block.clear();
    }
    const auto index = static_cast<std::size_t>(frame);
    if (index < _timeline.size())
        _timeline[index] = state;
    else if (index == _timeline.size())
        _timeline.push_back(state);
    else
        throw Error("FrameByFrameAnimationHandler: frame " + QString::number(frame) + " would leave a gap");
    edited();
}

// A frame outside the timeline falls back to the last state: with 10 states, frames 12 and -1 both
// give index 9.
Ref<AnimableState> FrameByFrameAnimationHandler::stateAt(int frame) const {
    if (_timeline.empty())
        return nullptr;
    const bool within = frame >= 0 && static_cast<std::size_t>(frame) < _timeline.size();
    return materialize(within ? static_cast<std::size_t>(frame) : _timeline.size() - 1);
}

// Builds a waiting state in its slot and keeps it, so a later call finds it there. A repeat takes
// the pointer of its full frame. The source of a repeat is itself a full frame, so the recursion
// goes one step deep.
const Ref<AnimableState>& FrameByFrameAnimationHandler::materialize(std::size_t frame) const {
    auto& state = _timeline[frame];
    if (!state && frame < _stored.size()) {
        const Stored& stored = _stored[frame];
        if (stored.source != frame)
            state = materialize(stored.source);
        else // a plain record, which builds no extras
            state = _encoder.decode(QByteArray::fromRawData(_block.constData() + stored.offset, stored.length));
    }
    return state;
}

// Leaves no slot waiting, which getSerializedData relies on when it hands _timeline to
// writeEntries.
const std::vector<Ref<AnimableState>>& FrameByFrameAnimationHandler::timeline() const {
    for (std::size_t frame = 0; frame < _timeline.size(); ++frame)
        materialize(frame);
    return _timeline;
}

void FrameByFrameAnimationHandler::clearStates() {
    _timeline.clear();
    _stored.clear();
    _block.clear();
    edited();
}

void FrameByFrameAnimationHandler::restoreState(int frame) {
    const auto state = stateAt(frame);
    if (const auto target = _target.lock(); state && target)
        state->setProperties(*target);
}

void FrameByFrameAnimationHandler::tweenToFrame(int frame, double seconds, const QString& easing) {
    const auto state = stateAt(frame);
    const auto target = _target.lock();
    if (!state || !target)
        return;
    const auto end = engine::decompose(state->transform);
    TweenPromise::tween(target,
                        {{"x", end.position.x},
                         {"y", end.position.y},
                         {"z", end.position.z},
                         {"rotationX", end.rotation.x},
                         {"rotationY", end.rotation.y},
                         {"rotationZ", end.rotation.z},
                         {"scaleX", end.scale.x},
                         {"scaleY", end.scale.y},
                         {"scaleZ", end.scale.z}},
                        seconds, 0ms, easing.isEmpty() ? TweenUtil::DefaultTransition : easing);
}

QByteArray FrameByFrameAnimationHandler::getSerializedData() const {
    // The inverted start lets the first position set both ends: x values 2, 5 and 3 end as 2 and
    // 5. An empty timeline still writes six bounds, which the reader expects before the entries.
    engine::Vector3 min(Infinity), max(-Infinity);
    for (const auto& state : timeline()) {
        const engine::Vector3 position = engine::positionOf(state->transform);
        min = glm::min(min, position);
        max = glm::max(max, position);
    }
    AnimableStateEncoder encoder;
    encoder.boundary = {min.x, min.y, min.z, max.x, max.y, max.z};
    codec::ByteWriter output;
    for (const double bound : encoder.boundary)
        output.write<double>(bound);
    writeEntries(output, _timeline, encoder);
    return output.bytes();
}

namespace {

/// Whether a frame record has the layout of a state without extras, to its last byte, so that it will decode.
bool isPlainRecord(QByteArrayView record) {
    static const QByteArray emptyExtras = QByteArray::fromHex("0a0b0101");
    if (record.size() < 2)
        return false;
    // The flags decide the size: with neither flag a plain record has 2 + 18 + 4 = 24 bytes, with
    // the precise matrix 2 + 64 + 4 = 70. An animated one adds a 2-byte count, that many bytes and
    // 4 more, so a count of 5 gives 24 + 11 = 35.
    const auto flags = qFromBigEndian<std::uint16_t>(record.data());
    qsizetype at = 2 + (flags & AnimableState::FLAG_PRECISE_MATRIX ? 64 : 18);
    if (record.size() < at + 4 || record.sliced(at, 4) != emptyExtras)
        return false;
    at += 4;
    if (flags & AnimableState::FLAG_ISANIMATED) {
        if (record.size() < at + 2)
            return false;
        at += 2 + qFromBigEndian<std::uint16_t>(record.data() + at) + 4;
    }
    // Equality refuses trailing bytes as well as a count that runs past the record's end.
    return at == record.size();
}

} // namespace

void FrameByFrameAnimationHandler::setSerializedData(const QByteArray& bytes, FrameExtrasBudget& budget) {
    // The entries are gathered in locals and taken over once the block is read whole, so a throw
    // leaves an empty timeline, not half of one.
    clearStates();
    codec::ByteReader input(bytes);
    for (double& bound : _encoder.boundary)
        bound = input.read<double>();
    std::vector<Ref<AnimableState>> timeline;
    std::vector<Stored> stored;
    while (input.remaining() > 0) {
        const auto tag = input.read<std::uint16_t>();
        if (tag == 0) {
            const auto repeated = input.read<std::uint16_t>();
            if (repeated >= timeline.size())
                throw codec::FormatError("FrameByFrameAnimationHandler: a repeat names frame " +
                                         QString::number(repeated) + ", which was not read before");
            // Takes the source of the named frame, not its number, which collapses chains: if 1
            // repeats 0 and 2 repeats 1, both have source 0. Offset and length are not used for a
            // repeat.
            stored.push_back({0, 0, stored[repeated].source});
            timeline.push_back(timeline[repeated]);
        } else {
            const auto length = input.read<std::uint32_t>();
            const qsizetype offset = input.position();
            const QByteArrayView record = input.readView(static_cast<qsizetype>(length));
            const auto frame = static_cast<std::size_t>(tag - 1);
            if (frame != timeline.size())
                throw codec::FormatError("FrameByFrameAnimationHandler: frame " + QString::number(frame) +
                                         " is out of order");
            // A plain record waits until it is shown, and builds no extras when it is; any other is read now, so that
            // damage shows at once and its extras are paid for from the file's budget.
            timeline.push_back(
                isPlainRecord(record) ? nullptr : _encoder.decode(QByteArray(record.data(), record.size()), budget));
            // Offsets count from the start of the whole block: the first record lies at 48 bytes
            // of bounds + 2 of tag + 4 of length = 54.
            stored.push_back({offset, record.size(), frame});
        }
        // Checked after each entry, because a repeat takes only 4 bytes and a small block can name
        // very many frames.
        if (timeline.size() > std::size_t(LessonBounds::MaxTimelineFrames))
            refuseLongTimeline("FrameByFrameAnimationHandler");
    }
    _block = bytes;
    _timeline = std::move(timeline);
    _stored = std::move(stored);
    edited();
}

bool FrameByFrameAnimationHandler::shareTimelineOf(const IAnimationHandler& other) {
    const auto* read = dynamic_cast<const FrameByFrameAnimationHandler*>(&other);
    if (!read)
        return false;
    // The states that wait in the block are made for each handler as it shows them: they cost no more than a plain
    // frame, which the bound on frame states counts at each use.
    _encoder.boundary = read->_encoder.boundary;
    // States, offsets and block must come from the same handler as the range above, since a
    // waiting record is decoded with that range.
    _timeline = read->_timeline;
    _stored = read->_stored;
    _block = read->_block;
    edited();
    return true;
}

bool KeyframeAnimationHandler::shareTimelineOf(const IAnimationHandler& other) {
    const auto* read = dynamic_cast<const KeyframeAnimationHandler*>(&other);
    if (!read)
        return false;
    // Copies pointers, not states: a later save here puts a new state in its slot and leaves the
    // other handler's timeline as it was.
    _keyframes = read->_keyframes;
    edited();
    return true;
}

void KeyframeAnimationHandler::saveState(int frame) {
    checkFrame(frame);
    const auto state = capture();
    if (!state)
        return;
    // Without a stored range a quantised translation would read back as 0.
    state->setFlag(AnimableState::FLAG_PRECISE_MATRIX, true);
    const auto index = static_cast<std::size_t>(frame);
    // Skipped frames stay null: a first save at frame 5 makes six slots, of which 0 to 4 hold no
    // keyframe.
    if (index >= _keyframes.size())
        _keyframes.resize(index + 1);
    _keyframes[index] = state;
    edited();
}

void KeyframeAnimationHandler::tweenToFrame(int, double, const QString&) {
    throw Error("Not implemented.");
}

QByteArray KeyframeAnimationHandler::getSerializedData() const {
    std::vector<Ref<AnimableState>> filled = _keyframes;
    // Going forwards lets each filled gap feed the next: A, null, null, B becomes A, A, A, B. The
    // copies encode to equal bytes, so writeEntries makes them 4-byte repeats.
    for (std::size_t frame = 1; frame < filled.size(); ++frame)
        if (!filled[frame])
            filled[frame] = filled[frame - 1];
    // Slots before the first keyframe have nothing to repeat and are still null; writeEntries must
    // not meet them.
    std::erase(filled, nullptr);
    codec::ByteWriter output;
    writeEntries(output, filled, _encoder);
    return output.bytes();
}

void KeyframeAnimationHandler::setSerializedData(const QByteArray& bytes, FrameExtrasBudget& budget) {
    _keyframes.clear();
    codec::ByteReader input(bytes);
    std::vector<Ref<AnimableState>> keyframes;
    // The store has to fill the same vector that readEntries checks tags and repeats against.
    // Those checks keep the frame at or below its size, so a resize adds one slot.
    readEntries(input, _encoder, budget, keyframes, [&](int frame, const Ref<AnimableState>& state) {
        if (static_cast<std::size_t>(frame) >= keyframes.size())
            keyframes.resize(static_cast<std::size_t>(frame) + 1);
        keyframes[static_cast<std::size_t>(frame)] = state;
        if (keyframes.size() > std::size_t(LessonBounds::MaxTimelineFrames))
            refuseLongTimeline("KeyframeAnimationHandler");
    });
    _keyframes = std::move(keyframes);
    edited();
}

Ref<IAnimationHandler> AnimationHandlers::createHandler(const QString& id) {
    const QString wanted = id.isEmpty() ? DEFAULT_HANDLER_ID : id;
    // For an unknown id QMap::value gives a null function pointer and inserts nothing.
    const auto factory = factories().value(wanted);
    if (!factory)
        throw codec::FormatError("AnimationHandlers: no handler is registered as \"" + wanted + '"');
    return factory();
}

void AnimationHandlers::addHandler(const QString& id, Factory factory) {
    factories().insert(id, factory);
}

} // namespace lm::animator
