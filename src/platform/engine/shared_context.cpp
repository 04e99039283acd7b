#include "platform/engine/shared_context.h"

#include "platform/core/frames.h"
#include "platform/display/native_stage.h"
#include "platform/engine/mouse_manager.h"
#include "platform/engine/render/gpu_cache.h"
#include "platform/engine/render/kept_picture.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/view.h"
#include "platform/runtime/window/window.h"

#include <QOpenGLContext>

#include <atomic>

namespace lm::engine {
namespace {

/// Names a picture that a layer drew, unique in the program.
std::uint64_t newPictureName() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

/// Draws the frame that the views rendered, or shows its last picture again while that frame stays the same. A frame
/// holds all that decides the picture (cameras, objects, materials, lights, viewports), so an equal one looks the same.
class SharedContext::Layer final : public runtime::PaintLayer {
public:
    Depth depth() const override { return Depth::Scene3D; }

    bool record() override {
        if (const auto context = owner.lock())
            context->renderAgainIfResized();
        if (rendered == _settled)
            return false;
        // What changed since the last paint adds up over the frames between.
        if (_changedSincePaint && _settled && _shown) {
            if (auto more = changedArea(*_settled, rendered, _shown->drawing.pixelRatio))
                _changedSincePaint->insert(_changedSincePaint->end(), more->begin(), more->end());
            else
                _changedSincePaint.reset();
        }
        _settled = rendered;
        ++_generation;
        return true;
    }

    void paint(const runtime::PaintTarget& target) override {
        if (!cache) {
            QOpenGLExtraFunctions& gl = *QOpenGLContext::currentContext()->extraFunctions();
            cache.emplace(gl);
            _picture.emplace(gl);
        }
        _changedSincePaint.reset();
        if (!_settled) {
            _shown.reset();
            return;
        }
        const Drawing drawing{_generation, target.pixelSize, target.pixelRatio};
        if (!_shown || _shown->drawing != drawing)
            _shown = Shown{drawing, newPictureName()};
        _changedSincePaint.emplace();
        if (showsAgain(drawing)) {
            _picture->show(target, *cache);
            ++shownAgainCount;
            shownInPartCount += target.stale ? 1 : 0;
            return;
        }
        drawnInPartCount += paintFrame(*_settled, target, *cache) ? 1 : 0;
        ++drawnCount;
        // This layer clears all beneath it, so the target now holds its picture alone. Drawn a second time unchanged,
        // it is likely to stay while the 2D stages move: keep it then, and not while every frame differs. A frame
        // without views is only a clearing, cheaper than a copy.
        const bool isRepeated = std::exchange(_lastDrawn, drawing) == drawing;
        _kept.reset();
        if (reuses && isRepeated && !_settled->passes.empty() && _picture->keep(target, *cache))
            _kept = drawing;
    }

    std::uint64_t repeatedPicture(QSize pixelSize, double pixelRatio) const override {
        const Drawing drawing{_generation, pixelSize, pixelRatio};
        return _settled && _shown && _shown->drawing == drawing && showsAgain(drawing) ? _shown->name : 0;
    }

    std::optional<std::vector<QRectF>> changedSince(std::uint64_t picture, QSize pixelSize,
                                                    double pixelRatio) const override {
        // Only the picture that it painted last, at the same size.
        if (!reuses || !_shown || _shown->name != picture || _shown->drawing.pixelSize != pixelSize ||
            _shown->drawing.pixelRatio != pixelRatio)
            return {};
        return _changedSincePaint;
    }

    std::uint64_t paintedPicture() const override { return _shown ? _shown->name : 0; }

    // Drawn anew or shown again from its kept picture, the frame is painted whole with blending off.
    bool coversTarget(QSize pixelSize, double pixelRatio) const override {
        return _settled && coversEverySample(*_settled, pixelSize, pixelRatio);
    }

    void releaseGpuResources() override {
        if (_picture)
            _picture->release();
        _picture.reset();
        _kept.reset();
        _changedSincePaint.reset();
        if (cache)
            cache->release();
        cache.reset();
    }

