/*
 * Breaks text into lines for a bitmap font and draws it glyph by glyph from the font's texture.
 * The constructor does all the measuring: it sets line after line, storing metrics and caret
 * positions side by side, and then aligns them. Caret queries and painting read those results, so
 * both vectors must keep one entry per line.
 */
#include "platform/display/text/bitmap_font.h"
#include "platform/display/text/line_setter.h"

#include <algorithm>
#include <cmath>

namespace lm::display {
namespace {

class BitmapText : public TextLayout::Lines {
public:
    // `_scale` reads the member `_font`, as the parameter has been moved from, so `_font` must
    // stay declared before it. A format size of 24 with a font of size 12 gives a scale of 2.
    BitmapText(const StyledText& styled, const TextBox& box, std::shared_ptr<const BitmapFont> font)
        : _font(std::move(font)), _scale(styled.base.size > 0 ? styled.base.size / _font->size() : 1) {
        text = styled;
        // The test is `<=` so that empty text still gets a line, and so does the end of a text
        // after a final line break: "a\n" gives lines starting at 0 and 2.
        for (int start = 0; start <= text.text.size();)
            start = setLine(start, box);
        alignLines(box);
    }

    double caretX(int line, int index) const override {
        return metrics[line].bounds.left() + _carets[line][index - metrics[line].start];
    }

    // Of two equally near carets the earlier wins: with carets at 0, 10 and 20, an x of 15 gives
    // the one at 10.
    int caretIndex(int line, double x) const override {
        const auto distance = [&](double caret) { return std::abs(metrics[line].bounds.left() + caret - x); };
        return metrics[line].start + int(std::ranges::min_element(_carets[line], {}, distance) - _carets[line].begin());
    }

    void paint(QPainter& painter, QPointF origin) const override {
        const Texture::Style style{.tint = text.base.color};
        for (size_t line = 0; line < metrics.size(); ++line) {
            for (int i = 0; i < metrics[line].length; ++i) {
                const BitmapFont::Glyph* glyph = _font->glyph(characterAt(metrics[line].start + i));
                if (!glyph || glyph->region.isEmpty())
                    continue;
                const QPointF pen = origin + metrics[line].bounds.topLeft() + QPointF(_carets[line][i], 0);
                const QRectF target(pen + glyph->offset * _scale, glyph->region.size() * _scale);
                _font->texture()->draw(painter, target, glyph->region, style);
            }
        }
    }

private:
    // Indices count UTF-16 units. The first half of a surrogate pair answers the whole character,
    // the second half just itself. Past the end the answer is 0, which lets `advanceAt` ask for
    // the character after the last.
    char32_t characterAt(int index) const {
        const QString& s = text.text;
        if (index >= s.size())
            return 0;
        const bool isPair = s[index].isHighSurrogate() && index + 1 < s.size();
        return isPair ? QChar::surrogateToUcs4(s[index], s[index + 1]) : s[index].unicode();
    }

    double advanceAt(int index) const {
        const char32_t character = characterAt(index);
        const BitmapFont::Glyph* glyph = _font->glyph(character);
        if (!glyph)
            return 0;
        const double kerning = text.base.kerning ? _font->kerning(character, characterAt(index + 1)) : 0;
        return (glyph->advance + kerning) * _scale + text.base.letterSpacing;
    }

    /// Answers where the next line starts.
    int setLine(int start, const TextBox& box) {
        const QString& s = text.text;
        std::vector<double> carets{0};
        int end = start;
        int wordStart = start;
        bool isWrapped = false;
        for (; end < s.size() && s[end] != '\n'; ++end) {
            const double next = carets.back() + advanceAt(end);
            // A space does not wrap but hangs over the edge, and a line takes at least one unit
            // however narrow the box is, or the constructor's loop would not move on.
            isWrapped = box.wordWrap && next > *box.width && s[end] != ' ' && end > start;
            if (isWrapped)
                break;
            carets.push_back(next);
            if (s[end] == ' ')
                wordStart = end + 1;
        }
        // Goes back to the start of the word that did not fit; a word that fills the line alone is
        // broken where it is. With advances of 10 and a width of 45, "ab cd" overflows at "d", so
        // the line ends before "c" and the carets are cut from five to four.
        if (isWrapped && wordStart > start)
            end = wordStart;
        carets.resize(end - start + 1);

        // Trailing spaces keep their carets but do not count in the width, so they do not shift
        // centred or right-aligned lines.
        int visibleEnd = end;
        while (visibleEnd > start && s[visibleEnd - 1] == ' ')
            --visibleEnd;
        const double top = metrics.empty() ? 0 : metrics.back().bounds.bottom() + text.base.leading;
        const QRectF bounds(0, top, carets[visibleEnd - start], _font->lineHeight() * _scale);
        metrics.push_back({start, end - start, bounds, _font->baseline() * _scale});
        _carets.push_back(std::move(carets));
        // After a wrap the next line starts right here; otherwise the line break is skipped. At
        // the end of the text this gives size + 1, which ends the constructor's loop.
        return isWrapped ? end : end + 1;
    }

    std::shared_ptr<const BitmapFont> _font;
    double _scale;
    /// For each line, the pen's x before each character and after the last.
    std::vector<std::vector<double>> _carets;
};

} // namespace

std::shared_ptr<const TextLayout::Lines> setBitmapText(const StyledText& text, const TextBox& box,
                                                       std::shared_ptr<const BitmapFont> font) {
    return std::make_shared<BitmapText>(text, box, std::move(font));
}

} // namespace lm::display
