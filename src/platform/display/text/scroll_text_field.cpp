#include "platform/display/text/scroll_text_field.h"

#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"

#include <QPainter>

namespace lm::display {

ScrollTextField::ScrollTextField(double width, double height) : TextField(width, height) {
    setVerticalAlign(VerticalAlign::Top);
}

void ScrollTextField::construct() {
    TextField::construct();
    on(MouseEvent::MOUSE_WHEEL, this, [this](const MouseEvent& event) {
        if (_mouseWheelEnabled && _selectable && event.delta != 0)
            setScrollV(scrollV() - event.delta);
    });
    on(MouseEvent::CLICK, this, [this](const MouseEvent& event) {
        const QString href = linkAt(event.localPosition() + QPointF(0, scrollOffset()));
        if (href.startsWith("event:", Qt::CaseInsensitive))
            dispatch(LINK, href.mid(6));
        if (_type == "input")
            if (Stage* onStage = stage())
                onStage->nativeStage().setFocus(this);
    });
    on(TextEvents::TEXT_INPUT, this, [this](const QString& typed) {
        if (_type != "input")
            return;
        appendText(typed);
        dispatch(CHANGE);
    });
}

void ScrollTextField::setHtmlText(const QString& html) {
    const int before = scrollV();
    setIsHtml(true);
    setText(html);
    checkScroll(before);
}

void ScrollTextField::setPlainText(const QString& text) {
    const int before = scrollV();
    setIsHtml(false);
    setText(text);
    checkScroll(before);
}

void ScrollTextField::appendText(const QString& text) {
    const int before = scrollV();
    setText(this->text() + (isHtml() ? text.toHtmlEscaped() : text));
    checkScroll(before);
}

double ScrollTextField::lineTop(int line) const {
    const auto& lines = layout().lines();
    if (line <= 0 || lines.empty())
        return 0;
    line = std::min(line, int(lines.size()) - 1);
    // The first line's box starts at the top of the text; the others where the one before ends.
    return lines[line - 1].bounds.bottom() + (lines[line].bounds.top() - lines[line - 1].bounds.bottom());
}

int ScrollTextField::maxScrollV() const {
    const double total = textHeight();
    const double view = localBounds().height();
    const int count = numLines();
    for (int line = 0; line < count; ++line)
        if (total - lineTop(line) <= view + 0.5)
            return line + 1;
    return count;
}

int ScrollTextField::scrollV() const {
    return std::clamp(_scrollV, 1, std::max(1, maxScrollV()));
}

void ScrollTextField::setScrollV(int line) {
    const int before = scrollV();
    _scrollV = std::clamp(line, 1, std::max(1, maxScrollV()));
    if (_scrollV != before) {
        requestRedraw();
        dispatch(SCROLL);
    }
}

void ScrollTextField::checkScroll(int before) {
    if (scrollV() != before)
        dispatch(SCROLL);
}

int ScrollTextField::bottomScrollV() const {
    const double bottom = scrollOffset() + localBounds().height();
    const auto& lines = layout().lines();
    int last = scrollV();
    for (int line = scrollV(); line < int(lines.size()); ++line)
        if (lines[line].bounds.bottom() <= bottom + 0.5)
            last = line + 1;
    return last;
}

std::optional<QRectF> ScrollTextField::charBoundaries(int index) const {
    auto box = layout().charBounds(index);
    if (!box)
        return std::nullopt;
    box->translate(textOrigin() - QPointF(0, scrollOffset()));
    const QRectF view = localBounds();
    if (box->bottom() <= view.top() || box->top() >= view.bottom())
        return std::nullopt;
    return box;
}

int ScrollTextField::charIndexAtPoint(QPointF localPoint) const {
    return layout().caretIndexAt(localPoint + QPointF(0, scrollOffset()) - textOrigin());
}

int ScrollTextField::lineIndexAtPoint(QPointF localPoint) const {
    return layout().lineAt(charIndexAtPoint(localPoint));
}

int ScrollTextField::lineIndexOfChar(int index) const {
    return layout().lineAt(index);
}

int ScrollTextField::lineOffset(int line) const {
    const auto& lines = layout().lines();
    return line >= 0 && line < int(lines.size()) ? lines[line].start : -1;
}

int ScrollTextField::lineLength(int line) const {
    const auto& lines = layout().lines();
    if (line < 0 || line >= int(lines.size()))
        return -1;
    // With its break, as the line takes up that much of the text.
    const int end = line + 1 < int(lines.size()) ? lines[line + 1].start : int(plainText().size());
    return end - lines[line].start;
}

QString ScrollTextField::lineText(int line) const {
    const auto& lines = layout().lines();
    if (line < 0 || line >= int(lines.size()))
        return {};
    return plainText().mid(lines[line].start, lineLength(line));
}

LineMetrics ScrollTextField::lineMetrics(int line) const {
    const auto& lines = layout().lines();
    return line >= 0 && line < int(lines.size()) ? lines[line] : LineMetrics{};
}

int ScrollTextField::firstCharInParagraph(int index) const {
    const QString shown = plainText();
    if (index < 0 || index > shown.size())
        return -1;
    return int(shown.lastIndexOf('\n', std::max(0, index - 1) - (index > 0 && shown[index - 1] == '\n' ? 1 : 0)) + 1);
}

int ScrollTextField::paragraphLength(int index) const {
    const int start = firstCharInParagraph(index);
    if (start < 0)
        return -1;
    const QString shown = plainText();
    const qsizetype end = shown.indexOf('\n', start);
    return int((end < 0 ? shown.size() : end + 1) - start);
}

void ScrollTextField::paint(QPainter& painter) const {
    painter.save();
    painter.setClipRect(localBounds(), Qt::IntersectClip);
    painter.translate(0, -scrollOffset());
    TextField::paint(painter);
    painter.restore();
}

} // namespace lm::display
