#include "platform/display/text/shown_text.h"

#include "platform/display/text/text_layout.h"

#include <algorithm>
#include <cmath>

namespace lm::display {
namespace {

/// The narrowest that a character of our fonts is set, against its size.
constexpr double NarrowestCharacter = 0.1;

/// Ends `shown` with the ellipsis, without a half of a surrogate pair or the blanks before the cut.
QString cutWith(QString shown, const QString& ellipsis) {
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown + ellipsis;
}

} // namespace

int charactersAcross(double width, double size) {
    const double across = width / (std::max(size, 1.0) * NarrowestCharacter);
    return std::isfinite(across) ? int(std::clamp(std::ceil(across), 1.0, 1e6)) : 1;
}

TextRoom roomAcross(double width, double size, bool wraps) {
    const double across = std::isfinite(width) && width > 0 ? std::min(width, FarthestShown) : FarthestShown;
    return {.lines = int(std::ceil(FarthestShown / std::max(size, 1.0))),
            .lineCharacters = charactersAcross(across, size),
            .wraps = wraps};
}

QString shownPart(const QString& text, const TextRoom& room, const QString& ellipsis) {
    const qsizetype perLine = std::max(1, room.lineCharacters);
    const int lines = std::max(1, room.lines);
    if (text.size() <= perLine && !text.contains('\n'))
        return text;
    // Every line's characters and its break: no reading goes beyond this.
    const QStringView within = QStringView(text).left(lines * (perLine + 1));

    QString shown;
    qsizetype line = 0, inLine = 0, used = 0;
    bool lineIsCut = false;
    for (qsizetype index = 0; index < within.size(); ++index) {
        const QChar character = within[index];
        if (character == '\n') {
            if (++line == lines)
                return lineIsCut ? shown : cutWith(shown, ellipsis);
            inLine = 0;
            lineIsCut = false;
            shown += character;
        } else if (room.wraps ? ++used > perLine * lines : ++inLine > perLine) {
            if (room.wraps)
                return cutWith(shown, ellipsis);
            // The rest of this line is not shown; the next one is, when it begins within reach.
            shown = cutWith(shown, ellipsis);
            lineIsCut = true;
            const qsizetype next = within.indexOf('\n', index);
            if (next < 0)
                return shown;
            index = next - 1;
        } else {
            shown += character;
        }
    }
    return within.size() < text.size() && !lineIsCut ? cutWith(shown, ellipsis) : shown;
}

QString firstLines(const TextLayout& layout, int lines, const QString& ellipsis) {
    if (lines < 1 || std::ssize(layout.lines()) <= lines)
        return {};
    // The ellipsis takes the room of the last character at least.
    const LineMetrics& last = layout.lines()[lines - 1];
    return cutWith(layout.text().left(last.start + std::max(0, last.length - 1)), ellipsis);
}

} // namespace lm::display
