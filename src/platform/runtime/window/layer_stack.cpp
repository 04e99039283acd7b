#include "platform/runtime/window/layer_stack.h"

#include "platform/core/errors.h"
#include "platform/runtime/mapped_image.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/offscreen_context.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <cstring>

namespace lm::runtime {
namespace {

bool includes(Window::Content content, PaintLayer::Depth depth) {
    switch (depth) {
    case PaintLayer::Depth::Scene3D: return content.scene3D;
    case PaintLayer::Depth::Stage2D: return content.stage2D;
    case PaintLayer::Depth::NativeStage: return content.nativeStage;
    }
    return false;
}

/// The state that clearing and `QPainter` take for granted.
void resetState(QOpenGLFunctions& gl) {
    for (const GLenum feature : {GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_POLYGON_OFFSET_FILL})
        gl.glDisable(feature);
    gl.glEnable(GL_MULTISAMPLE);
    gl.glColorMask(true, true, true, true);
    gl.glDepthMask(true);
    gl.glStencilMask(0xFF);
    gl.glBlendEquation(GL_FUNC_ADD);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

/// Answers whether the layer painted all that it meant to.
bool paintLayer(PaintLayer& layer, const PaintTarget& target) {
    try {
        layer.paint(target);
        return true;
    } catch (...) {
        // Reporting runs program logic, which has to wait until the painting is over.
        Clock::post({Owner::none(), [error = std::current_exception()] { std::rethrow_exception(error); }});
        return false;
    }
}

/// Whether the bottom layer's picture can be put back in part under the others: it is the only 3D layer, and they all
/// tell what they paint.
bool canRepeatBottom(const std::vector<Ref<PaintLayer>>& layers) {
    if (layers.empty() || layers.front()->depth() != PaintLayer::Depth::Scene3D)
        return false;
    return std::all_of(layers.begin() + 1, layers.end(), [](const Ref<PaintLayer>& layer) {
        return layer->depth() != PaintLayer::Depth::Scene3D && layer->marksWhatItPaints();
    });
}

} // namespace

LayerStack::LayerStack(Owner owner) : _owner(std::move(owner)) {}

LayerStack::~LayerStack() {
    _release.cancel();
}

void LayerStack::add(const Ref<PaintLayer>& layer) {
    std::erase_if(_layers, [&](const auto& known) { return !known || known == layer.get(); });
    const auto above =
        std::ranges::find_if(_layers, [&](const auto& known) { return known->depth() > layer->depth(); });
    _layers.insert(above, layer);
}

void LayerStack::remove(PaintLayer& layer) {
    if (std::erase(_layers, &layer) > 0 && makeCurrent())
        layer.releaseGpuResources();
}

std::vector<Ref<PaintLayer>> LayerStack::layers(Window::Content content) const {
    std::vector<Ref<PaintLayer>> result;
    for (const auto& layer : _layers)
        if (layer && !layer->isDisposed() && includes(content, layer->depth()))
            result.push_back(layer.lock());
    return result;
}

bool LayerStack::record(Window::Content content) {
    bool hasChanged = false;
    for (const auto& layer : layers(content))
        guarded([&] { hasChanged = layer->record() || hasChanged; });
    return hasChanged;
}

std::optional<PaintedArea> LayerStack::paintWithGl(QSize pixelSize, double pixelRatio, QColor background,
                                                   Window::Content content, KeptFrame* kept) {
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    const std::vector<Ref<PaintLayer>> painted = layers(content);
    const bool canRepeat = kept && canRepeatBottom(painted);
    GLint framebuffer = 0;
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    const bool holdsBottom = canRepeat && kept->picture != 0 && kept->pixelSize == pixelSize &&
                             kept->pixelRatio == pixelRatio && kept->framebuffer == static_cast<unsigned>(framebuffer);
    const bool repeats = holdsBottom && painted.front()->repeatedPicture(pixelSize, pixelRatio) == kept->picture;
    // Where the bottom layer draws only what changed, it has to draw again where the others had painted over it too.
    std::optional<PaintedArea> redrawn;
    if (holdsBottom && !repeats) {
        if (const auto changes = painted.front()->changedSince(kept->picture, pixelSize, pixelRatio)) {
            redrawn = std::move(kept->painted);
            for (const QRectF& change : *changes)
                redrawn->add(change);
        }
    }
    resetState(gl);
    gl.glViewport(0, 0, pixelSize.width(), pixelSize.height());
    if (redrawn) {
        // All stays: the bottom layer clears the colour and the depth where it draws anew, and Qt's painter clears the
        // stencil where it uses it. A clearing of the whole multisampled depth and stencil costs a tenth of such a
        // frame.
    } else if (repeats) {
        // The colour stays: the bottom layer puts back what was painted over it.
        gl.glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        // A clearing writes every sample, which a backdrop over the whole target would write again.
        const bool isCovered = !painted.empty() && painted.front()->coversTarget(pixelSize, pixelRatio);
        gl.glClearColor(background.redF(), background.greenF(), background.blueF(), background.alphaF());
        gl.glClear((isCovered ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    QOpenGLPaintDevice device(pixelSize);
    device.setDevicePixelRatio(pixelRatio);
    PaintedArea area(kept ? pixelSize : QSize());
    bool isBottomWhole = true;
    for (const auto& layer : painted) {
        const bool isBottom = layer == painted.front();
        PaintTarget target{device, pixelSize, pixelRatio};
        target.painted = kept && !isBottom ? &area : nullptr;
        if (isBottom && repeats)
            target.stale = &kept->painted;
        else if (isBottom && redrawn)
            target.stale = &*redrawn;
        const bool isWhole = paintLayer(*layer, target);
        if (isBottom)
            isBottomWhole = isWhole;
        resetState(gl);
    }
    std::optional<PaintedArea> changed;
    if (repeats || redrawn) {
        changed = repeats ? std::move(kept->painted) : std::move(*redrawn);
        changed->add(area);
    }
    // A picture left unfinished is not put back in part.
    if (kept)
        *kept = {pixelSize, pixelRatio, static_cast<unsigned>(framebuffer),
                 canRepeat && isBottomWhole ? painted.front()->paintedPicture() : 0, std::move(area)};
    return isBottomWhole ? changed : std::nullopt;
}

void LayerStack::paintWithoutGl(QPaintDevice& device, QSize pixelSize, double pixelRatio, QColor background,
                                Window::Content content) {
    {
        QPainter painter(&device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF({}, QSizeF(pixelSize) / pixelRatio), background);
    }
    content.scene3D = false;
    for (const auto& layer : layers(content))
        paintLayer(*layer, {device, pixelSize, pixelRatio});
}

QImage LayerStack::capture(QSize pixelSize, double pixelRatio, QColor background, Window::Content content, bool useGl) {
    if (useGl && ensureContext() && makeCurrent()) {
        // A window on the screen paints its own frames: its captures' buffers serve the captures of a burst, and go
        // once the captures pause.
        if (_isOnScreen && !_windowCapture)
            _windowCapture = std::make_unique<CaptureBuffers>();
        CaptureBuffers& buffers = _isOnScreen ? *_windowCapture : _offscreen->captureBuffers();
        buffers.fit(pixelSize);
        buffers.frame->bind();
        paintWithGl(pixelSize, pixelRatio, background, content, _isOnScreen ? nullptr : &buffers.kept);
        QOpenGLFramebufferObject::blitFramebuffer(buffers.resolved.get(), buffers.frame.get());
        buffers.frame->release();
        QImage picture = readPixels(*buffers.resolved, pictureFor(pixelSize));
        if (_isOnScreen)
            releaseWindowCaptureSoon();
        else
            _picture = picture;
        return picture;
    }
    QImage image = pictureFor(pixelSize);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(pixelRatio);
    paintWithoutGl(image, pixelSize, pixelRatio, background, content);
    image.setDevicePixelRatio(1);
    if (!_isOnScreen)
        _picture = image;
    return image;
}

std::optional<PaintedArea> LayerStack::paintFrame(QSize pixelSize, double pixelRatio, QColor background) {
    if (!_frame)
        _frame = std::make_unique<CaptureBuffers>();
    if (!_frame->frame || _frame->frame->size() != pixelSize)
        _isResolvedCurrent = false;
    _frame->fit(pixelSize);
    _frame->frame->bind();
    auto changed = paintWithGl(pixelSize, pixelRatio, background, Window::Everything, &_frame->kept);
    _offscreen->context().functions()->glBindFramebuffer(GL_READ_FRAMEBUFFER, _frame->frame->handle());
    return changed;
}

bool LayerStack::paintOnto(QSurface& surface, QSize pixelSize, double pixelRatio, QColor background) {
    if (!ensureContext() || !_offscreen->makeCurrent(surface))
        return false;
    const std::optional<PaintedArea> changed = paintFrame(pixelSize, pixelRatio, background);
    QOpenGLContext& context = _offscreen->context();
    QOpenGLExtraFunctions& gl = *context.extraFunctions();
    // The resolve of four samples costs as much as a good part of the scene. A frame that changed only in part is
    // resolved only there, into a kept copy which is then shown whole, as what the swap leaves in the window's surface
    // is the system's affair; one that changed all over is resolved straight into the surface.
    const auto resolve = [&](const QRect& part) {
        gl.glBlitFramebuffer(part.left(), part.top(), part.right() + 1, part.bottom() + 1, part.left(), part.top(),
                             part.right() + 1, part.bottom() + 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    };
    const bool inPart = changed && changed->coverage() < MostResolvedInPart;
    if (inPart) {
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _frame->resolved->handle());
        for (const QRect& part :
             _isResolvedCurrent ? changed->blocks(ResolvedParts) : std::vector{QRect({}, pixelSize)})
            resolve(part);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _frame->resolved->handle());
    }
    _isResolvedCurrent = inPart;
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context.defaultFramebufferObject());
    resolve(QRect({}, pixelSize));
    context.swapBuffers(&surface);
    return true;
}

void LayerStack::paintIntoTexture(unsigned texture, QSize pixelSize, double pixelRatio, QColor background) {
    if (!ensureContext() || !makeCurrent())
        return;
    paintFrame(pixelSize, pixelRatio, background);
    // The copy is not kept up to date meanwhile.
    _isResolvedCurrent = false;
    QOpenGLExtraFunctions& gl = *_offscreen->context().extraFunctions();
    if (!_textureTarget)
        gl.glGenFramebuffers(1, &_textureTarget);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _textureTarget);
    gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.glBlitFramebuffer(0, 0, pixelSize.width(), pixelSize.height(), 0, 0, pixelSize.width(), pixelSize.height(),
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The other context reads the texture next, and nothing there waits for this one's drawing to end.
    gl.glFinish();
}

QImage LayerStack::pictureFor(QSize pixelSize) {
    // A window on the screen is captured a slide at a time, in bursts: each picture goes back to the system with its
    // last copy. A window without one is captured at every frame, and writes over its last picture once that is let go.
    return _isOnScreen ? MappedImage::make(pixelSize) : MappedImage::reuse(_picture, pixelSize);
}

QImage LayerStack::readPixels(QOpenGLFramebufferObject& buffer, QImage picture) {
    if (picture.isNull())
        return picture;
    QOpenGLFunctions& gl = *QOpenGLContext::currentContext()->functions();
    buffer.bind();
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Premultiplied ARGB in the machine's order is BGRA in memory on the little-endian machines that have OpenGL 3.3.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    gl.glReadPixels(0, 0, picture.width(), picture.height(), GL_BGRA, GL_UNSIGNED_BYTE, picture.bits());
    buffer.release();
    // The framebuffer's rows run from the bottom.
    const qsizetype rowBytes = picture.bytesPerLine();
    std::vector<uchar> row(static_cast<std::size_t>(rowBytes));
    for (int top = 0, bottom = picture.height() - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), picture.scanLine(top), row.size());
        std::memcpy(picture.scanLine(top), picture.scanLine(bottom), row.size());
        std::memcpy(picture.scanLine(bottom), row.data(), row.size());
    }
    return picture;
}

void LayerStack::releaseWindowCaptureSoon() {
    _release.cancel();
    _release = Clock::after(WindowCaptureKept, {_owner, [this] {
                                                    if (_windowCapture && makeCurrent())
                                                        _windowCapture.reset();
                                                    // The GL buffers' memory lay in the heap.
                                                    Application::returnFreedMemory();
                                                }});
}

void LayerStack::releaseContext() {
    if (makeCurrent()) {
        for (const auto& layer : std::vector(_layers))
            if (const auto held = layer.lock())
                held->releaseGpuResources();
        _windowCapture.reset();
        _frame.reset();
        if (_textureTarget)
            _offscreen->context().functions()->glDeleteFramebuffers(1, &_textureTarget);
    }
    _textureTarget = 0;
    _offscreen.reset();
    _windowCapture.reset();
    _frame.reset();
    _isResolvedCurrent = false;
    _release.cancel();
    _picture = QImage();
}

bool LayerStack::ensureContext() {
    if (_offscreen && !_offscreen->context().isValid()) {
        // Lost, with everything that lived in it.
        releaseContext();
        _wasRenewed = true;
    }
    if (!_offscreen)
        _offscreen = std::make_unique<OffscreenContext>();
    return _offscreen->context().isValid();
}

bool LayerStack::takeRenewal() {
    return std::exchange(_wasRenewed, false);
}

bool LayerStack::makeCurrent() {
    return _offscreen && _offscreen->makeCurrent();
}

} // namespace lm::runtime
