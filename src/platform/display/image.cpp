/*
 * Paints a texture stretched over a quad and asks for a redraw when the texture's source reports a
 * change. The constructor sets the texture before it adopts the size, which is read from it.
 */
#include "platform/display/image.h"

#include "platform/core/errors.h"

namespace lm::display {

Image::Image(const Ref<Texture>& texture) : Quad(0, 0) {
    setTexture(texture);
    readjustSize();
}

void Image::setTexture(const Ref<Texture>& texture) {
    if (!texture)
        throw Error("Image: the texture is missing");
    // Without this, the former texture would go on causing redraws. Setting the same texture again
    // still leaves one listener.
    if (Texture* source = _texture ? _texture->changeSource() : nullptr)
        source->offAll(this);
    changeLook(_texture, texture);
    if (Texture* source = _texture->changeSource())
        source->on(Texture::CHANGE, this, [this] { requestRedraw(); });
}

void Image::readjustSize() {
    if (_texture)
        setLocalSize(_texture->size());
}

void Image::paint(QPainter& painter) const {
    if (_texture)
        _texture->draw(painter, localBounds(), {{}, _texture->size()}, style());
}

std::optional<QRectF> Image::paintedBounds() const {
    if (_texture && _texture->marksWhatItDraws())
        return std::nullopt;
    return Quad::paintedBounds();
}

void Image::onDispose() {
    changeLook(_texture, nullptr);
    Quad::onDispose();
}

} // namespace lm::display