    Weak<SharedContext> owner;
    Frame rendered;
    std::optional<GpuCache> cache;
    bool reuses = true;
    std::int64_t drawnCount = 0;
    std::int64_t shownAgainCount = 0;
    std::int64_t shownInPartCount = 0;
    std::int64_t drawnInPartCount = 0;

private:
    /// A settled frame drawn at a size.
    struct Drawing {
        std::int64_t generation;
        QSize pixelSize;
        double pixelRatio;
        bool operator==(const Drawing&) const = default;
    };
    /// What the last paint drew, by the name of its picture: one name for each drawing in a row of paints.
    struct Shown {
        Drawing drawing;
        std::uint64_t name;
    };

    bool showsAgain(const Drawing& drawing) const {
        return reuses && _kept == drawing && _picture && _picture->holds(drawing.pixelSize);
    }

    std::optional<Frame> _settled;
    std::int64_t _generation = 0;
    std::optional<KeptPicture> _picture;
    std::optional<Drawing> _lastDrawn;
    std::optional<Drawing> _kept;
    std::optional<Shown> _shown;
    /// Where the frames settled since the last paint differ from the one painted then; none where that is unknown.
    std::optional<std::vector<QRectF>> _changedSincePaint;
};

SharedContext::SharedContext(display::NativeStage& stage)
    : _stage(&stage), _layer(make<Layer>()), _mouseManager(make<MouseManager>(stage)),
      _viewport({}, stage.stageSize()) {}

SharedContext::~SharedContext() {
    removeLayer();
}

void SharedContext::construct() {
    EventDispatcher::construct();
    _layer->owner = this;
    _stage->window().addLayer(_layer);
    _stage->on(display::Stage::RESIZE, this, [this] {
        setViewport({{}, _stage->stageSize()});
        _isResized = true;
    });
    frames().on(Frames::ENTER_FRAME, this, &SharedContext::enterFrame);
}

void SharedContext::onDispose() {
    clear();
    removeLayer();
    _mouseManager->dispose();
    EventDispatcher::onDispose();
}

void SharedContext::removeLayer() {
    if (const auto stage = std::exchange(_stage, nullptr).lock())
        stage->window().removeLayer(*_layer);
}

void SharedContext::setBackgroundColor(Rgb color) {
    _backgroundColor = color;
    _layer->rendered.clearColor = channelsOf(color);
}

void SharedContext::setAntiAlias(int samples) {
    _antiAlias = samples;
    _layer->rendered.multisampled = samples > 1;
}

void SharedContext::setViewport(const QRectF& viewport) {
    if (std::exchange(_viewport, viewport) != viewport)
        dispatch(VIEWPORT_UPDATED);
}

void SharedContext::enterFrame() {
    clear();
    dispatch(ENTER_FRAME);
    _mouseManager->onFrame();
}

void SharedContext::clear() {
    _layer->rendered.passes.clear();
    _renderedBy.clear();
    _isResized = false;
}

void SharedContext::submit(RenderPass pass, View& view) {
    if (isDisposed())
        return;
    _layer->rendered.passes.push_back(std::move(pass));
    _renderedBy.emplace_back(&view);
}

void SharedContext::renderAgainIfResized() {
    if (!std::exchange(_isResized, false))
        return;
    // Their passes hold the viewports of the size before, which would show the last picture in a corner of the new
    // frame. Rendering without updating the scenes runs no controller: the next frame's logic is left as it was.
    const auto views = std::exchange(_renderedBy, {});
    _layer->rendered.passes.clear();
    for (const Weak<View>& entry : views) {
        if (const Ref<View> view = entry.lock(); view && !view->isDisposed() && view->context().get() == this)
            view->render(false);
    }
}

const Frame& SharedContext::frame() const {
    return _layer->rendered;
}

void SharedContext::setReusesPicture(bool reuses) {
    _layer->reuses = reuses;
}

std::int64_t SharedContext::drawnFrameCount() const {
    return _layer->drawnCount;
}

std::int64_t SharedContext::shownAgainCount() const {
    return _layer->shownAgainCount;
}

std::int64_t SharedContext::shownInPartCount() const {
    return _layer->shownInPartCount;
}

std::int64_t SharedContext::drawnInPartCount() const {
    return _layer->drawnInPartCount;
}

std::size_t SharedContext::gpuTextureCount() const {
    return _layer->cache ? _layer->cache->textureCount() : 0;
}

} // namespace lm::engine
