#pragma once

#include "nembrel/components/scrollbar.h"

namespace lm::nembrel {

/// A framed, scrolling text box: one text field within fixed margins, with the vector scroll bar beside it, and marks
/// that highlight strings once. The two background shapes are held, not copied, so several panels may share them.
/// The text field's events ("change", "link", "scroll", "textInput") are raised again by the panel.
class TextPanel : public display::VectorSprite {
public:
    explicit TextPanel(double width = 100, double height = 100, Ref<FilledGraphic> panelBackground = nullptr,
                       Ref<FilledGraphic> textfieldBackground = nullptr);

    Ref<FilledGraphic> panelBackground, textfieldBackground;
    Rgb highlightColor = 0x330000;
    double highlightColorAlpha = 1;

    /// The nominal size, not what is drawn.
    double width() const override { return _width; }
    double height() const override { return _height; }
    void setWidth(double width) override;
    void setHeight(double height) override;
    void setSize(double width, double height) override;
    void setBounds(double x, double y, double width, double height);
    double panelBackgroundBorderColor() const { return panelBackground->lineColor(); }
    void setPanelBackgroundBorderColor(double color);
    double panelBackgroundBorderAlpha() const { return panelBackground->lineAlpha(); }
    void setPanelBackgroundBorderAlpha(double alpha);

    /// These govern text set afterwards.
    const QString& font() const { return _tf->format().font; }
    void setFont(const QString& font);
    double fontSize() const { return _tf->format().size; }
    void setFontSize(double size);

    const Ref<display::ScrollTextField>& getTextfield() const { return _tf; }
    const Ref<Scrollbar>& getScrollbar() const { return _scrollbar; }

    void highlightText(const QString& text, const QStringList& more = {});
    void removeHightlightedText();
    const QStringList& highlightedStrings() const { return _highlighted; }
    /// The marks drawn by the last highlight, in local space.
    const std::vector<QRectF>& highlightMarks() const { return _marks; }

    /// Plain text; writing it and appending lay the panel out again, writing HTML does not.
    QString text() const { return _tf->plainText(); }
    void setText(const QString& text);
    void appendText(const QString& text);
    /// HTML that holds its own tags, laid out apart from what came before; lays the panel out again.
    void appendHtml(const QString& html);
    QString htmlText() const { return _tf->htmlText(); }
    void setHtmlText(const QString& html) { _tf->setHtmlText(html); }
    int scrollV() const { return _tf->scrollV(); }
    void setScrollV(int line) { _tf->setScrollV(line); }
    int maxScrollV() const { return _tf->maxScrollV(); }
    bool wordWrap() const { return _tf->wordWrap(); }
    void setWordWrap(bool wrap) { _tf->setWordWrap(wrap); }
    const QString& styleSheet() const { return _tf->styleSheet(); }
    int caretIndex() const { return _tf->caretIndex(); }
    int length() const { return _tf->length(); }
    int selectionBeginIndex() const { return _tf->selectionBeginIndex(); }
    int selectionEndIndex() const { return _tf->selectionEndIndex(); }
    QString selectedText() const { return _tf->selectedText(); }
    void setSelection(int begin, int end) { _tf->setSelection(begin, end); }
    void replaceSelectedText(const QString& text) { _tf->replaceSelectedText(text); }
    void replaceText(int begin, int end, const QString& text) { _tf->replaceText(begin, end, text); }
    void setStyleSheet(const QString& css) { _tf->setStyleSheet(css); }
    bool selectable() const { return _tf->selectable(); }
    void setSelectable(bool selectable) { _tf->setSelectable(selectable); }
    const QString& type() const { return _tf->type(); }
    void setType(const QString& type) { _tf->setType(type); }
    bool multiline() const { return _tf->multiline(); }
    void setMultiline(bool multiline) { _tf->setMultiline(multiline); }
    bool mouseWheelEnabled() const { return _tf->mouseWheelEnabled(); }
    void setMouseWheelEnabled(bool enabled) { _tf->setMouseWheelEnabled(enabled); }
    int scrollH() const { return _tf->scrollH(); }
    void setScrollH(int pixels) { _tf->setScrollH(pixels); }
    int maxScrollH() const { return _tf->maxScrollH(); }
    const std::optional<QString>& restrict() const { return _tf->restrict(); }
    void setRestrict(const std::optional<QString>& pattern) { _tf->setRestrict(pattern); }
    int maxChars() const { return _tf->maxChars(); }
    void setMaxChars(int count) { _tf->setMaxChars(count); }
    int bottomScrollV() const { return _tf->bottomScrollV(); }
    int numLines() const { return _tf->numLines(); }
    double textHeight() const { return _tf->textHeight(); }
    double textWidth() const { return _tf->textWidth(); }

    /// The text field's measures, in the text field's own coordinates.
    std::optional<QRectF> getCharBoundaries(int index) const { return _tf->charBoundaries(index); }
    int getCharIndexAtPoint(double x, double y) const { return _tf->charIndexAtPoint({x, y}); }
    int getLineIndexAtPoint(double x, double y) const { return _tf->lineIndexAtPoint({x, y}); }
    int getLineIndexOfChar(int index) const { return _tf->lineIndexOfChar(index); }
    int getLineOffset(int line) const { return _tf->lineOffset(line); }
    int getLineLength(int line) const { return _tf->lineLength(line); }
    QString getLineText(int line) const { return _tf->lineText(line); }
    display::LineMetrics getLineMetrics(int line) const { return _tf->lineMetrics(line); }
    int getFirstCharInParagraph(int index) const { return _tf->firstCharInParagraph(index); }
    int getParagraphLength(int index) const { return _tf->paragraphLength(index); }
    QString getRawText() const { return _tf->plainText(); }
    /// The end 2147483647 stands for the end of the text.
    std::vector<display::TextRun> getTextRuns(int begin = 0, int end = 2147483647) const {
        return _tf->textRuns(begin, end);
    }
    QString getXMLText(int begin = 0, int end = 2147483647) const { return _tf->xmlText(begin, end); }
    bool insertXMLText(int begin, int end, const QString& richText, bool pasting = false) {
        return _tf->insertXmlText(begin, end, richText, pasting);
    }
    Ref<display::Sprite> getImageReference(const QString& id) const { return _tf->imageReference(id); }

    /// The text area of the last layout.
    QRectF textArea() const { return QRectF(_tf->position(), QSizeF(_textWidth, _textHeight)); }

    void draw();

protected:
    void construct() override;

private:
    double _width, _height;
    double _textWidth = 0, _textHeight = 0;
    double _paddingTop = 5, _paddingBottom = 5, _paddingLeft = 5, _paddingRight = 5;
    Ref<display::ScrollTextField> _tf;
    Ref<Scrollbar> _scrollbar;
    QStringList _highlighted;
    std::vector<QRectF> _marks;
};

} // namespace lm::nembrel
