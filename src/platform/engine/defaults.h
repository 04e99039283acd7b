#pragma once

#include "platform/engine/material.h"

namespace lm::engine {

/// What stands in for a picture that a scene could not supply: a small checkerboard, shared by the whole program.
const Ref<Texture>& defaultTexture();
/// A texture material on the default texture, shared by the whole program. Users may rename both.
const Ref<TextureMaterial>& defaultMaterial();

/// An opaque checkerboard of two colours, the first at the top left.
QImage checkerboard(int size, Rgb first, Rgb second);

} // namespace lm::engine
