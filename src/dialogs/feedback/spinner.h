#pragma once

#include "platform/display/sprite.h"

namespace lm {

class TweenObject;
namespace display {
class FrameAnimation;
}

/// A turning ring. It starts visible and still.
class Spinner final : public display::Sprite {
public:
    explicit Spinner(double scale = 1);

    void show();
    void hide();
    void hideAndDestroy();
    /// Stops; and if it has a parent, leaves it and is disposed.
    void destroy();

private:
    void fadeTo(double alpha, Callback<> onComplete = {});
    void stop();

    Ref<display::FrameAnimation> _frames;
    Ref<TweenObject> _fade;
};

} // namespace lm
