#include "platform/engine/shared_context.h"

#include "platform/core/frames.h"
#include "platform/display/native_stage.h"
#include "platform/engine/mouse_manager.h"
#include "platform/engine/render/gpu_cache.h"
#include "platform/engine/render/renderer.h"
#include "platform/runtime/window/window.h"

#include <QOpenGLContext>

namespace lm::engine {

class SharedContext::Layer final : public runtime::PaintLayer {
public:
    Depth depth() const override { return Depth::Scene3D; }

    bool record() override {
        if (rendered == _settled)
            return false;
        _settled = rendered;
        return true;
    }

    void paint(const runtime::PaintTarget& target) override {
        if (!cache)
            cache.emplace(*QOpenGLContext::currentContext()->extraFunctions());
        if (_settled)
            paintFrame(*_settled, target, *cache);
    }

    void releaseGpuResources() override {
        if (cache)
            cache->release();
        cache.reset();
    }

    Frame rendered;
    std::optional<GpuCache> cache;

private:
    std::optional<Frame> _settled;
};

SharedContext::SharedContext(display::NativeStage& stage)
    : _stage(&stage), _layer(make<Layer>()), _mouseManager(make<MouseManager>(stage)),
      _viewport({}, stage.stageSize()) {}

SharedContext::~SharedContext() {
    removeLayer();
}

void SharedContext::construct() {
    EventDispatcher::construct();
    _stage->window().addLayer(_layer);
    _stage->on(display::Stage::RESIZE, this, [this] { setViewport({{}, _stage->stageSize()}); });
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
}

void SharedContext::submit(RenderPass pass) {
    if (!isDisposed())
        _layer->rendered.passes.push_back(std::move(pass));
}

const Frame& SharedContext::frame() const {
    return _layer->rendered;
}

std::size_t SharedContext::gpuTextureCount() const {
    return _layer->cache ? _layer->cache->textureCount() : 0;
}

} // namespace lm::engine
