#include "platform/display/texture/render_texture.h"

#include "platform/display/display_object.h"
#include "platform/display/pixels.h"
#include "platform/runtime/window/window.h"

#include <QPainter>

namespace lm::display {

RenderTexture::RenderTexture(double width, double height, bool isPersistent, double scale)
    : Texture({width, height}, scale > 0 ? scale : runtime::mainWindow().pixelRatio()),
      _pixels(blankImage(size() * this->scale())), _isPersistent(isPersistent) {}

void RenderTexture::drawObject(const DisplayObject& object, const QTransform& transform, double alpha,
                               int antialiasing) {
    drawWith(
        [&](QPainter& painter) {
            painter.setTransform(transform, true);
            painter.setOpacity(alpha);
            object.render(painter);
        },
        antialiasing);
}

void RenderTexture::drawBatch(const DisplayObject& object, const std::vector<QTransform>& transforms,
                              int antialiasing) {
    drawWith(
        [&](QPainter& painter) {
            const QTransform base = painter.worldTransform();
            for (const auto& transform : transforms) {
                painter.setWorldTransform(transform * base);
                object.render(painter);
            }
        },
        antialiasing);
}

void RenderTexture::drawWith(const std::function<void(QPainter&)>& work, int antialiasing) {
    ++_drawCount;
    if (!_isPersistent)
        _pixels.fill(Qt::transparent);
    {
        std::optional<AliasedDrawing> aliased;
        if (antialiasing <= 0)
            aliased.emplace();
        QPainter painter(&_pixels);
        painter.setRenderHint(QPainter::Antialiasing, antialiasing > 0);
        painter.scale(scale(), scale());
        work(painter);
    }
    dispatch(CHANGE);
}

void RenderTexture::clear(Rgb color, double alpha) {
    ++_drawCount;
    _pixels.fill(toColor(color, alpha));
    dispatch(CHANGE);
}

void RenderTexture::draw(QPainter& painter, const QRectF& target, const QRectF& source, const Style& style) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, style.smoothing);
    painter.drawImage(style.snapToPixels ? snapForFilling(painter, target) : target, tinted(_pixels, style.tint),
                      QRectF(source.topLeft() * scale(), source.size() * scale()));
}

} // namespace lm::display
