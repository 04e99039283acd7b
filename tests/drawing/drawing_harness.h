#pragma once

#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/mementos/events.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawcanvas/shape_container.h"
#include "drawing/cmd/shape_commands.h"
#include "drawing/shapes/shapes.h"
#include "foundation/designpatterns/notification_center.h"
#include "support/themed_harness.h"

namespace lm::drawing::test {

/// Sends a grey-blue rectangle with a darker border to the canvas of that id through the entry point, as a peer or a
/// recording brings one.
inline void sendRectangle(const QString& canvasId, QPointF centre, QSizeF size, const QString& id,
                          double rotation = 0) {
    auto memento = make<RectangleMemento>();
    memento->x = centre.x();
    memento->y = centre.y();
    memento->width = size.width();
    memento->height = size.height();
    memento->rotation = rotation;
    memento->fillColor = 0x708FAB;
    memento->fillAlpha = 1;
    memento->strokeThickness = 4;
    memento->strokeColor = 0x344A5E;
    memento->strokeAlpha = 1;
    const auto command = make<CMDNewShape>();
    command->setShapeType(ShapeTypes::RECTANGLE);
    command->setShapeId(id);
    command->setCanvasId(canvasId);
    command->setSettings(memento);
    command->setIsSender(true);
    drawcanvas::CanvasCommandManager::execute(command);
}

/// A canvas root on a themed stage with the drawing layer's commands and shapes registered, as the overlay has them.
class DrawingHarness : public lm::test::ThemedHarness {
public:
    DrawingHarness() {
        canvas = show(make<drawcanvas::DrawCanvas>());
        registerDrawingTypes();
    }
    ~DrawingHarness() override { closeCanvas(); }

    void closeCanvas() {
        if (!canvas)
            return;
        canvas->removeFromParent();
        canvas->dispose();
        canvas = nullptr;
        NotificationCenter::dispatchEvent({}, drawcanvas::DrawCanvasNotificationType::DISPOSE_ALL);
    }

    drawcanvas::CanvasHistory& history() { return *canvas->history(); }

    /// The shapes on the canvas, bottom to top.
    std::vector<Ref<ShapeObject>> shapes() const {
        std::vector<Ref<ShapeObject>> found;
        for (const auto& child : canvas->children())
            if (const auto container = as<drawcanvas::ShapeContainer>(child); container && container->numChildren())
                if (const auto shape = as<ShapeObject>(container->childAt(0)))
                    found.push_back(shape);
        return found;
    }
    template <class T>
    Ref<T> only() const {
        const auto all = shapes();
        return all.size() == 1 ? as<T>(all.front()) : nullptr;
    }

    /// Drags out a shape of a kind with the real mouse, as the overlay's shape tool starts it.
    template <class Kind>
    void dragShape(QPointF from, QPointF to, const Color& color = Color(0x003569)) {
        canvas->setIsDrawEnabled(false);
        mouseMove(from);
        mouseDown(from);
        Kind::startDrawing(*canvas, color, canvas->globalToLocal(from));
        for (int step = 1; step <= 5; ++step) {
            mouseMove(from + (to - from) * step / 5);
            advanceFrames();
        }
        mouseUp(to);
        advanceFrames();
    }

    /// A rectangle built by its command, as a peer or a recording would.
    Ref<RectangleObject> addRectangle(QPointF centre, QSizeF size, const QString& id = "RectangleObject_a") {
        sendRectangle(canvas->remoteId(), centre, size, id);
        return as<RectangleObject>(ShapeCommand::shapeNamed(id));
    }

    Ref<drawcanvas::DrawCanvas> canvas;
};

} // namespace lm::drawing::test
