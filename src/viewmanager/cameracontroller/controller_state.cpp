/*
 * Copies, writes and reads a position on an orbit by walking one table of its numbers. The
 * interest point comes from the attached interest if there is one, and otherwise from the state's
 * own field. `serialize` and `toString` share the record that `describe` builds, while
 * `deserialize` reads member by member and skips what it cannot use.
 */
#include "viewmanager/cameracontroller/controller_state.h"

#include "platform/codec/json.h"
#include "viewmanager/cameracontroller/camera_numbers.h"
#include "viewmanager/cameracontroller/vector_value.h"

namespace lm {
namespace {

// A number added here takes part in copying, in the JSON text and in `toString`. The keys are the
// stored format: with a changed key, texts written earlier leave that field as it is.
constexpr std::pair<const char*, double ControllerState::*> NUMBERS[] = {{"tilt", &ControllerState::tiltAngle},
                                                                         {"pan", &ControllerState::panAngle},
                                                                         {"distance", &ControllerState::distance},
                                                                         {"panOffset", &ControllerState::panOffset},
                                                                         {"tiltOffset", &ControllerState::tiltOffset}};

void read(const Value& value, double& field) {
    // The number is read from its text, so one stored as a string, such as "45", works as well.
    if (value.toBool())
        field = finiteOr(parseLeadingNumber(value.toString()), field);
}

void read(const Value& value, QString& field) {
    if (value.toBool())
        field = value.toString();
}

Value describe(const ControllerState& state) {
    const Value record = Value::map();
    for (const auto& [key, field] : NUMBERS)
        record.set(key, state.*field);
    // Taken through `interestPosition`, so an attached state writes the point of its interest and
    // not its own field.
    record.set("interest", toValue(state.interestPosition()));
    record.set("offsetObjectId", toValue(state.offsetObjectId));
    record.set("controllerType", state.controllerType);
    return record;
}

} // namespace

void ControllerState::setInterestPosition(const engine::Vector3& point) {
    // Missing coordinates are filled from the point in force, which may be the interest's. The
    // interest may still limit the point to its bounds, and then its position is the one that
    // `interestPosition` returns.
    _ownInterest = finiteOr(point, interestPosition());
    if (_interest)
        _interest->fixPosition(_ownInterest);
}

ControllerState& ControllerState::copyFrom(const ControllerState& source, const Ref<SimpleBounds>& bounds) {
    // Tested number by number: a NaN pan in the source keeps this pan, and the rest is still
    // copied.
    for (const auto& [key, field] : NUMBERS)
        this->*field = finiteOr(source.*field, this->*field);
    offsetObjectId = source.offsetObjectId;
    controllerType = source.controllerType;
    if (_interest) {
        // The bounds go in before the point, because a new box does not limit a point that is
        // already set. The clone keeps later changes of the caller's box away from this interest.
        _interest->setBounds(bounds ? bounds->clone() : nullptr);
        setInterestPosition(source.interestPosition());
    }
    return *this;
}

QString ControllerState::serialize() const {
    return codec::jsonText(describe(*this));
}

void ControllerState::deserialize(const QString& json) {
    const Value record = codec::parseJson(json.toUtf8());
    for (const auto& [key, field] : NUMBERS)
        read(record[key], this->*field);
    // Each coordinate is read by itself, so a record with just `x` leaves `y` and `z` alone.
    read(record["interest"]["x"], _ownInterest.x);
    read(record["interest"]["y"], _ownInterest.y);
    read(record["interest"]["z"], _ownInterest.z);
    read(record["offsetObjectId"], offsetObjectId);
    read(record["controllerType"], controllerType);
}

QString ControllerState::toString() const {
    QString text = "ControllerState";
    for (const auto& [key, value] : describe(*this).members())
        text += QString("\n  %1: %2").arg(key, codec::jsonText(value));
    return text;
}

} // namespace lm
