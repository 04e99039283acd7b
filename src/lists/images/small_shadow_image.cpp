/*
 * Stacks a shadow, a coloured background and an image, and sizes the first two to the image.
 * Shadow and image stay transparent until layOut() finds both a stage and a loaded picture. Each
 * new picture lays the parts out again.
 */
#include "lists/images/small_shadow_image.h"

#include "foundation/globals/globals.h"
#include "lists/images/lm_image_loader.h"
#include "theme/textures.h"

namespace lm {

SmallShadowImage::SmallShadowImage(int initialWidth, int initialHeight)
    : _shadow(addChild(make<display::Scale9Image>(Textures::sliced("small-shadow", 10)))),
      _background(addChild(make<display::Quad>(10, 10, 0x000000))), _image(addChild(make<LMImageLoader>())) {
    _shadow->setAlpha(0);
    if (initialWidth > 0)
        _shadow->setWidth(initialWidth);
    if (initialHeight > 0)
        _shadow->setHeight(initialHeight);
    _background->setVisible(false);
    _background->setTouchable(false);
    _image->setScale(uiScale());
    _image->setTouchable(false);
    _image->setAlpha(0);
    // The picture may arrive before or after the object reaches the stage. Both events lead to
    // layOut(), which does nothing until both have happened.
    _image->on(LMImageLoader::COMPLETE, this, &SmallShadowImage::layOut);
    once(ADDED_TO_STAGE, this, &SmallShadowImage::layOut);
}

const QString& SmallShadowImage::source() const {
    return _image->address();
}

void SmallShadowImage::setSource(const QString& address) {
    _image->setSource(address);
}

void SmallShadowImage::setBitmap(const QImage& bitmap) {
    _image->setBitmap(bitmap);
}

void SmallShadowImage::setShadowAlpha(double alpha) {
    _shadowAlpha = alpha;
    // Before a picture is loaded the value is only remembered, and layOut() applies it later.
    if (_image->isLoaded())
        _shadow->setAlpha(alpha);
}

Rgb SmallShadowImage::color() const {
    return _background->color();
}

void SmallShadowImage::setColor(Rgb color) {
    _background->setColor(color);
}

void SmallShadowImage::setBackgroundVisible(bool isVisible) {
    _background->setVisible(isVisible);
}

double SmallShadowImage::contentX() const {
    return 8 * uiScale();
}

double SmallShadowImage::contentWidth() const {
    return _image->width();
}

double SmallShadowImage::contentHeight() const {
    return _image->height();
}

void SmallShadowImage::layOut() {
    if (!stage() || !_image->isLoaded())
        return;
    // The frame is larger than the picture to leave room for the shadow. A picture of 100 by 50
    // gets a frame of 108 by 60 and a background of 104 by 55 at (2, 2).
    const QSizeF frame(contentWidth() + 8, contentHeight() + 10);
    resizeCallback(frame.width(), frame.height());
    _image->setPosition(contentX(), contentY());
    _image->setAlpha(1);
    kit::place(_shadow.get(), {{}, frame});
    _shadow->setAlpha(_shadowAlpha);
    kit::place(_background.get(), {QPointF(2, 2), frame - QSizeF(4, 5)});
}

} // namespace lm
