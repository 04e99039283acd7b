/*
 * Turns a pattern into a list of character ranges, each marked as taken in or left out, and tests
 * characters against it. The pattern is read as whole code points, so characters beyond 16 bits
 * work in ranges too.
 */
#include "platform/display/text/char_restriction.h"

#include <algorithm>

namespace lm::display {

CharRestriction::CharRestriction(const QString& pattern) {
    const QList<uint> units = pattern.toUcs4();
    const std::vector<char32_t> chars(units.begin(), units.end());
    _allowsByDefault = !chars.empty() && chars.front() == '^';
    bool including = true;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t first = chars[i];
        // A leading "^" passes through here as well: besides the default set above, it makes the
        // items after it exclusions, until another "^" switches back.
        if (first == '^') {
            including = !including;
            continue;
        }
        if (first == '\\') {
            // A lone backslash at the end stands for itself.
            if (i + 1 < chars.size())
                first = chars[++i];
        }
        char32_t last = first;
        // A "-" makes a range only between two characters; at either end it is itself.
        if (i + 2 < chars.size() && chars[i + 1] == '-') {
            i += 2;
            last = chars[i];
            if (last == '\\' && i + 1 < chars.size())
                last = chars[++i];
        }
        // The ends are put in order, so "z-a" means the same as "a-z".
        _items.push_back({std::min(first, last), std::max(first, last), including});
    }
}

bool CharRestriction::allows(char32_t character) const {
    bool allowed = _allowsByDefault;
    // Runs through to the last item, without stopping at a match, because later items override
    // earlier ones.
    for (const Item& item : _items)
        if (character >= item.first && character <= item.last)
            allowed = item.allows;
    return allowed;
}

QString CharRestriction::filter(const QString& text) const {
    QString kept;
    for (const char32_t character : text.toUcs4())
        if (allows(character))
            kept += QString::fromUcs4(&character, 1);
    return kept;
}

} // namespace lm::display
