#pragma once

#include "platform/display/sprite.h"

namespace lm {

class TextureManager;
class TweenObject;

/// Four dots that pulse in a wave.
class WaitingIndicator final : public display::Sprite {
public:
    /// With its owner's texture cache it starts shown; without one, hidden.
    explicit WaitingIndicator(const Ref<TextureManager>& textureManager = nullptr);

    void show(bool fade = false);
    void hide(bool fade = false);

    /// A dark plate behind the dots; off by default.
    bool showBackground() const { return _backdrop->visible(); }
    void setShowBackground(bool show) { _backdrop->setVisible(show); }

private:
    void animate();

    Ref<TextureManager> _textures;
    Ref<display::DisplayObject> _backdrop;
    std::array<Ref<display::DisplayObject>, 4> _dots;
    Ref<TweenObject> _fade;
    double _counter = 0;
    bool _isAnimating;
};

} // namespace lm
