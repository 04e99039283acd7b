#pragma once

#include "platform/core/value.h"

#include <optional>

namespace lm::engine {

class Asset;

/// The property of this name of an engine object, for callers that choose objects by a property given as text:
/// "id", "name" and "kind" of every asset, the placement, "visible", "mouseEnabled", "mouseChildren" and
/// "isMirrored" of scene nodes and "castsShadows" of meshes. None when the object has no property of that name.
std::optional<Value> readProperty(const Asset& object, const QString& name);

} // namespace lm::engine
