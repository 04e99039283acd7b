#pragma once

#include "platform/kit/base/control.h"

namespace lm::kit {

/// Puts an object on top of the GPU stage; take it away like any child. While a modal one is there, a clear overlay
/// beneath it takes all other touches and the keyboard focus stays inside it.
void addPopUp(const Ref<display::Container>& popUp, bool isModal = true);
/// Whether it is a pop-up with no modal one above it.
bool isTopLevelPopUp(const DisplayObject& popUp);

} // namespace lm::kit
