#pragma once

#include "platform/display/sprite.h"

#include <QImage>

namespace lm {

class LMImageLoader;

namespace display {
class Quad;
class Scale9Image;
} // namespace display

/// A picture, scaled by the UI scale, in a soft shadow and optionally on a plain ground. Picture and shadow show once
/// the picture has a size.
class SmallShadowImage : public display::Sprite {
public:
    /// The frame's size until there is a picture.
    explicit SmallShadowImage(int initialWidth = 0, int initialHeight = 0);

    const QString& source() const;
    void setSource(const QString& address);
    void setBitmap(const QImage& bitmap);

    void setShadowAlpha(double alpha);
    Rgb color() const;
    /// Of the ground.
    void setColor(Rgb color);
    void setBackgroundVisible(bool isVisible);

    /// Where the picture lies in the frame.
    double contentX() const;
    double contentY() const { return contentX(); }
    double contentWidth() const;
    double contentHeight() const;

    /// Hears the frame's width and height whenever it is laid out on the stage.
    Callback<double, double> resizeCallback;

private:
    void layOut();

    Ref<display::Scale9Image> _shadow;
    Ref<display::Quad> _background;
    Ref<LMImageLoader> _image;
    double _shadowAlpha = 1;
};

} // namespace lm
