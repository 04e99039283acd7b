#pragma once

#include "platform/core/object.h"

#include <QString>

namespace lm {

namespace display {
class Container;
}

/// The few facts about the shell's interface that the libraries below it need. The shell writes them, and offers them
/// to modules under its own names.
struct ShellState {
    /// The root view of the 2D layer, which dialogs join; null until there is one.
    Weak<display::Container> root;
    /// The id of the page that the root view's navigator shows; empty while there is none.
    QString activeScreenID;
    /// The theme is in place, so text can be drawn.
    bool isGpuStageReady = false;
    /// A dialog is shown, or a press began on the 2D layer: the 3D views must ignore the mouse.
    bool blocksUserInteraction = false;

    bool isMenuBarOpen = false;
    /// The bar's lower edge as it slides; 0 while it is hidden.
    double menuBarBottom = 0;
    double menuBarHeight() const;
};

ShellState& shellState();

} // namespace lm
