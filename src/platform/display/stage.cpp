/*
 * Ties a tree of display objects to a window through a paint layer, which holds the stage weakly
 * and does nothing once it is gone. The layer first validates the tree and reports whether it
 * changed, then paints it, moved by the alignment offset. The layer joins the window on
 * construction and leaves it on disposal and on destruction.
 */
#include "platform/display/stage.h"

#include "platform/runtime/painted_area.h"
#include "platform/runtime/window/window.h"

#include <QPainter>

namespace lm::display {

/// Shows the stage in its window. The tree is its own record: it is validated last thing before it is painted, and
/// every visible change has marked it.
class Stage::Layer final : public runtime::PaintLayer {
public:
    Layer(Stage* stage, Depth depth) : _stage(stage), _depth(depth) {}

    Depth depth() const override { return _depth; }
    bool marksWhatItPaints() const override { return true; }

    bool record() override {
        const auto stage = _stage.lock();
        if (!stage)
            return false;
        stage->dispatch(VALIDATE);
        // Read and cleared after VALIDATE, so that what its listeners change still counts for this
        // frame.
        return std::exchange(stage->_hasChanged, false);
    }

    void paint(const runtime::PaintTarget& target) override {
        if (!_stage || _stage->numChildren() == 0)
            return;
        const runtime::PaintedArea::Recording recording(target.painted);
        QPainter painter(&target.device);
        painter.translate(_stage->alignOffset());
        _stage->render(painter);
    }

private:
    Weak<Stage> _stage;
    Depth _depth;
};

Stage::Stage(Ref<runtime::Window> window, runtime::PaintLayer::Depth depth)
    : _window(std::move(window)), _layer(make<Layer>(this, depth)), _size(_window->size()) {
    _isStage = _isAnnounced = true;
}

Stage::~Stage() {
    // The children outlive this destructor, and must not take what is left for a stage.
    _isStage = false;
    _window->removeLayer(*_layer);
}

void Stage::construct() {
    Container::construct();
    _window->addLayer(_layer);
}

void Stage::onDispose() {
    _window->removeLayer(*_layer);
    Container::onDispose();
}

double Stage::contentsScaleFactor() const {
    return _window->pixelRatio();
}

void Stage::setAlign(const QString& align) {
    _align = align.toUpper();
    _alignedSize = _size;
    requestRedraw();
}

// Shares out the space between the present and the laid-out size. If the window grew from 800 to
// 1000 wide, "L" gives x = 0, "R" gives 200 and neither gives 100. Before the first `setAlign` the
// laid-out size is unset, which does not matter, as "TL" answers 0 on both axes.
QPointF Stage::alignOffset() const {
    const auto along = [&](QChar start, QChar end, double free) {
        if (_align.contains(start))
            return 0.0;
        return double(_align.contains(end) ? roundToInt(free) : roundToInt(free / 2));
    };
    return {along('L', 'R', _size.width() - _alignedSize.width()),
            along('T', 'B', _size.height() - _alignedSize.height())};
}

DisplayObject* Stage::targetAt(QPointF point) {
    DisplayObject* hit = hitTest(point);
    return hit ? hit : this;
}

DisplayObject* Stage::hitContent(QPointF localPoint) {
    if (!QRectF({}, _size).contains(localPoint))
        return nullptr;
    DisplayObject* hit = Container::hitContent(localPoint);
    return hit ? hit : this;
}

void Stage::resize(QSizeF size) {
    _size = size;
    dispatch(RESIZE);
}

void Stage::enterFrame(double seconds) {
    Event event(ENTER_FRAME);
    event.setPayload(seconds);
    broadcast(event);
}

// A gap of 5 s counts as 1 s, and the rest is dropped, since the exchange has already stored the
// new time.
double Stage::takeElapsedSeconds() {
    const Millis now = Clock::now();
    return std::clamp((now - std::exchange(_lastFrameTime, now)) / 1s, 0.0, 1.0);
}

} // namespace lm::display
