#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lm {

namespace display {
class TextField;
}

/// The shell's text helpers. White space is space, tab, line feed, vertical tab, form feed and carriage return.
struct StringUtil {
    StringUtil() = delete;

    /// Shortens to exactly `limit` characters, the ending included. An empty text gives the null text.
    static QString trunkate(const QString& text, qsizetype limit = 100, const QString& ending = QStringLiteral("…"));
    static QString trim(const QString& text);
    /// Upper-cases the Latin letter that opens the text or follows white space, "-", "(", "/" or ".".
    static QString capitalize(const QString& text);
    static QString removeAccents(const QString& text);
    /// True also for white space only.
    static bool isEmpty(const QString& text);
};

namespace nembrel {

/// The general framework's text toolbox.
struct StringUtil {
    StringUtil() = delete;

    static bool isEmpty(const QString& text);
    /// Unlike the shell's `trim`, leaves vertical tabs and form feeds in place.
    static QString trim(const QString& text);
    /// Removes spaces only; tabs and line breaks stay.
    static QString removeWhiteSpaces(const QString& text);
    /// A count of 0 removes one character, a negative one none.
    static QString removeLastChars(const QString& text, qsizetype count);
    static QString insertAt(const QString& text, const QString& insertion, qsizetype position);
    static QString removeBreakingLines(const QString& text);
    /// An empty `search` puts the replacement between every two characters.
    static QString replace(const QString& text, const QString& search, const QString& replacement);
    static QString replaceAt(const QString& text, const QString& replacement, qsizetype position);
    static QString repeat(const QString& text, qsizetype count);

    /// `startsWith`, `endsWith` and `containsOnly` are false when either text is empty.
    static bool startsWith(const QString& text, const QString& prefix);
    static bool endsWith(const QString& text, const QString& suffix);
    static bool containsOnly(const QString& text, const QString& unit);
    static bool contains(const QString& text, const QString& part);

    /// What stands between the first opening mark and the last closing mark; the null text when one is missing.
    static QString getContentBetween(const QString& text, const QString& opening, const QString& closing);
    /// Folds accents and turns spaces, slashes and a few signs into "_".
    static QString cleanString(const QString& text);
    /// A lower-case, hyphenated form for use in addresses.
    static QString getAddressbarString(const QString& text);
    static QString removeEmphasis(const QString& text);
    static bool validateEmail(const QString& address);
    /// Joins with single slashes, keeping the two after a scheme. `trailingSlash` forces or removes the last one.
    static QString mergeToPath(const QStringList& parts, std::optional<bool> trailingSlash = {});
    /// The name without folders and without its last extension; empty when the path has no point.
    static QString getFileName(const QString& path);
    /// Cuts the field's plain text after the last line that fits, and ends it with "...".
    static void trunkText(display::TextField& field);
    /// The index in `html` of a caret position in the plain text that it shows; -1 for a negative position.
    static qsizetype calculateHtmlPosition(const QString& html, qsizetype plainPosition);
    /// True for the digits of a whole number without sign or leading zero.
    static bool isNumeric(const QString& text);
    /// Lays the text into a mask such as "99.99", whose separators are "-", ".", "/", "(", ")" and space.
    static QString format(const QString& text, const QString& mask);
    static QString toString();
};

} // namespace nembrel
} // namespace lm
