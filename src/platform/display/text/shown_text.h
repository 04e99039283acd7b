#pragma once

#include <QString>

namespace lm::display {

class TextLayout;
struct StyledText;

/// What a box can ever show of a text. A text from a file may be of any length, and setting it into lines costs its
/// whole length, drawn or not; a box shows a few lines, so it lays out only the beginning that those could show.
struct TextRoom {
    /// The most lines that the box shows.
    int lines = 1;
    /// The most characters that one line holds: see `charactersAcross`.
    int lineCharacters = 1;
    /// Whether a line too long for the box goes on in the next, or is cut. Wrapped, each paragraph takes a line at
    /// least and one more for every `lineCharacters`, and a run of characters with no place to break a line in it is
    /// cut where its `LongestRunLines`th line ends.
    bool wraps = false;
};

/// The most lines that a run of characters with no place to break a line in it fills in a wrapping box: the toolkit
/// takes the square of such a run's length to wrap it, and no word or address that anyone writes is longer.
constexpr int LongestRunLines = 8;

/// Longer than any screen is wide or tall, in pixels: what a box without bounds of its own could ever show.
constexpr double FarthestShown = 8192;

/// The room of a box `width` pixels wide (unbounded: `FarthestShown`) and as tall as any screen, in letters of
/// `size` pixels, for boxes that know no bound of their own.
TextRoom roomAcross(double width, double size, bool wraps);

/// How many characters a line `width` pixels wide can hold at most in letters of `size` pixels: none of our fonts
/// sets a character narrower than a tenth of its size, marks that take no room of their own aside. At least 1.
int charactersAcross(double width, double size);

/// How far into a text `shownPart` reads for the room at most: every line's characters and its break.
qsizetype reachOf(const TextRoom& room);

/// The ending of a text that is shown cut.
inline const QString Ellipsis = QStringLiteral("\u2026");

/// The beginning of `text` that the room can show, ending in `ellipsis` where anything was left out. It reads no
/// further into the text than the room reaches, so it costs what the box shows, not the text's length. A pair of
/// surrogates is never split. The text itself stays as it is: only what is shown is cut.
QString shownPart(const QString& text, const TextRoom& room, const QString& ellipsis = Ellipsis);

/// The same of a text with formats: the beginning that `shownPart` keeps of its characters, up to where that first
/// leaves anything out, with their formats, and the ellipsis in the format of the last of them.
StyledText shownPart(const StyledText& text, const TextRoom& room, const QString& ellipsis = Ellipsis);

/// The layout's text cut before the end of its first `lines` lines, ending in `ellipsis`; a null text when it has no
/// more lines than that. For a box that was given `shownPart` and then set lines of its own: set the cut text again
/// until this answers null, as the ellipsis may still not fit on the last line.
QString firstLines(const TextLayout& layout, int lines, const QString& ellipsis = Ellipsis);

} // namespace lm::display
