#include "platform/display/texture/render_texture.h"

#include "platform/display/display_object.h"
#include "platform/display/pixels.h"
#include "platform/runtime/window/window.h"

#include <QPainter>

namespace lm::display {

RenderTexture::RenderTexture(double width, double height, bool isPersistent, double scale)
    : Texture({width, height}, scale > 0 ? scale : runtime::mainWindow().pixelRatio()),
      _pixels(blankImage(size() * this->scale())), _isPersistent(isPersistent) {}

void RenderTexture::drawObject(const DisplayObject& object, const QTransform& transform, double alpha) {
    drawWith([&](QPainter& painter) {
        painter.setTransform(transform, true);
        painter.setOpacity(alpha);
        object.render(painter);
    });
}

void RenderTexture::drawWith(const std::function<void(QPainter&)>& work) {
    if (!_isPersistent)
        _pixels.fill(Qt::transparent);
    {
        QPainter painter(&_pixels);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale(), scale());
        work(painter);
    }
    dispatch(CHANGE);
}

void RenderTexture::clear(Rgb color, double alpha) {
    _pixels.fill(toColor(color, alpha));
    dispatch(CHANGE);
}

void RenderTexture::draw(QPainter& painter, const QRectF& target, const QRectF& source, const Style& style) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, style.smoothing);
    painter.drawImage(style.snapToPixels ? snapForFilling(painter, target) : target, tinted(_pixels, style.tint),
                      QRectF(source.topLeft() * scale(), source.size() * scale()));
}

} // namespace lm::display
