#pragma once

#include "platform/display/image.h"

namespace lm {

/// The picture behind the shell's pages. It covers the stage, and a little more to the right and below.
class Background final : public display::Image {
public:
    explicit Background(const Ref<display::Texture>& texture);

private:
    void cover();
};

} // namespace lm
