#pragma once

#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/actions/canvas_command_manager.h"
#include "drawcanvas/actions/canvas_history.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/canvas_mouse_pointer.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawcanvas/shape_container.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/display/texture/render_texture.h"
#include "support/harness.h"

#include <functional>

namespace lm::drawcanvas::test {

/// A canvas root on the stage of the harness, drawn on through the window's own mouse input.
class CanvasHarness : public lm::test::Harness {
public:
    CanvasHarness() { canvas = show(make<DrawCanvas>()); }
    ~CanvasHarness() override { closeCanvas(); }

    /// Removes the canvas as the drawing overlay does, and tells the drawing layer to let go.
    void closeCanvas() {
        if (!canvas)
            return;
        canvas->removeFromParent();
        canvas->dispose();
        canvas = nullptr;
        NotificationCenter::dispatchEvent({}, DrawCanvasNotificationType::DISPOSE_ALL);
    }

    VectorRenderCanvas& vector() { return dynamic_cast<VectorRenderCanvas&>(*canvas->canvas()); }
    BrushController& brush() { return *canvas->brush(); }
    CanvasHistory& history() { return *canvas->history(); }

    /// Presses at the first point, moves through the others a frame apart, and releases at the last; `afterMove` is
    /// told the index of each point once its frames have run, before the release.
    void stroke(const std::vector<QPointF>& points, Millis stepTime = 33ms,
                const std::function<void(std::size_t)>& afterMove = {}) {
        mouseMove(points.front());
        mouseDown(points.front());
        advanceFrames();
        for (std::size_t i = 1; i < points.size(); ++i) {
            advance(stepTime);
            mouseMove(points[i]);
            advanceFrames();
            if (afterMove)
                afterMove(i);
        }
        mouseUp(points.back());
        advanceFrames();
    }
    /// A short straight stroke along a row.
    void line(double y, double from = 100, double to = 300) { stroke({{from, y}, {(from + to) / 2, y}, {to, y}}); }

    std::vector<RenderState> states() { return vector().renderStates().toVector(); }

    Ref<DrawCanvas> canvas;
};

} // namespace lm::drawcanvas::test
