#pragma once

#include "platform/kit/base/control.h"

namespace lm::display {
class Quad;
}

namespace lm::kit {
class Button;
class ScrollText;
} // namespace lm::kit

namespace lm {

/// The developer's console for uncaught errors, in the drawer beneath the screens.
class DebugView final : public kit::Control {
public:
    /// Its CLOSE button was pressed.
    static constexpr EventType<> CLOSE{"close"};

    DebugView();

    void debug(const QString& text);
    /// Empties and hides the console.
    void reset();

private:
    void draw() override;
    Ref<kit::Button> addButton(const QString& label);

    Ref<display::Quad> _background;
    Ref<display::Quad> _strip;
    Ref<kit::ScrollText> _console;
    Ref<kit::Button> _closeButton;
    Ref<kit::Button> _mailButton;
};

} // namespace lm
