#pragma once

#include "platform/core/object.h"

namespace lm {

/// The saved state of a serialisable sprite. It has no members and no class alias.
class SpriteData : public Object {};

} // namespace lm
