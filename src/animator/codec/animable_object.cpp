/*
 * Ties a scene node to its recorded timeline and carries that timeline between stored bytes and a
 * live handler. Bytes read from a record wait in `serializedData` until `initHandler` or
 * `setHandler` moves them into a handler, which from then on records, restores and tweens frames;
 * `serialize` puts bytes back for saving. The target must be set before the handler is made,
 * because the handler receives it only at that moment. The rest picks the animable class for a
 * node, exposes a camera's interest point as a property, and reads and writes the marks in a
 * node's extra map.
 */
#include "animator/codec/animable_object.h"

#include "animator/codec/animable_state.h"
#include "animator/records/animable_extra_properties.h"
#include "platform/codec/json.h"
#include "platform/core/property_table.h"
#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "viewmanager/cameracontroller/camera_interest.h"
#include "viewmanager/cameracontroller/interest_camera_controller.h"

namespace lm::animator {

// `_target` is initialised before the body runs, so `setAssetUid` can already mark the node.
AnimableObject::AnimableObject(QString uid, Ref<engine::Node> target) : _target(std::move(target)) {
    setAssetUid(uid);
}

// Without a target only the field changes. `setTarget` writes no mark, so a node assigned later
// carries the uid only after another call to this.
void AnimableObject::setAssetUid(const QString& uid) {
    _uid = uid;
    if (_target)
        _target->extra.set(AnimableExtraProperties::UID, uid);
}

void AnimableObject::initHandler(const IAnimationHandler* readBefore, FrameExtrasBudget* budget) {
    if (_handler)
        return;
    // Sharing is tried on a fresh handler that already has its target. If `shareTimelineOf`
    // declines, that handler is dropped and `setHandler` below builds another from the bytes.
    if (readBefore) {
        auto handler = AnimationHandlers::createHandler(controller_id);
        handler->assignTarget(_target, _properties);
        if (handler->shareTimelineOf(*readBefore)) {
            // The states now come from `readBefore`, so this copy of the bytes is released. Null,
            // not merely empty, is what `setHandler` takes to mean that nothing waits to be read.
            serializedData = QByteArray();
            _handler = std::move(handler);
            return;
        }
    }
    setHandler(controller_id, budget);
}

// Replaces any current handler, and unlike `initHandler` does so on every call. The new one is
// installed last, so when creating it or reading the bytes throws, the former handler stays in
// place.
void AnimableObject::setHandler(const QString& id, FrameExtrasBudget* budget) {
    controller_id = id;
    auto handler = AnimationHandlers::createHandler(id);
    handler->assignTarget(_target, _properties);
    if (!serializedData.isNull()) {
        FrameExtrasBudget own;
        // The exchange hands the bytes over once and leaves null behind: a second call finds
        // nothing to read and starts a handler without them. `own` serves only when the caller
        // shares no budget.
        handler->setSerializedData(std::exchange(serializedData, QByteArray()), budget ? *budget : own);
    }
    _handler = std::move(handler);
}

// This and the three calls below pass straight to the handler and do nothing until one has been
// made.
void AnimableObject::saveState(int frame) {
    if (_handler)
        _handler->saveState(frame);
}

void AnimableObject::restoreState(int frame) {
    if (_handler)
        _handler->restoreState(frame);
}

void AnimableObject::clearStates() {
    if (_handler)
        _handler->clearStates();
}

void AnimableObject::tweenToFrame(int frame, double seconds, const QString& easing) {
    if (_handler)
        _handler->tweenToFrame(frame, seconds, easing);
}

std::uint64_t AnimableObject::serialize() {
    // Taking the block out of `_prepared` makes it good for one call at most, whichever branch
    // follows.
    const Prepared prepared = std::exchange(_prepared, {});
    if (!_handler)
        return 0;
    // The block stands only if the handler, its edit count and the matrix setting all match those
    // it was made from. Prepared at 7 edits with the handler now at 8, it is dropped and the
    // timeline encoded again. An empty `_prepared` holds a null handler and so cannot match, since
    // `_handler` is known to be set here.
    if (prepared.handler == _handler && prepared.edits == _handler->edits() &&
        prepared.precise == AnimableStateEncoder::forcePreciseMatrix()) {
        serializedData = prepared.block;
        return prepared.run;
    }
    serializedData = _handler->getSerializedData();
    return 0;
}

// The earlier block is cleared first, so a failure cannot leave an outdated one for `serialize`.
// `run` is handed back by `serialize` when it uses the block; as 0 means newly made bytes there, a
// caller that must tell the two apart passes a non-zero number.
QByteArray AnimableObject::prepareBlock(std::uint64_t run) {
    _prepared = {};
    if (!_handler)
        return {};
    try {
        _prepared = {_handler, _handler->edits(), AnimableStateEncoder::forcePreciseMatrix(),
                     _handler->getSerializedData(), run};
    } catch (const Error&) {
        // The error is not reported here. With nothing prepared, `serialize` encodes the timeline
        // itself, and its error reaches the caller.
        _prepared = {};
    }
    return _prepared.block;
}

// The labels are stored as JSON text in the node's extra map, not as live records, so later
// changes to a `LabelData` need another call. Without a target they are not kept.
void AnimableObject::setLabelsData(const std::vector<Ref<LabelData>>& labels) {
    if (!_target)
        return;
    std::vector<Value> records(labels.begin(), labels.end());
    _target->extra.set(AnimableExtraProperties::LABELS, codec::jsonText(Value::list(std::move(records))));
}

std::vector<Ref<LabelData>> AnimableObject::getLabelsData() const {
    const Value text = _target ? _target->extra.get(AnimableExtraProperties::LABELS) : Value();
    // No target, or an extra that is not text, counts as having no labels. Text that does not
    // parse to a list, such as "{}", throws below.
    if (!text.isText())
        return {};
    const Value parsed = codec::tryParseJson(text.toString().toUtf8());
    if (!parsed.isList())
        throw Error(_uid + ": Malformed label data (expected: Array of AnimableExtraLabelData)");
    std::vector<Ref<LabelData>> labels;
    for (const auto& item : parsed.items())
        labels.push_back(LabelData::from(item));
    return labels;
}

// The table is built on the first call and shared by all instances. Its accessors cast without a
// check, so they must only be given objects of this class. Writing "_uid" sets the field alone,
// while "asset_uid" goes through `setAssetUid` and marks the target too.
const PropertyTable& AnimableObject::properties() const {
    static const PropertyTable table{
        Object::properties(),
        {
            {"_uid", [](const Object& o) { return Value(static_cast<const AnimableObject&>(o)._uid); },
             [](Object& o, const Value& v) { static_cast<AnimableObject&>(o)._uid = v.toString(); }},
            property("controller_id", &AnimableObject::controller_id),
            property("serializedData", &AnimableObject::serializedData),
            property("asset_uid", &AnimableObject::assetUid, &AnimableObject::setAssetUid),
        }};
    return table;
}

namespace {

// Null when the target is no camera, or its controller is missing or of another type. The pointer
// is borrowed from the camera, so use it at once and do not keep it.
InterestCameraController* orbitControllerOf(const Ref<engine::Node>& target) {
    const auto camera = as<engine::Camera>(target);
    return camera ? dynamic_cast<InterestCameraController*>(camera->controller().get()) : nullptr;
}

} // namespace

std::optional<engine::Vector3> AnimableCamera::interestPoint() const {
    const auto* controller = orbitControllerOf(getTarget());
    return controller ? std::optional(controller->interest()->position()) : std::nullopt;
}

void AnimableCamera::setInterestPoint(const std::optional<engine::Vector3>& point) {
    if (auto* controller = orbitControllerOf(getTarget()); controller && point)
        controller->interest()->setPosition(*point);
}

// The base entries come first, then the interest point, which is read from the live controller
// each time and not kept in this object.
const PropertyTable& AnimableCamera::properties() const {
    static const PropertyTable table{
        AnimableObject::properties(),
        {{"interestPoint",
          [](const Object& object) {
              const auto point = static_cast<const AnimableCamera&>(object).interestPoint();
              // No controller is written as null. Reading null back gives no point, and
              // `setInterestPoint` then leaves the controller alone.
              if (!point)
                  return Value(nullptr);
              auto record = make<Vector3DRecord>();
              record->x = point->x;
              record->y = point->y;
              record->z = point->z;
              return Value(record);
          },
          [](Object& object, const Value& value) {
              const auto record = value.asObject<Vector3DRecord>();
              static_cast<AnimableCamera&>(object).setInterestPoint(
                  record ? std::optional(engine::Vector3(record->x, record->y, record->z)) : std::nullopt);
          }}}};
    return table;
}

// The `if (target)` test accepts any node, so a new kind has to be tested before it. A null target
// gives null.
Ref<AnimableObject> makeAnimable(const QString& uid, const Ref<engine::Node>& target) {
    if (as<engine::Mesh>(target))
        return make<AnimableMesh>(uid, target);
    if (as<engine::LineSet>(target))
        return make<AnimableSegmentSet>(uid, target);
    if (as<engine::Camera>(target))
        return make<AnimableCamera>(uid, target);
    if (as<engine::Light>(target))
        return make<AnimableLight>(uid, target);
    if (target)
        return make<AnimableContainer>(uid, target);
    return nullptr;
}

// A null object and a missing key both give an undefined value.
Value Object3DHelper::getExtra(const engine::Node* object, const QString& key) {
    return object && object->extra.contains(key) ? object->extra.get(key) : Value();
}

// The result says only whether there was an object to write to, not whether the value changed.
bool Object3DHelper::setExtra(engine::Node* object, const QString& key, const Value& value) {
    if (!object)
        return false;
    object->extra.set(key, value);
    return true;
}

bool Object3DHelper::setExtras(engine::Node* object, const std::vector<std::pair<QString, Value>>& values) {
    if (!object)
        return false;
    // Pairs are written in order, so the last value stands when a key occurs twice.
    for (const auto& [key, value] : values)
        object->extra.set(key, value);
    return true;
}

bool Object3DHelper::hasExtra(const engine::Node* object, const QString& key) {
    const Value value = getExtra(object, key);
    // Relies on the order of `Value::Kind`: kinds from `Bytes` upwards count as present whatever
    // they contain, so even an empty byte array does. Lower kinds go by `toBool`, so a stored 0
    // answers the same as a missing key.
    return value.kind() >= Value::Kind::Bytes || value.toBool();
}

void Object3DHelper::setAnimable(engine::Node* object, const QString& name) {
    setExtra(object, AnimableExtraProperties::ANIMABLE, 1);
    // An empty name leaves a name stored earlier as it is.
    if (!name.isEmpty())
        setExtra(object, AnimableExtraProperties::NAME, name);
}

} // namespace lm::animator
