#pragma once

/// The words in which cameras are steered. They are texts because they are stored and sent with events.

#include "viewmanager/cameracontroller/spherical_coordinate.h"

namespace lm {

/// What a drag does.
struct ControllerMode {
    /// Circles the interest.
    static constexpr const char* ORBIT = "ORBIT";
    /// Turns the camera where it stands.
    static constexpr const char* ROTATE = "ROTATE";
    /// Moves the interest sideways.
    static constexpr const char* TRANSLATE = "TRANSLATE";
};

struct Direction {
    static constexpr const char* UP = "up";
    static constexpr const char* DOWN = "down";
    static constexpr const char* LEFT = "left";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* FORWARD = "forward";
    static constexpr const char* BACKWARD = "backward";
};

struct CameraControllerType {
    static constexpr const char* FIRST_PERSON_CONTROLLER = "FirstPersonCameraController";
    static constexpr const char* INTEREST_CONTROLLER = "InterestCameraController";
};

/// The sides of the orientation cube.
struct Face {
    static constexpr const char* FRONT = "front";
    static constexpr const char* BACK = "back";
    static constexpr const char* LEFT = "left";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* TOP = "top";
    static constexpr const char* BOTTOM = "bottom";

    /// The pan and tilt from which a camera sees that side; nothing for any other name.
    static std::optional<SphericalCoordinate> getFace(const QString& face);
};

} // namespace lm
