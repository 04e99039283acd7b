#pragma once

#include "platform/display/sprite.h"

namespace lm {

class TweenObject;

/// Four dots that pulse in a wave.
class WaitingIndicator final : public display::Sprite {
public:
    /// It starts hidden.
    WaitingIndicator();

    void show(bool fade = false);
    void hide(bool fade = false);

    /// A dark plate behind the dots; off by default.
    bool showBackground() const { return _backdrop->visible(); }
    void setShowBackground(bool show) { _backdrop->setVisible(show); }

private:
    void animate();

    Ref<display::DisplayObject> _backdrop;
    std::array<Ref<display::DisplayObject>, 4> _dots;
    Ref<TweenObject> _fade;
    double _counter = 0;
    bool _isAnimating = false;
};

} // namespace lm
