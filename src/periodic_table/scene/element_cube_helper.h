#pragma once

#include "platform/engine/material.h"

namespace lm::kelvorn::ElementCubeHelper {

/// A cube's label: the atomic number, which may be empty, above the symbol, white on all but a pale colour.
Ref<engine::TextureMaterial> makeMaterial(Rgb bgcolor, const QString& atomic, const QString& symbol);

} // namespace lm::kelvorn::ElementCubeHelper
