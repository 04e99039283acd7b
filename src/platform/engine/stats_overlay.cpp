/*
 * Shows a small panel of figures that a timer rewrites. Each refresh measures the time and the
 * frames since the one before and starts both counts anew, so the rate is an average over that
 * interval. The view is held weakly, so the panel does not keep it alive.
 */
#include "platform/engine/stats_overlay.h"

#include "platform/core/frames.h"
#include "platform/display/quad.h"
#include "platform/display/text/text_field.h"
#include "platform/engine/view.h"
#include "platform/runtime/device.h"

namespace lm::engine {

StatsOverlay::StatsOverlay(const Ref<View>& view) : _view(view), _since(Clock::now()), _firstFrame(frames().count()) {}

void StatsOverlay::construct() {
    Sprite::construct();
    setTouchable(false);
    addChild(make<display::Quad>(150, 96, 0x000000))->setAlpha(0.7);
    _figures =
        addChild(make<display::TextField>(134, 96, QString(), display::TextFormat{.size = 12, .color = 0xFFFFFF}));
    _figures->setX(8);
    refresh();
    every(500ms, &StatsOverlay::refresh);
}

QString StatsOverlay::text() const {
    return _figures->text();
}

void StatsOverlay::refresh() {
    // 30 frames in 500 ms give 30 / 0.5 = 60 fps. Both starting points must move together, or the
    // next rate would mix two intervals.
    const Millis elapsed = Clock::now() - std::exchange(_since, Clock::now());
    const auto frameCount = static_cast<double>(frames().count() - std::exchange(_firstFrame, frames().count()));
    // Once the view is gone, default statistics stand in.
    const View::Statistics drawn = _view ? _view->statistics() : View::Statistics();
    _figures->setText(QString("%1 / %2 fps\n%3 MB\n%4 objects\n%5 draws\n%6 triangles")
                          .arg(roundToInt(frameCount / (elapsed / 1s)))
                          .arg(roundToInt(frames().rate()))
                          .arg(runtime::residentMemory() >> 20)
                          .arg(Object::liveCount())
                          .arg(drawn.draws)
                          .arg(drawn.triangles));
}

} // namespace lm::engine
