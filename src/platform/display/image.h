#pragma once

#include "platform/display/quad.h"
#include "platform/display/texture/texture.h"

namespace lm::display {

/// A quad that shows a texture, multiplied by the quad's colour. It starts at the texture's size.
class Image : public Quad {
public:
    /// Throws when there is no texture.
    explicit Image(const Ref<Texture>& texture);

    /// Null once disposed.
    const Ref<Texture>& texture() const { return _texture; }
    /// Keeps the image's size; throws for null.
    void setTexture(const Ref<Texture>& texture);
    /// Takes the texture's size again, keeping the scale.
    void readjustSize();

    /// Whether an enlarged pixel picture is interpolated; true by default. Vector art is always sharp.
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool smoothing) { changeLook(_smoothing, smoothing); }
    /// Whether the edges go to whole device pixels; true by default. Switch it off for slow, smooth motion.
    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool snap) { changeLook(_snapToPixels, snap); }

protected:
    void paint(QPainter& painter) const override;
    /// Nothing where the texture tells what it draws itself.
    std::optional<QRectF> paintedBounds() const override;
    void onDispose() override;
    Texture::Style style() const { return {color(), _smoothing, _snapToPixels}; }

private:
    Ref<Texture> _texture;
    bool _smoothing = true;
    bool _snapToPixels = true;
};

} // namespace lm::display
