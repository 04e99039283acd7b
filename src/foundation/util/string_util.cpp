/*
 * Two sets of text helpers, the shell's and the one in nembrel, built on shared local functions
 * that trim, replace character by character and fold accents. The sets differ in what they trim as
 * white space. No helper keeps a result between calls; trunkText alone writes its result into an
 * object, a text field, instead of returning it.
 */
#include "foundation/util/string_util.h"

#include "platform/display/text/text_field.h"

#include <QRegularExpression>

#include <algorithm>

namespace lm {
namespace {

constexpr QStringView WhiteSpace = u" \t\n\v\f\r";

QString trimmedOf(QStringView text, QStringView characters) {
    while (!text.isEmpty() && characters.contains(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && characters.contains(text.back()))
        text.chop(1);
    return text.toString();
}

QString replaceAnyOf(const QString& text, QStringView characters, QStringView replacement) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (characters.contains(c))
            result += replacement;
        else
            result += c;
    }
    return result;
}

// Each listed character turns into one plain letter that no later rule lists, so "Æ" gives "A" and
// the length stays the same. Only "ß" takes the caller's text and may lengthen the result.
QString foldAccents(QString text, QStringView sharpS) {
    struct Rule {
        QStringView characters;
        QStringView replacement;
    };
    static constexpr Rule Rules[] = {
        {u"ÀÁÂÃÄÅÆ", u"A"}, {u"Ç", u"C"},     {u"ÈÉÊË", u"E"},    {u"ÌÍÎÏÐ", u"I"}, {u"Ñ", u"N"},    {u"ÒÓÔÕÖØ", u"O"},
        {u"ÙÚÛÜÞ", u"U"},   {u"Ý", u"Y"},     {u"àáâãäåæ", u"a"}, {u"ç", u"c"},     {u"èéêë", u"e"}, {u"ìíîïð", u"i"},
        {u"ñ", u"n"},       {u"òóôõö", u"o"}, {u"ùúûü", u"u"},    {u"ÿý", u"y"},
    };
    for (const Rule& rule : Rules)
        text = replaceAnyOf(text, rule.characters, rule.replacement);
    return replaceAnyOf(text, u"ß", sharpS);
}

} // namespace

QString StringUtil::trunkate(const QString& text, qsizetype limit, const QString& ending) {
    if (text.isEmpty())
        return {};
    if (text.size() <= limit)
        return text;
    // No room for the whole ending: the ending itself is cut, and a negative limit counts as 0.
    // Otherwise a limit of 5 turns "abcdefgh" with "…" into "abcd…".
    if (limit < ending.size())
        return ending.left(std::max<qsizetype>(limit, 0));
    return text.left(limit - ending.size()) + ending;
}

QString StringUtil::trim(const QString& text) {
    return trimmedOf(text, WhiteSpace);
}

QString StringUtil::capitalize(const QString& text) {
    static constexpr QStringView Accented = u"áãâàéêèíîìóõôòúûùýüïäëö";
    static constexpr QStringView WordBreaks = u"-(/.";
    if (text.isEmpty())
        return {};
    QString result = text;
    bool opensWord = true;
    for (QChar& c : result) {
        if (opensWord && ((c >= u'a' && c <= u'z') || Accented.contains(c)))
            c = c.toUpper();
        // Looks at the character just handled, so a break marks the next one: "ana-maria" becomes
        // "Ana-Maria".
        opensWord = WhiteSpace.contains(c) || WordBreaks.contains(c);
    }
    return result;
}

QString StringUtil::removeAccents(const QString& text) {
    return foldAccents(text, u"ss");
}

bool StringUtil::isEmpty(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) { return WhiteSpace.contains(c); });
}

