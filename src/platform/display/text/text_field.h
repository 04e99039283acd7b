#pragma once

#include "platform/display/display_object.h"
#include "platform/display/text/text_layout.h"

namespace lm::display {

/// Which of a text field's sides follow its text.
enum class AutoSize { None, Horizontal, Vertical, Both };

/// Text in a box, on either stage. Its width and height are the box's, not a scale. Lines wrap at the box's width
/// unless that follows the text or `wordWrap` is off; the text is centred vertically unless told otherwise, and aligned
/// across by its format. Measurements are always up to date.
class TextField : public DisplayObject {
public:
    /// A field that sizes itself both ways.
    explicit TextField(const QString& text = {}, const TextFormat& format = {});
    TextField(double width, double height, const QString& text = {}, const TextFormat& format = {});

    /// As given, with its markup.
    const QString& text() const { return _text; }
    void setText(const QString& text) { changeText(_text, text); }
    /// Whether the text is read as HTML (see `StyledText::fromHtml`).
    bool isHtml() const { return _isHtml; }
    void setIsHtml(bool isHtml) { changeText(_isHtml, isHtml); }
    const QString& styleSheet() const { return _styleSheet; }
    void setStyleSheet(const QString& css) { changeText(_styleSheet, css); }

    const TextFormat& format() const { return _format; }
    void setFormat(const TextFormat& format) { changeText(_format, format); }
    Rgb color() const { return _format.color; }
    void setColor(Rgb color) { changeText(_format.color, color); }
    double fontSize() const { return _format.size; }
    void setFontSize(double size) { changeText(_format.size, size); }
    void setAlign(TextAlign align) { changeText(_format.align, align); }
    VerticalAlign verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(VerticalAlign align) { changeLook(_verticalAlign, align); }

    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize autoSize) { changeText(_autoSize, autoSize); }
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap) { changeText(_wordWrap, wrap); }
    /// Whether text that overflows the box is cut off; by default it shows.
    void setClipsText(bool clips) { changeLook(_clipsText, clips); }
    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool snap) { changeLook(_snapToPixels, snap); }

    void setWidth(double width) override;
    void setHeight(double height) override;

    const TextLayout& layout() const;
    /// Where the layout's origin lies in the field.
    QPointF textOrigin() const;
    double textWidth() const { return layout().size().width(); }
    double textHeight() const { return layout().size().height(); }
    /// The address of the link at a local point, or an empty text.
    QString linkAt(QPointF localPoint) const { return layout().linkAt(localPoint - textOrigin()); }

    QRectF localBounds() const override;
    /// Adds color and fontSize.
    const PropertyTable& properties() const override;

protected:
    void paint(QPainter& painter) const override;

private:
    template <class T>
    void changeText(T& field, const std::type_identity_t<T>& value) {
        if (changeLook(field, value))
            _layout.reset();
    }
    bool followsTextAcross() const { return _autoSize == AutoSize::Horizontal || _autoSize == AutoSize::Both; }
    bool followsTextDown() const { return _autoSize == AutoSize::Vertical || _autoSize == AutoSize::Both; }

    QString _text;
    QString _styleSheet;
    TextFormat _format;
    double _boxWidth = 0;
    double _boxHeight = 0;
    AutoSize _autoSize = AutoSize::None;
    VerticalAlign _verticalAlign = VerticalAlign::Center;
    bool _isHtml = false;
    bool _wordWrap = true;
    bool _clipsText = false;
    bool _snapToPixels = true;
    mutable std::optional<TextLayout> _layout;
};

} // namespace lm::display
