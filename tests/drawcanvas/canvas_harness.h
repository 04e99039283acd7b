#pragma once

#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/canvas_mouse_pointer.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawcanvas/shape_container.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/display/texture/render_texture.h"
#include "support/harness.h"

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

    /// A short straight stroke along a row.
    void line(double y, double from = 100, double to = 300) { stroke({{from, y}, {(from + to) / 2, y}, {to, y}}); }

    std::vector<RenderState> states() { return vector().renderStates().toVector(); }

    Ref<DrawCanvas> canvas;
};

} // namespace lm::drawcanvas::test
