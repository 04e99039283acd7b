#pragma once

#include "platform/core/object.h"

#include <QSize>

class QPaintDevice;

namespace lm::runtime {

/// Where a frame is painted: the window, or the buffer of a capture. Its framebuffer, with depth, stencil and
/// multisampling, is bound in the current OpenGL 3.3 core context.
struct PaintTarget {
    /// For a `QPainter` that draws into that framebuffer, in stage units.
    QPaintDevice& device;
    QSize pixelSize;
    /// Device pixels per stage unit.
    double pixelRatio;
};

/// One of the things that the window stacks, bottom to top: the 3D views, the 2D tree, the native stage's children.
///
/// After a frame's logic the window asks every layer to `record()`. Only when one of them reports a change, or the
/// system asks for it, are they all painted.
class PaintLayer : public Object {
public:
    enum class Depth { Scene3D, Stage2D, NativeStage };

    virtual Depth depth() const = 0;
    /// Settles what the next `paint` draws, and answers whether that differs from what the last call settled.
    virtual bool record() = 0;
    /// Draws what was recorded; it may be called any number of times. It runs no program logic and raises no event. It
    /// may find any GL state, and must leave the target's framebuffer bound.
    virtual void paint(const PaintTarget& target) = 0;
    /// The context is current and about to be destroyed: free what lives in it.
    virtual void releaseGpuResources() {}
};

} // namespace lm::runtime
