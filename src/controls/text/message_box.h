#pragma once

#include "platform/display/sprite.h"

namespace lm {

class TweenObject;

namespace display {
class Shape;
class TextField;
} // namespace display

/// A short centred text on a translucent black plate that fits it. Every change shows at once, but the plate is only
/// drawn by changes made on the stage.
class MessageBox : public display::Sprite {
public:
    /// The most lines that it shows; a longer text is shown cut, with an ellipsis.
    static constexpr int MostLines = 10;

    MessageBox();

    void setText(const QString& text);
    int padding() const { return _padding; }
    void setPadding(int padding);
    double bgrCornerRadius() const { return _bgrCornerRadius; }
    void setBgrCornerRadius(double radius);
    double bgrAlpha() const { return _bgrAlpha; }
    void setBgrAlpha(double alpha);
    /// The width at which the text wraps.
    double maxTextWith() const { return _maxTextWith; }
    void setMaxTextWith(double width);

    /// From the present opacity, in that many seconds. A box that has faded out is invisible.
    void fadeIn(double speed = 0.4);
    void fadeOut(double speed = 0.4);

private:
    void redraw();
    void fadeTo(double alpha, double seconds);

    Ref<display::Shape> _background;
    Ref<display::TextField> _field;
    QString _text;
    int _padding;
    double _bgrCornerRadius;
    double _bgrAlpha = 0.7;
    double _maxTextWith;
    Ref<TweenObject> _fade;
};

} // namespace lm
