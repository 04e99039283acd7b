#pragma once

#include "platform/kit/text/label.h"

namespace lm {

using display::TextAlign;

/// The label of every view. It can shorten its text with "..." to keep within a width, and it can show HTML with
/// clickable links. Wrapping, HTML and style sheets are set on its `textRenderer()`.
class LMLabel : public kit::Label {
public:
    /// The size is in pixels; an unset one is the theme's body size.
    explicit LMLabel(double size = Unset, Rgb color = 0xFFFFFF, bool bold = false, TextAlign align = TextAlign::Left,
                     bool hasHTMLLinks = false, bool adjustFontSize = true);

    /// The full text, even while a shortened one shows. Setting it validates at once.
    QString text() const override { return _orgText; }
    void setText(const QString& text) override;
    bool isTruncated() const { return Label::text() != _orgText; }
    /// 0 or less for no limit. It holds while the label has no explicit width; setting it clears that width.
    int maximalWidth() const { return _maximalWidth; }
    void setMaximalWidth(double width);

    /// Of the font.
    double size() const { return textRenderer().format().size; }
    void setSize(double size);
    using Label::setSize;
    Rgb color() const { return textRenderer().format().color; }
    void setColor(Rgb color) { textRenderer().editFormat().color = color; }
    TextAlign align() const { return textRenderer().format().align; }
    void setAlign(TextAlign align) { textRenderer().editFormat().align = align; }
    bool bold() const { return _bold; }
    bool hasHTMLLinks() const { return _hasHTMLLinks; }

    /// Such a label shows plain text only, at the sizes that the theme offers.
    bool useBitmapFonts() const { return _useBitmapFonts; }
    void setUseBitmapFonts(bool use);
    /// List rows switch it off while they move.
    bool snapToPixels() const { return textRenderer().snapToPixels(); }
    void setSnapToPixels(bool snap) { textRenderer().setSnapToPixels(snap); }

    /// An error while drawing goes to the console, and the label stays as it was.
    void validate() override;
    /// Adds text and color.
    const PropertyTable& properties() const override;

protected:
    void draw() override;

private:
    void shorten();

    QString _orgText;
    int _maximalWidth = 0;
    bool _bold;
    bool _hasHTMLLinks;
    bool _useBitmapFonts = false;
};

} // namespace lm
