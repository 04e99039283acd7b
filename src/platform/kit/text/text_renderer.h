#pragma once

#include "platform/display/text/text_layout.h"
#include "platform/kit/base/control.h"

namespace lm::kit {

using display::TextFormat;

/// The text inside labels, buttons and inputs, plain or HTML, in any font. It is not touchable, and an empty text
/// measures 0 wide and one line high.
class TextRenderer : public Control {
public:
    TextRenderer();

    const QString& text() const { return _text; }
    void setText(const QString& text) { update(_text, text, Invalid::Data); }
    /// Until one is set, the theme may give its own.
    bool hasFormat() const { return _format.has_value(); }
    TextFormat format() const { return _format.value_or(TextFormat{}); }
    void setFormat(const TextFormat& format) { update(_format, format, Invalid::Style); }
    /// `editFormat().size = 32`
    TextFormat& editFormat();

    /// Wraps at the explicit or else the maximum width. Line breaks in the text always count.
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap) { update(_wordWrap, wrap, Invalid::Style); }
    /// Ends a plain, unwrapped text that is wider than that with an ellipsis.
    void setTruncates(bool truncates) { update(_truncates, truncates, Invalid::Style); }
    bool isHtml() const { return _isHtml; }
    void setIsHtml(bool isHtml) { update(_isHtml, isHtml, Invalid::Style); }
    const QString& styleSheet() const { return _styleSheet; }
    void setStyleSheet(const QString& css) { update(_styleSheet, css, Invalid::Style); }
    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool snap) { changeLook(_snapToPixels, snap); }

    /// The lines as last drawn, in the renderer's space: links, character boxes.
    const display::TextLayout& layout() const { return _layout; }
    double baseline() const { return _layout.baseline(); }

protected:
    void draw() override;
    void paint(QPainter& painter) const override;
    /// Its lines, which may run past its size, and an em around them for the letters that reach beyond their boxes.
    std::optional<QRectF> paintedBounds() const override;

private:
    display::TextLayout setLines(const TextFormat& format) const;

    QString _text;
    QString _styleSheet;
    std::optional<TextFormat> _format;
    display::TextLayout _layout;
    bool _wordWrap = false;
    bool _truncates = false;
    bool _isHtml = false;
    bool _snapToPixels = true;
};

} // namespace lm::kit
