#pragma once

#include "platform/display/shape.h"
#include "platform/display/sprite.h"

namespace lm {

namespace display {
class TextField;
}

/// A centred text on a rounded plate that fits it, for tooltips and captions; a blank text has no plate. It takes no
/// touches. Changes are collected until the next frame or `validate()`, and so is its size.
class TextBox : public display::Sprite {
public:
    TextBox();

    /// The most lines that it shows; a longer text is shown cut, with an ellipsis, and `text()` stays whole.
    static constexpr int MostLines = 10;

    const QString& text() const { return _text; }
    void setText(const QString& text) { changed(_text) = text; }
    double fontSize() const { return _fontSize; }
    void setFontSize(double size) { changed(_fontSize) = size; }
    Rgb fontColor() const { return _fontColor; }
    void setFontColor(Rgb color) { changed(_fontColor) = color; }

    void setPadding(int padding);
    int paddingTop() const { return _padding.top(); }
    void setPaddingTop(int padding) { changed(_padding).setTop(padding); }
    int paddingRight() const { return _padding.right(); }
    void setPaddingRight(int padding) { changed(_padding).setRight(padding); }
    int paddingBottom() const { return _padding.bottom(); }
    void setPaddingBottom(int padding) { changed(_padding).setBottom(padding); }
    int paddingLeft() const { return _padding.left(); }
    void setPaddingLeft(int padding) { changed(_padding).setLeft(padding); }

    Rgb backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(Rgb color) { changed(_backgroundColor) = color; }
    double backgroundAlpha() const { return _backgroundAlpha; }
    void setBackgroundAlpha(double alpha) { changed(_backgroundAlpha) = alpha; }

    /// Reads the top left corner and writes all four.
    double backgroundCornerRadius() const { return _radii.topLeft; }
    void setBackgroundCornerRadius(double radius) { changed(_radii) = {radius, radius, radius, radius}; }
    double backgroundCornerRadiusTopLeft() const { return _radii.topLeft; }
    void setBackgroundCornerRadiusTopLeft(double radius) { changed(_radii).topLeft = radius; }
    double backgroundCornerRadiusTopRight() const { return _radii.topRight; }
    void setBackgroundCornerRadiusTopRight(double radius) { changed(_radii).topRight = radius; }
    double backgroundCornerRadiusBottomLeft() const { return _radii.bottomLeft; }
    void setBackgroundCornerRadiusBottomLeft(double radius) { changed(_radii).bottomLeft = radius; }
    double backgroundCornerRadiusBottomRight() const { return _radii.bottomRight; }
    void setBackgroundCornerRadiusBottomRight(double radius) { changed(_radii).bottomRight = radius; }

    /// Applies the pending changes now.
    void validate();

private:
    template <class T>
    T& changed(T& field) {
        _isDirty = true;
        return field;
    }

    Ref<display::Shape> _background;
    Ref<display::TextField> _field;
    QString _text;
    double _fontSize;
    Rgb _fontColor = 0xFFFFFF;
    Rgb _backgroundColor = 0x000000;
    double _backgroundAlpha = 0.7;
    display::CornerRadii _radii;
    QMargins _padding;
    bool _isDirty = false;
};

} // namespace lm
