/*
 * Translates between the three modes on offer and the input adapter's two flags, which it also
 * stores in the configuration.
 */
#include "screens/menu/interaction_mode.h"

#include "model/config/config.h"
#include "viewmanager/gestures/native_input_adapter.h"

namespace lm {

const std::array<InteractionMode, 3>& InteractionMode::all() {
    static constexpr std::array<InteractionMode, 3> modes{{
        {Word::TOUCH, "touch", true, false},
        {Word::MOUSE, "mouse", false, true},
        {Word::TOUCH_AND_MOUSE, "mouse-touch", true, true},
    }};
    return modes;
}

// The results are positions in all(), so its order must not change alone. Without an adapter, or
// with mouse handling off, the answer is touch, at 0.
int InteractionMode::currentIndex() {
    const auto* adapter = NativeInputAdapter::instance();
    if (!adapter || !adapter->explicitlyHandleMouseEvents())
        return 0;
    return adapter->explicitlyHandleTouchEvents() ? 2 : 1;
}

void InteractionMode::apply() const {
    if (auto* adapter = NativeInputAdapter::instance()) {
        adapter->setExplicitlyHandleTouchEvents(handlesTouch);
        adapter->setExplicitlyHandleMouseEvents(handlesMouse);
    }
    // Stored even when there is no adapter to change.
    Config::setHandleTouchEvents(handlesTouch);
    Config::setHandleMouseEvents(handlesMouse);
}

} // namespace lm
