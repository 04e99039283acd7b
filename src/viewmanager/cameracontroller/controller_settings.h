#pragma once

#include "viewmanager/cameracontroller/controller_state.h"

namespace lm {

/// How a camera controller behaves, and, in its state, where it is heading.
class ControllerSettings : public Object {
public:
    /// Tilt 30, pan 180, distance 100 (from 1 to 1000) and 4 steps.
    static const ControllerSettings& factoryDefaults();
    static Ref<ControllerSettings> fromDefaults() { return factoryDefaults().clone(); }

    /// Every update moves each eased value 1 / (steps + 1) of the way that is left.
    double steps = 0;
    /// Keeps the pan within one turn and eases it the short way round.
    bool wrapPanAngle = true;
    /// Stretches the orbit vertically.
    double yFactor = 1;
    /// An eased value this close to its target jumps to it.
    double valueApproximation = 0.01;
    QString controllerType = CameraControllerType::INTEREST_CONTROLLER;
    /// Never null.
    Ref<ControllerState> state = make<ControllerState>();

    /// The state's values. Setting one clamps it to its limits; one that is not finite changes nothing.
    double panAngle() const { return state->panAngle; }
    double tiltAngle() const { return state->tiltAngle; }
    double distance() const { return state->distance; }
    void setPanAngle(double degrees) { _pan.apply(degrees, state->panAngle); }
    void setTiltAngle(double degrees) { _tilt.apply(degrees, state->tiltAngle); }
    void setDistance(double distance) { _distance.apply(distance, state->distance); }

    /// Setting a limit clamps the present value at once. NaN is no limit.
    double minPanAngle() const { return _pan.min; }
    double maxPanAngle() const { return _pan.max; }
    double minTiltAngle() const { return _tilt.min; }
    double maxTiltAngle() const { return _tilt.max; }
    double minDistance() const { return _distance.min; }
    double maxDistance() const { return _distance.max; }
    void setMinPanAngle(double limit);
    void setMaxPanAngle(double limit);
    void setMinTiltAngle(double limit);
    void setMaxTiltAngle(double limit);
    void setMinDistance(double limit);
    void setMaxDistance(double limit);

    Ref<ControllerSettings> clone() const;
    /// When this state is attached, its interest loses its bounds and moves to the source's point.
    ControllerSettings& copyFrom(const ControllerSettings& source);

    /// The JSON text that projects, lessons and slides store. It holds neither limits nor offsets.
    QString serialize() const;
    /// Members that are missing or no number leave the present value. Throws, before any change, for a text that is
    /// not JSON.
    void deserialize(const QString& json);
    QString toString() const;

private:
    struct Limits {
        double min = NaN;
        double max = NaN;

        void apply(double value, double& field) const;
    };

    Limits _pan;
    Limits _tilt;
    Limits _distance;
};

} // namespace lm
