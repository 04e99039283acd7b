#pragma once

#include "foundation/designpatterns/memento.h"
#include "platform/core/global.h"

#include <cstdint>

namespace lm::drawcanvas {

/// The pointer as the parts below the canvas root reach it: the brush, the commands and the recorder. The pointer
/// itself stands beside the root and fills `find` when it is made; until then, and after the globals are reset,
/// `instance()` is null.
class ICanvasPointer : public IOriginator {
public:
    static inline Global<ICanvasPointer* (*)()> find;
    static ICanvasPointer* instance() { return *find ? (*find)() : nullptr; }

    virtual void startMouseTracking() = 0;
    virtual void stopMouseTracking() = 0;
    virtual void setIsRemotePointer(bool remote) = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    /// Canvas coordinates.
    virtual void move(double x, double y) = 0;
    virtual void updateShape(std::uint32_t color, double size) = 0;
};

} // namespace lm::drawcanvas
