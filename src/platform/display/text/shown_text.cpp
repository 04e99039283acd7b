#include "platform/display/text/shown_text.h"

#include "platform/display/text/styled_text.h"
#include "platform/display/text/text_layout.h"

#include <QTextBoundaryFinder>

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

/// A blank after which a line may end, and which takes no room at the end of a line.
bool isBlank(QChar character) {
    return character == ' ' || character == '\t' || character == '\n';
}

/// Where the first run of `text` that has no place to break a line in it passes `most` characters, or -1.
qsizetype longRunEnd(QStringView text, qsizetype most) {
    // A text whose every stretch between blanks is short enough needs no closer look.
    qsizetype run = 0;
    for (qsizetype index = 0; index < text.size() && run <= most; ++index)
        run = isBlank(text[index]) ? 0 : run + 1;
    if (run <= most)
        return -1;
    // Ideographs and marks such as a hyphen let a line end without a blank: ask for every place to break.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.data(), text.size());
    for (qsizetype from = 0, to; (to = breaks.toNextBoundary()) >= 0; from = to) {
        qsizetype shown = to;
        while (shown > from && isBlank(text[shown - 1]))
            --shown;
        if (shown - from > most)
            return from + most;
    }
    return -1;
}

/// A wrapping box's part: each paragraph takes a line at least and a line more for every `perLine` characters, and a
/// run that no line can break ends the part where its `LongestRunLines`th line ends.
QString wrappedPart(const QString& text, QStringView within, qsizetype perLine, int lines, const QString& ellipsis) {
    qsizetype end = within.size();
    int line = 0;
    for (qsizetype index = 0, inLine = 0; index < within.size(); ++index) {
        const bool breaks = within[index] == '\n' || ++inLine > perLine;
        if (breaks && ++line == lines) {
            end = index;
            break;
        }
        if (breaks)
            inLine = within[index] == '\n' ? 0 : 1;
    }
    if (const qsizetype runEnd = longRunEnd(within.left(end), perLine * std::min(lines, LongestRunLines)); runEnd >= 0)
        end = runEnd;
    const QString shown = within.left(end).toString();
    return end < text.size() ? cutWith(shown, ellipsis) : shown;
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

qsizetype reachOf(const TextRoom& room) {
    return qsizetype(std::max(1, room.lines)) * (qsizetype(std::max(1, room.lineCharacters)) + 1);
}

QString shownPart(const QString& text, const TextRoom& room, const QString& ellipsis) {
    const qsizetype perLine = std::max(1, room.lineCharacters);
    const int lines = std::max(1, room.lines);
    if (text.size() <= perLine && !text.contains('\n'))
        return text;
    // No reading goes beyond this.
    const QStringView within = QStringView(text).left(reachOf(room));
    if (room.wraps)
        return wrappedPart(text, within, perLine, lines, ellipsis);

    QString shown;
    qsizetype line = 0, inLine = 0;
    bool lineIsCut = false;
    for (qsizetype index = 0; index < within.size(); ++index) {
        const QChar character = within[index];
        if (character == '\n') {
            if (++line == lines)
                return lineIsCut ? shown : cutWith(shown, ellipsis);
            inLine = 0;
            lineIsCut = false;
            shown += character;
        } else if (++inLine > perLine) {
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

StyledText shownPart(const StyledText& text, const TextRoom& room, const QString& ellipsis) {
    const QString shown = shownPart(text.text, room, ellipsis);
    if (shown.size() == text.text.size() && shown == text.text)
        return text;
    const auto [differs, _] = std::ranges::mismatch(QStringView(shown).chopped(ellipsis.size()), text.text);
    const int kept = int(differs - shown.cbegin());
    StyledText cut{.text = text.text.left(kept) + ellipsis, .runs = {}, .base = text.base};
    for (const StyledText::Run& run : text.runs) {
        if (run.start >= kept)
            break;
        cut.runs.push_back(run);
        cut.runs.back().length = std::min(run.length, kept - run.start);
    }
    StyledText::Run ending = cut.runs.empty() ? StyledText::Run{.format = text.base} : cut.runs.back();
    cut.runs.push_back(
        {.start = kept, .length = int(ellipsis.size()), .format = ending.format, .script = ending.script});
    return cut;
}

QString firstLines(const TextLayout& layout, int lines, const QString& ellipsis) {
    if (lines < 1 || std::ssize(layout.lines()) <= lines)
        return {};
    // The ellipsis takes the room of the last character at least.
    const LineMetrics& last = layout.lines()[lines - 1];
    return cutWith(layout.text().left(last.start + std::max(0, last.length - 1)), ellipsis);
}

} // namespace lm::display
