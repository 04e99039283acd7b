/*
 * Builds the backdrop and boxes of the remote-connection panels and centres the boxes on the
 * stage.
 */
#include "drawing/remote/remote_panel_parts.h"

#include "foundation/globals/globals.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/quad.h"
#include "platform/display/shape.h"

namespace lm::remote {

Ref<display::Quad> makeBackdrop() {
    // One pixel in size until the panel's layout stretches it over the stage.
    const auto backdrop = make<display::Quad>(1, 1, 0xFFFFFF);
    backdrop->setAlpha(0.9);
    return backdrop;
}

Ref<display::Sprite> makeBox(QSizeF size) {
    const auto box = make<display::Sprite>();
    const auto look = box->addChild(make<display::Shape>());
    const double line = std::max(1.0, uiScale());
    look->fillRect({{}, size}, 0xFFFFFF);
    look->stroke(QPainterPath([&] {
                     QPainterPath path;
                     // A stroke spreads to both sides of its path, so the path is inset by half
                     // the line. For a 100 by 50 box and a line of 2, it runs from (1, 1) with
                     // size 98 by 48, and the outline ends exactly at the box's edge.
                     path.addRect(QRectF(QPointF(line / 2, line / 2), size - QSizeF(line, line)));
                     return path;
                 }()),
                 line, 0xCCCCCC);
    return box;
}

void centreOnStage(display::DisplayObject& box) {
    const QSizeF area = stelkStage().stageSize();
    box.setPosition(std::floor((area.width() - box.width()) / 2), std::floor((area.height() - box.height()) / 2));
}

} // namespace lm::remote
