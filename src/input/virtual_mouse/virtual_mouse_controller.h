#pragma once

#include "platform/core/callback.h"
#include "platform/runtime/window/keys.h"

#include <QPointF>

namespace lm {

/// Lets the keyboard drive the pointer: the arrows move it, Shift and Alt are its buttons, "+" and "-" its wheel. F9
/// switches the mode, and the choice is stored. Positions are pixels of the native stage. While the shell shows its
/// connect page, every key is left to that page's web view.
struct VirtualMouseController {
    VirtualMouseController() = delete;

    static constexpr Key LEFT_BUTTON_KEY = Key::Shift;
    static constexpr Key RIGHT_BUTTON_KEY = Key::Alt;

    /// May change the position to which the pointer is about to move.
    using Filter = Callback<QPointF&>;

    /// Takes the stored choice, without a banner, and starts listening for the keys.
    static void init();

    static bool VIRTUALMOUSE_ENABLED();
    /// Stores the choice; a change is announced with a banner.
    static void setVirtualMouseEnabled(bool enabled);

    static double mouseX();
    static double mouseY();
    /// One frame's step; each of the two is −1, 0 or 1. The steps grow while they follow one another.
    static void moveBy(int dx, int dy);
    static void moveTo(double x, double y);

    /// False when the filter is there already. Filters run in the order added.
    static bool addFilterHook(const Filter& filter);
    static void removeFilterHook(const Filter& filter);
};

} // namespace lm
