#pragma once

#include "platform/display/display_object.h"

#include <optional>

namespace lm::display {

/// Moves one object after the pointer of the native stage until `stopDrag()`, keeping the point at which it was taken
/// (or its origin under the pointer), and within `bounds` of its parent's space when given. One drag runs at a time:
/// starting another ends the first.
void startDrag(DisplayObject& object, bool lockCenter = false, const std::optional<QRectF>& bounds = {});
void stopDrag();
/// The object being dragged, or null.
DisplayObject* draggedObject();

} // namespace lm::display
