#pragma once

#include "platform/engine/entity.h"

namespace lm::engine {

/// The colour that an entity's material shows as 0xRRGGBB: a colour material's own, an inked texture's ink, another
/// texture's average colour; −1 for an entity without a material that has one.
std::int64_t materialColor(const Entity& entity);

} // namespace lm::engine
