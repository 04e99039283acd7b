#pragma once

#include <QString>

#include <vector>

namespace lm::display {

/// Which characters a user may enter into a text field, read from a pattern such as "A-Z0-9" or "^aeiou".
///
/// Single characters and ranges ("a-z") are taken in order. A "^" switches between taking in and leaving out what
/// follows, so "A-Z^Q" takes every capital but Q; a pattern that starts with "^" begins with every character
/// allowed. A backslash takes the next character as it stands ("\\-", "\\^", "\\\\"). A later item wins over an
/// earlier one. An empty pattern allows nothing.
class CharRestriction {
public:
    explicit CharRestriction(const QString& pattern);

    bool allows(char32_t character) const;
    /// The characters of a text that are allowed, in order.
    QString filter(const QString& text) const;

private:
    struct Item {
        char32_t first, last;
        bool allows;
    };
    std::vector<Item> _items;
    bool _allowsByDefault = false;
};

} // namespace lm::display