namespace nembrel {

bool StringUtil::isEmpty(const QString& text) {
    return lm::StringUtil::isEmpty(text);
}

QString StringUtil::trim(const QString& text) {
    return trimmedOf(text, u" \t\r\n");
}

QString StringUtil::removeWhiteSpaces(const QString& text) {
    return replaceAnyOf(text, u" ", {});
}

QString StringUtil::removeLastChars(const QString& text, qsizetype count) {
    // The clamp turns a count beyond the length into the whole length and a negative one into 0.
    return text.chopped(std::clamp<qsizetype>(count == 0 ? 1 : count, 0, text.size()));
}

QString StringUtil::insertAt(const QString& text, const QString& insertion, qsizetype position) {
    // Unclamped, Qt would pad with spaces up to a position beyond the end.
    return QString(text).insert(std::clamp<qsizetype>(position, 0, text.size()), insertion);
}

QString StringUtil::removeBreakingLines(const QString& text) {
    return replaceAnyOf(text, u"\r\n", {});
}

QString StringUtil::replace(const QString& text, const QString& search, const QString& replacement) {
    // Splitting at an empty search gives each character plus an empty part at both ends; skipping
    // those gives "a-b-c" for "abc" with "-". With a real search the empty parts must stay, or
    // matches side by side would lose replacements.
    return text.split(search, search.isEmpty() ? Qt::SkipEmptyParts : Qt::KeepEmptyParts).join(replacement);
}

QString StringUtil::replaceAt(const QString& text, const QString& replacement, qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    // Drops the one character at the position, so "abc" with "XY" at 1 gives "aXYc"; at the end
    // nothing is dropped and the replacement is appended.
    return text.left(position) + replacement + text.mid(position + 1);
}

QString StringUtil::repeat(const QString& text, qsizetype count) {
    return text.repeated(count);
}

bool StringUtil::startsWith(const QString& text, const QString& prefix) {
    return !prefix.isEmpty() && text.startsWith(prefix);
}

bool StringUtil::endsWith(const QString& text, const QString& suffix) {
    return !suffix.isEmpty() && text.endsWith(suffix);
}

bool StringUtil::containsOnly(const QString& text, const QString& unit) {
    // The division rounds down, so "ababa" is compared with "abab" for the unit "ab" and fails.
    return !text.isEmpty() && !unit.isEmpty() && text == unit.repeated(text.size() / unit.size());
}

bool StringUtil::contains(const QString& text, const QString& part) {
    return part.isEmpty() || text.contains(part);
}

QString StringUtil::getContentBetween(const QString& text, const QString& opening, const QString& closing) {
    const qsizetype first = text.indexOf(opening);
    const qsizetype last = text.lastIndexOf(closing);
    if (first < 0 || last < 0)
        return {};
    const qsizetype afterOpening = first + opening.size();
    // The smaller position and the absolute distance keep the slice within the text when the
    // closing mark starts before the opening one ends.
    return text.sliced(std::min(afterOpening, last), std::abs(last - afterOpening));
}

QString StringUtil::cleanString(const QString& text) {
    return replaceAnyOf(foldAccents(text, u"ss"), u" \\/°º+*", u"_");
}

QString StringUtil::getAddressbarString(const QString& text) {
    const QString hyphenated = replaceAnyOf(foldAccents(trim(text), u"ss"), u" \\°º*+&%,;", u"-");
    // Points go before double hyphens are merged, so that "a-.-b" ends as "a-b".
    return replace(replaceAnyOf(hyphenated, u".", {}), "--", "-").toLower();
}

QString StringUtil::removeEmphasis(const QString& text) {
    return foldAccents(text, u"a");
}

bool StringUtil::validateEmail(const QString& address) {
    static constexpr QStringView Refused = u"':?/!#$%¨&*()+=|,\"";
    if (std::ranges::any_of(address, [](QChar c) { return Refused.contains(c); }))
        return false;
    if (address.count(u'@') != 1 || !address.contains(u'.'))
        return false;
    const QStringList domain = address.section(u'@', 1).split(u'.');
    return domain.first().size() >= 2 && domain.last().size() >= 2;
}

QString StringUtil::mergeToPath(const QStringList& parts, std::optional<bool> trailingSlash) {
    static const QRegularExpression Scheme("^[A-Za-z][A-Za-z0-9+.-]*://+");
    static const QRegularExpression Slashes("//+");
    const QString joined = parts.join(u'/');
    // "file:///a" needs its third slash; a longer run only comes from joining.
    const QString scheme = Scheme.match(joined).captured();
    const qsizetype slashes = scheme.startsWith(u"file:", Qt::CaseInsensitive) ? 3 : 2;
    const QString prefix = scheme.left(scheme.indexOf(u':') + 1 + slashes);

    QString path = joined.mid(scheme.size()).replace(Slashes, "/");
    if (trailingSlash == false && path.endsWith(u'/'))
        path.chop(1);
    path.prepend(prefix);
    if (trailingSlash == true && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString StringUtil::getFileName(const QString& path) {
    // Cuts at the last point first, then drops folders of either slash: "a/b.tar.gz" gives
    // "b.tar".
    const QString stem = path.left(std::max<qsizetype>(path.lastIndexOf(u'.'), 0));
    return stem.section(u'/', -1).section(u'\\', -1);
}

void StringUtil::trunkText(display::TextField& field) {
    static const QString Ending = "...";
    const auto& lines = field.layout().lines();
    const auto firstHidden = std::ranges::find_if(
        lines, [&](const display::LineMetrics& line) { return line.bounds.top() > field.height() - 10; });
    if (firstHidden == lines.end())
        return;
    // Gives up three characters before the first hidden line to make room for the ending; a start
    // of 3 or less leaves only "...".
    QString shown = field.layout().text().left(std::max<qsizetype>(firstHidden->start - Ending.size(), 0));
    while (!shown.isEmpty() && WhiteSpace.contains(shown.back()))
        shown.chop(1);
    field.setText(shown + Ending);
}

qsizetype StringUtil::calculateHtmlPosition(const QString& html, qsizetype plainPosition) {
    if (plainPosition < 0)
        return -1;
    qsizetype index = 0;
    for (qsizetype shown = 0; shown < plainPosition && index < html.size();) {
        const QChar c = html[index];
        // Finds the end of a tag or entity, or takes the character itself. In "x&lt;y" position 2
        // counts "x" and the entity and returns 5, the index of "y". An unclosed tag or entity
        // gives the end of the text.
        const qsizetype last = c == u'<' ? html.indexOf(u'>', index) : c == u'&' ? html.indexOf(u';', index) : index;
        if (last < 0)
            return html.size();
        // Tags add nothing to the count, except a closing paragraph tag in upper case, which
        // counts as one character.
        if (c != u'<' || QStringView(html).sliced(index, last - index + 1) == u"</P>")
            ++shown;
        index = last + 1;
    }
    return index;
}

bool StringUtil::isNumeric(const QString& text) {
    // The \z matters: "$" would also accept a line break at the end, as in "12\n".
    static const QRegularExpression WholeNumber(R"(\A(0|[1-9][0-9]*)\z)");
    return WholeNumber.match(text).hasMatch();
}

// Characters beyond the mask are appended: "12-345" in "99.99" loses its hyphen and gives
// "12.345". Too short a text stops at the first slot it cannot fill, so "12" gives "12.".
QString StringUtil::format(const QString& text, const QString& mask) {
    static constexpr QStringView Separators = u"-./() ";
    const QString typed = replaceAnyOf(text, Separators, {});
    if (typed.isEmpty())
        return typed;
    QString result;
    qsizetype used = 0;
    for (const QChar slot : mask) {
        if (Separators.contains(slot))
            result += slot;
        else if (used < typed.size())
            result += typed[used++];
        else
            break;
    }
    return result + typed.sliced(used);
}

QString StringUtil::toString() {
    return "nembrel.util.StringUtil";
}

} // namespace nembrel
} // namespace lm
