/*
 * Lays limits and easing options over a state that holds the actual pan, tilt and distance. The
 * setters clamp through `Limits::apply` and write straight into that state, so there is no second
 * copy to keep in step. Copying transfers the contents of the state and not the pointer, which
 * leaves two settings independent of each other. The JSON text carries the values without the
 * limits, and reading it clamps them to the limits of the reader.
 */
#include "viewmanager/cameracontroller/controller_settings.h"

#include "platform/codec/json.h"
#include "platform/core/global.h"
#include "viewmanager/cameracontroller/camera_numbers.h"
#include "viewmanager/cameracontroller/vector_value.h"

namespace lm {
namespace {

constexpr double DEFAULT_TOLERANCE = 0.01;

Global<Ref<ControllerSettings>> factorySettings{[] {
    // Limits start as NaN, so the values go in unclamped and each limit set afterwards clamps what
    // is there: a distance of 100 stays 100 between 1 and 1000.
    auto settings = make<ControllerSettings>();
    settings->steps = 4;
    settings->setTiltAngle(30);
    settings->setPanAngle(180);
    settings->setDistance(100);
    settings->setMinPanAngle(-Infinity);
    settings->setMaxPanAngle(Infinity);
    settings->setMinTiltAngle(-MAX_TILT);
    settings->setMaxTiltAngle(MAX_TILT);
    settings->setMinDistance(1);
    settings->setMaxDistance(1000);
    return settings;
}};

double nonZeroOr(const Value& value, double fallback) {
    const double number = numberIn(value);
    // Zero counts as missing, so a stored `steps` of 0 gives the fallback. NaN differs from 0 and
    // is caught by `finiteOr`.
    return number != 0 ? finiteOr(number, fallback) : fallback;
}

} // namespace

const ControllerSettings& ControllerSettings::factoryDefaults() {
    // Shared by all callers; whoever wants to change something takes a clone, as `fromDefaults`
    // does.
    return *factorySettings.get();
}

void ControllerSettings::Limits::apply(double value, double& field) const {
    // Finiteness is tested after clamping, so the result decides and not the value that was passed
    // in.
    field = finiteOr(SimpleBounds::limitated(value, min, max), field);
}

void ControllerSettings::setMinPanAngle(double limit) {
    _pan.min = limit;
    // Setting the present value again is what clamps it: a pan of 180 becomes 90 when the maximum
    // drops to 90. The other limit setters work the same way.
    setPanAngle(panAngle());
}

void ControllerSettings::setMaxPanAngle(double limit) {
    _pan.max = limit;
    setPanAngle(panAngle());
}

void ControllerSettings::setMinTiltAngle(double limit) {
    _tilt.min = limit;
    setTiltAngle(tiltAngle());
}

void ControllerSettings::setMaxTiltAngle(double limit) {
    _tilt.max = limit;
    setTiltAngle(tiltAngle());
}

void ControllerSettings::setMinDistance(double limit) {
    _distance.min = limit;
    setDistance(distance());
}

void ControllerSettings::setMaxDistance(double limit) {
    _distance.max = limit;
    setDistance(distance());
}

Ref<ControllerSettings> ControllerSettings::clone() const {
    auto copy = make<ControllerSettings>();
    copy->copyFrom(*this);
    return copy;
}

ControllerSettings& ControllerSettings::copyFrom(const ControllerSettings& source) {
    steps = source.steps;
    wrapPanAngle = source.wrapPanAngle;
    yFactor = source.yFactor;
    _pan = source._pan;
    _tilt = source._tilt;
    _distance = source._distance;
    // Copies into the existing state, so an interest attached to it stays attached. The values
    // arrive unclamped, which suits the source's limits copied just above.
    state->copyFrom(*source.state);
    valueApproximation = source.valueApproximation;
    controllerType = source.controllerType;
    return *this;
}

QString ControllerSettings::serialize() const {
    // `wrapPanAngle` is not written either, so a reader keeps its own.
    const Value record = Value::map({{"version", "1"},
                                     {"interestPosition", toValue(state->interestPosition())},
                                     {"panAngle", panAngle()},
                                     {"tiltAngle", tiltAngle()},
                                     {"distance", distance()},
                                     {"steps", steps},
                                     {"yFactor", yFactor},
                                     {"valtolerance", valueApproximation},
                                     {"controllerType", controllerType}});
    // Left out when empty; `deserialize` then keeps the id it has.
    if (!state->offsetObjectId.isEmpty())
        record.set("offsetObjectId", state->offsetObjectId);
    return codec::jsonText(record);
}

void ControllerSettings::deserialize(const QString& json) {
    const Value record = codec::parseJson(json.toUtf8());
    // Either key may hold the point. When both do, "lookAtPosition" is read last and wins.
    for (const char* key : {"interestPosition", "lookAtPosition"}) {
        if (!record[key].isNull())
            state->setInterestPosition(fromValue<engine::Vector3>(record[key]));
    }
    if (record.contains("offsetObjectId"))
        state->offsetObjectId = record["offsetObjectId"].toString();
    // These go through the setters, so a stored distance of 5000 becomes 1000 where that is the
    // maximum.
    setPanAngle(numberIn(record["panAngle"]));
    setTiltAngle(numberIn(record["tiltAngle"]));
    setDistance(numberIn(record["distance"]));
    steps = nonZeroOr(record["steps"], steps);
    yFactor = nonZeroOr(record["yFactor"], yFactor);
    // Falls back to the constant and not to the present value, unlike the two lines above.
    valueApproximation = nonZeroOr(record["valtolerance"], DEFAULT_TOLERANCE);
    if (record.contains("controllerType"))
        controllerType = record["controllerType"].toString();
}

QString ControllerSettings::toString() const {
    const auto range = [](const Limits& limits) { return numberText(limits.min) + " to " + numberText(limits.max); };
    // All texts go into one `arg` call, so a "%1" inside one of them is not taken for a
    // placeholder.
    return QString("ControllerSettings\n  steps: %1\n  wrapPanAngle: %2\n  yFactor: %3\n  valueApproximation: %4\n"
                   "  pan: %5\n  tilt: %6\n  distance: %7\n  controllerType: %8\n%9")
        .arg(numberText(steps), Value(wrapPanAngle).toString(), numberText(yFactor), numberText(valueApproximation),
             range(_pan), range(_tilt), range(_distance), controllerType, state->toString());
}

} // namespace lm
