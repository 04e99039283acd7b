#pragma once

#include "platform/display/texture/texture.h"

#include <QTransform>

#include <functional>

namespace lm::display {

class DisplayObject;

/// A texture to draw display objects into. It starts transparent; images that show it follow its changes.
class RenderTexture : public Texture {
public:
    /// One that is not persistent is cleared before every draw. The scale defaults to the main window's pixel ratio.
    RenderTexture(double width, double height, bool isPersistent = true, double scale = Unset);

    bool isPersistent() const { return _isPersistent; }

    /// Draws the object with its own transform and blend mode, and then `transform`.
    void drawObject(const DisplayObject& object, const QTransform& transform = {}, double alpha = 1);
    /// One draw of anything, in the texture's units.
    void drawWith(const std::function<void(QPainter&)>& work);
    void clear(Rgb color = 0, double alpha = 0);

    using Texture::draw;
    void draw(QPainter& painter, const QRectF& target, const QRectF& source, const Style& style) const override;
    Texture* changeSource() override { return this; }

private:
    QImage _pixels;
    bool _isPersistent;
};

} // namespace lm::display
