#pragma once

#include "platform/core/object.h"

#include <QRectF>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

class QPaintDevice;

namespace lm::runtime {

class PaintedArea;

/// Where a frame is painted: the window, or the buffer of a capture. Its framebuffer, with depth, stencil and
/// multisampling, is bound in the current OpenGL 3.3 core context.
struct PaintTarget {
    /// For a `QPainter` that draws into that framebuffer, in stage units.
    QPaintDevice& device;
    QSize pixelSize;
    /// Device pixels per stage unit.
    double pixelRatio;
    /// Where the layers above the bottom one mark what they paint, in a target that keeps its pixels; else null.
    PaintedArea* painted = nullptr;
    /// For the bottom layer, where it shows its last picture again or draws only what changed since: the only part of
    /// the target that no longer shows that picture, or that it has to draw anew. Null where all of it has to be
    /// painted.
    const PaintedArea* stale = nullptr;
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
    /// Names the picture that the last `paint` drew, where the next one into a target of that size would draw the very
    /// same from a copy; else 0. A target that still holds that frame then needs the picture only where the layers
    /// above painted over it.
    virtual std::uint64_t repeatedPicture(QSize /*pixelSize*/, double /*pixelRatio*/) const { return 0; }
    /// Where the next `paint` into a target of that size would draw otherwise than the picture named, which the target
    /// still holds: rectangles in the target's pixels from the upper left, outside which it would leave every pixel as
    /// it is. None where it cannot tell, and the picture has to be painted whole.
    virtual std::optional<std::vector<QRectF>> changedSince(std::uint64_t /*picture*/, QSize /*pixelSize*/,
                                                            double /*pixelRatio*/) const {
        return {};
    }
    /// Names the picture that the last `paint` drew, as `repeatedPicture` will; 0 where it cannot draw it again so.
    virtual std::uint64_t paintedPicture() const { return 0; }
    /// Whether the next `paint` into a whole target of that size, as the bottom layer, sets the colour of every sample
    /// whatever the target held, so that the target's colour needs no clearing first.
    virtual bool coversTarget(QSize /*pixelSize*/, double /*pixelRatio*/) const { return false; }
    /// Whether it marks in the target's `painted` all that it paints.
    virtual bool marksWhatItPaints() const { return false; }
    /// The context is current and about to be destroyed: free what lives in it.
    virtual void releaseGpuResources() {}
};

} // namespace lm::runtime
