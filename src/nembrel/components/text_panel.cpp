/*
 * Lays out a text field and its scroll bar over two painted backgrounds and passes the field's
 * events on as its own. The setters for size and border, setText() and the append calls end in
 * draw(), which derives the text area from the panel's size and margins, refreshes the bar and
 * repaints both backgrounds. Highlight marks share those graphics, so the next draw() wipes them.
 * Unless both backgrounds were passed in, construct() must run before draw(), as it supplies the
 * defaults.
 */
#include "nembrel/components/text_panel.h"

#include "platform/display/input/keyboard_event.h"
#include "platform/display/pixels.h"

namespace lm::nembrel {

using display::ScrollTextField;

TextPanel::TextPanel(double width, double height, Ref<FilledGraphic> panelBackground,
                     Ref<FilledGraphic> textfieldBackground)
    : panelBackground(std::move(panelBackground)), textfieldBackground(std::move(textfieldBackground)), _width(width),
      _height(height), _tf(make<ScrollTextField>(width, height)), _scrollbar(make<Scrollbar>()) {}

void TextPanel::construct() {
    VectorSprite::construct();
    // The layout is renewed before the event goes on, so the panel's listeners see it fitted to
    // the new text.
    _tf->on(ScrollTextField::CHANGE, this, [this] {
        draw();
        dispatch(ScrollTextField::CHANGE);
    });
    _tf->on(display::TextEvents::TEXT_INPUT, this, [this](const QString& typed) {
        draw();
        dispatch(display::TextEvents::TEXT_INPUT, typed);
    });
    _tf->on(ScrollTextField::LINK, this, [this](const QString& link) { dispatch(ScrollTextField::LINK, link); });
    _tf->on(ScrollTextField::SCROLL, this, [this] { dispatch(ScrollTextField::SCROLL); });
    addChild(_tf);
    addChild(_scrollbar);
    // The bar's parts exist from its first arrival on the stage; then the text area makes room for them.
    _scrollbar->once(ADDED_TO_STAGE, this, &TextPanel::draw);
    _tf->setType("input");
    _tf->setWordWrap(true);
    _tf->setMultiline(true);
    _scrollbar->setScrollObject(_tf);
    // An offset set before the bar is built would be lost, because building resets the offsets.
    _scrollbar->setOffset(5, 0);
    // The 100 by 100 is provisional: draw() gives both shapes their real size before painting
    // them.
    if (!panelBackground)
        panelBackground = make<Box>(100, 100, 0, 0xE2E2E2, 1, 0xEEEEEE, 1, 5);
    if (!textfieldBackground)
        textfieldBackground = make<Box>(100, 100, 0, 0xE2E2E2, 1, 0xF6F6F6, 1, 5);
    draw();
}

void TextPanel::draw() {
    // Other panels may hold the same shapes and resize them, so the sizes are set again on each
    // draw.
    panelBackground->setWidth(_width);
    panelBackground->setHeight(_height);
    _textWidth = _width - _paddingLeft - _paddingRight;
    // Text exactly as high as the field already makes room for the bar. A panel 100 wide has 90
    // between its margins; with a bar, say, 15 wide at offset 5, the text keeps 70.
    if (!(_tf->textHeight() < _tf->height()))
        _textWidth -= _scrollbar->width() + _scrollbar->xoffset();
    _textHeight = _height - _paddingTop - _paddingBottom;
    _tf->setSize(_textWidth, _textHeight);
    _tf->setPosition(_paddingLeft, _paddingTop);
    textfieldBackground->setWidth(_textWidth);
    textfieldBackground->setHeight(_textHeight);
    textfieldBackground->setX(_paddingLeft);
    textfieldBackground->setY(_paddingTop);
    _scrollbar->invalidate();
    clearGraphics();
    _marks.clear();
    panelBackground->draw(*this);
    textfieldBackground->draw(*this);
}

void TextPanel::setWidth(double width) {
    _width = width;
    draw();
}
void TextPanel::setHeight(double height) {
    _height = height;
    draw();
}
void TextPanel::setSize(double width, double height) {
    _width = width;
    _height = height;
    draw();
}
void TextPanel::setBounds(double x, double y, double width, double height) {
    setPosition(x, y);
    setSize(width, height);
}

// The colour is stored in the shape itself, so another panel sharing it shows the new border at
// its own next draw.
void TextPanel::setPanelBackgroundBorderColor(double color) {
    panelBackground->setLineColor(color);
    draw();
}
void TextPanel::setPanelBackgroundBorderAlpha(double alpha) {
    panelBackground->setLineAlpha(alpha);
    draw();
}

void TextPanel::setFont(const QString& font) {
    auto format = _tf->format();
    format.font = font;
    _tf->setFormat(format);
}

void TextPanel::setFontSize(double size) {
    auto format = _tf->format();
    format.size = size;
    _tf->setFormat(format);
}

void TextPanel::setText(const QString& text) {
    _tf->setPlainText(text);
    draw();
}

void TextPanel::appendText(const QString& text) {
    _tf->appendText(text);
    draw();
}

void TextPanel::appendHtml(const QString& html) {
    _tf->appendHtml(html);
    draw();
}

void TextPanel::highlightText(const QString& text, const QStringList& more) {
    if (text.isEmpty())
        return;
    // The new strings replace the earlier ones, and draw() wipes the old marks and settles the
    // layout before characters are measured.
    _highlighted = QStringList{text} + more;
    draw();
    const QString shown = _tf->plainText();
    for (const QString& wanted : _highlighted) {
        // An empty string is found at every position and would not move the search on, so the loop
        // below would never end.
        if (wanted.isEmpty())
            continue;
        // The search is case-sensitive and resumes behind each match, so overlaps are passed over:
        // "aa" in "aaa" marks the first two characters only.
        for (qsizetype at = shown.indexOf(wanted); at >= 0; at = shown.indexOf(wanted, at + wanted.size())) {
            for (qsizetype i = at; i < at + wanted.size(); ++i) {
                // A character without a box gets no mark. Boxes are in the field's coordinates:
                // with the field at (5, 5), a box at (10, 20) is marked at (15, 25).
                if (const auto box = _tf->charBoundaries(int(i))) {
                    const QRectF mark = box->translated(_tf->position());
                    QPainterPath path;
                    path.addRect(mark);
                    drawPath(path, display::toColor(highlightColor, highlightColorAlpha), Qt::NoPen);
                    _marks.push_back(mark);
                }
            }
        }
    }
}

void TextPanel::removeHightlightedText() {
    _highlighted.clear();
    draw();
}

} // namespace lm::nembrel
