#pragma once

#include "foundation/tween/glide.h"
#include "platform/display/sprite.h"

namespace lm {
class IconButton;
namespace display {
class Image;
}
} // namespace lm

namespace lm::slides {

/// The slide show's control bar: previous, next, stop and, on a desktop, full screen. It builds its parts when it
/// reaches the stage and then calls its ready callback once.
class SlideShowControllerUI final : public display::Sprite {
public:
    static constexpr Rgb ActiveColor = 0xFFC137;

    explicit SlideShowControllerUI(Callback<> ready) : _ready(std::move(ready)) {}

    void layout();
    /// Slides the bar to (x, y) in that many seconds, easing in and out; a slide under way is dropped, completion and
    /// all. The slide ends with the bar's disposal.
    void slideTo(double x, double y, double seconds, Callback<> onArrival = {});

    const Ref<IconButton>& btnBackward() const { return _backward; }
    const Ref<IconButton>& btnForward() const { return _forward; }
    const Ref<IconButton>& btnStop() const { return _stop; }
    const Ref<IconButton>& btnMaximize() const { return _maximize; }
    const Ref<display::Image>& background() const { return _background; }
    bool isBuilt() const { return _background != nullptr; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void build();

    Callback<> _ready;
    Ref<display::Image> _background;
    Ref<IconButton> _backward, _forward, _stop, _maximize;
    Glide _glide{this};
};

} // namespace lm::slides
