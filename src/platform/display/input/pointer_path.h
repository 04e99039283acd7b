#pragma once

#include "platform/display/container.h"

namespace lm::display {

/// An object under a pointer, then its ancestors.
using PointerPath = std::vector<Weak<DisplayObject>>;

inline PointerPath pathOf(DisplayObject* object) {
    PointerPath path;
    for (; object; object = object->parent())
        path.emplace_back(object);
    return path;
}

/// The objects of one path that are still there and not on the other, innermost first.
inline std::vector<Ref<DisplayObject>> onlyOn(const PointerPath& path, const PointerPath& other) {
    std::vector<Ref<DisplayObject>> result;
    for (const auto& step : path)
        if (step && std::ranges::find(other, step) == other.end())
            result.push_back(step.lock());
    return result;
}

/// The innermost hover cursor on a path, or an empty text.
inline QString cursorOn(const PointerPath& path) {
    const auto found =
        std::ranges::find_if(path, [](const auto& step) { return step && !step->hoverCursor().isEmpty(); });
    return found == path.end() ? QString() : (*found)->hoverCursor();
}

} // namespace lm::display
