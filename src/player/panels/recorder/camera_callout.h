#pragma once

#include "platform/kit/buttons/button.h"

namespace lm::player {

/// The chooser that the camera-lock buttons of both lesson bars open: "camera locked" plays the lesson with the
/// recording's camera, "camera unlocked" lets the user move it. One at a time; the button stays selected while it is
/// open and is deselected when it closes, whatever closes it.
struct CameraCallout {
    CameraCallout() = delete;

    /// The handler hears true for the locked camera and false for the free one, and then the chooser closes. Closing
    /// it otherwise calls nothing.
    static void show(kit::Button& button, Callback<bool> selectionHandler);
    static void close();
    /// Closes it if it was opened at that button: for a button that goes, whose handler must hear no more.
    static void closeAt(const kit::Button& button);
    static bool isOpen();
    /// The open chooser's rows, for the tests; null when closed.
    static kit::Button* rowAt(int index);
};

} // namespace lm::player
