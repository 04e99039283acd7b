#pragma once

#include "platform/display/sprite.h"

namespace lm::display {
class TextField;
}

namespace lm::engine {

class View;

/// A developer's panel with the frame rate, the program's memory and what a view draws. Add it to the view; it
/// refreshes twice a second and lets the pointer through.
class StatsOverlay : public display::Sprite {
public:
    explicit StatsOverlay(const Ref<View>& view);

    QString text() const;

protected:
    void construct() override;

private:
    void refresh();

    Weak<View> _view;
    Ref<display::TextField> _figures;
    Millis _since{};
    std::int64_t _firstFrame = 0;
};

} // namespace lm::engine
