#include "animator/codec/animation_handlers.h"

#include "foundation/tween/tween_promise.h"
#include "platform/core/global.h"

#include <QMap>

namespace lm::animator {
namespace {

constexpr int MaxFrames = 65535;

Global<QMap<QString, AnimationHandlers::Factory>> handlerFactories;

QMap<QString, AnimationHandlers::Factory>& factories() {
    if (handlerFactories->isEmpty()) {
        handlerFactories->insert(FrameByFrameAnimationHandler::ID,
                                 []() -> Ref<IAnimationHandler> { return make<FrameByFrameAnimationHandler>(); });
        handlerFactories->insert(KeyframeAnimationHandler::ID,
                                 []() -> Ref<IAnimationHandler> { return make<KeyframeAnimationHandler>(); });
    }
    return *handlerFactories;
}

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

void IAnimationHandler::writeEntries(codec::ByteWriter& output, const std::vector<Ref<AnimableState>>& states,
                                     const AnimableStateEncoder& encoder) {
    if (states.size() > MaxFrames)
        throw codec::FormatError("IAnimationHandler: a timeline holds at most 65535 frames");
    QByteArray lastFull;
    int lastFullFrame = -1;
    for (std::size_t frame = 0; frame < states.size(); ++frame) {
        const QByteArray record = encoder.encode(*states[frame]);
        if (lastFullFrame >= 0 && record == lastFull) {
            output.write<std::uint16_t>(0);
            output.write<std::uint16_t>(static_cast<std::uint16_t>(lastFullFrame));
            continue;
        }
        output.write<std::uint16_t>(static_cast<std::uint16_t>(frame + 1));
        output.write<std::uint32_t>(static_cast<std::uint32_t>(record.size()));
        output.writeBytes(record);
        lastFull = record;
        lastFullFrame = static_cast<int>(frame);
    }
}

template <class Store>
void IAnimationHandler::readEntries(codec::ByteReader& input, const AnimableStateEncoder& encoder,
                                    std::vector<Ref<AnimableState>>& states, Store store) {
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
        const QByteArray record = input.readBytes(static_cast<qsizetype>(length));
        if (tag - 1u > states.size())
            throw codec::FormatError("IAnimationHandler: frame " + QString::number(tag - 1) + " skips frames");
        store(tag - 1, encoder.decode(record));
    }
}

void FrameByFrameAnimationHandler::saveState(int frame) {
    checkFrame(frame);
    const auto state = capture();
    if (!state)
        return;
    const auto index = static_cast<std::size_t>(frame);
    if (index < _timeline.size())
        _timeline[index] = state;
    else if (index == _timeline.size())
        _timeline.push_back(state);
    else
        throw Error("FrameByFrameAnimationHandler: frame " + QString::number(frame) + " would leave a gap");
}

Ref<AnimableState> FrameByFrameAnimationHandler::stateAt(int frame) const {
    if (_timeline.empty())
        return nullptr;
    return frame >= 0 && static_cast<std::size_t>(frame) < _timeline.size() ? _timeline[static_cast<std::size_t>(frame)]
                                                                            : _timeline.back();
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
    engine::Vector3 min(Infinity), max(-Infinity);
    for (const auto& state : _timeline) {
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

void FrameByFrameAnimationHandler::setSerializedData(const QByteArray& bytes) {
    _timeline.clear();
    codec::ByteReader input(bytes);
    for (double& bound : _encoder.boundary)
        bound = input.read<double>();
    std::vector<Ref<AnimableState>> timeline;
    readEntries(input, _encoder, timeline, [&](int frame, const Ref<AnimableState>& state) {
        if (static_cast<std::size_t>(frame) == timeline.size())
            timeline.push_back(state);
        else
            timeline[static_cast<std::size_t>(frame)] = state;
        if (timeline.size() > MaxFrames)
            throw codec::FormatError("FrameByFrameAnimationHandler: the timeline is too long");
    });
    _timeline = std::move(timeline);
}

void KeyframeAnimationHandler::saveState(int frame) {
    checkFrame(frame);
    const auto state = capture();
    if (!state)
        return;
    // Without a stored range a quantised translation would read back as 0.
    state->setFlag(AnimableState::FLAG_PRECISE_MATRIX, true);
    const auto index = static_cast<std::size_t>(frame);
    if (index >= _keyframes.size())
        _keyframes.resize(index + 1);
    _keyframes[index] = state;
}

void KeyframeAnimationHandler::tweenToFrame(int, double, const QString&) {
    throw Error("Not implemented.");
}

QByteArray KeyframeAnimationHandler::getSerializedData() const {
    std::vector<Ref<AnimableState>> filled = _keyframes;
    for (std::size_t frame = 1; frame < filled.size(); ++frame)
        if (!filled[frame])
            filled[frame] = filled[frame - 1];
    std::erase(filled, nullptr);
    codec::ByteWriter output;
    writeEntries(output, filled, _encoder);
    return output.bytes();
}

void KeyframeAnimationHandler::setSerializedData(const QByteArray& bytes) {
    _keyframes.clear();
    codec::ByteReader input(bytes);
    std::vector<Ref<AnimableState>> keyframes;
    readEntries(input, _encoder, keyframes, [&](int frame, const Ref<AnimableState>& state) {
        if (static_cast<std::size_t>(frame) >= keyframes.size())
            keyframes.resize(static_cast<std::size_t>(frame) + 1);
        keyframes[static_cast<std::size_t>(frame)] = state;
        if (keyframes.size() > MaxFrames)
            throw codec::FormatError("KeyframeAnimationHandler: the timeline is too long");
    });
    _keyframes = std::move(keyframes);
}

Ref<IAnimationHandler> AnimationHandlers::createHandler(const QString& id) {
    const QString wanted = id.isEmpty() ? DEFAULT_HANDLER_ID : id;
    const auto factory = factories().value(wanted);
    if (!factory)
        throw codec::FormatError("AnimationHandlers: no handler is registered as \"" + wanted + '"');
    return factory();
}

void AnimationHandlers::addHandler(const QString& id, Factory factory) {
    factories().insert(id, factory);
}

} // namespace lm::animator
