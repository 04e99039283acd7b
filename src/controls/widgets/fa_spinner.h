#pragma once

#include "platform/display/sprite.h"

namespace lm {

/// An open ring that turns about the spinner's position while something loads. It starts hidden.
class FaSpinner : public display::Sprite {
public:
    FaSpinner();

    void show();
    void hide();

private:
    void turn();

    Ref<DisplayObject> _glyph;
};

} // namespace lm
