#pragma once

#include <QString>

#include <vector>

namespace lm {

/// One stretch of a spoken text, in one language.
struct Speech {
    /// "en", "pt_br", "es" or "de"; the speakers know no other.
    QString languageCode;
    QString text;

    /// One part for each "@speak(code:text)" tag; a text without tags is one part in the given language.
    static std::vector<Speech> split(const QString& text, const QString& languageCode);

    /// The text without markup, backticks and parentheses, its entities decoded.
    QString cleanText() const;

    bool operator==(const Speech&) const = default;
};

/// What each system calls the voice of one language.
struct Voices {
    const char* languageCode;
    const char* mac;
    const char* espeak;
    const char* mobileLocale;

    /// Null for an unknown code.
    static const Voices* of(const QString& languageCode);
};

} // namespace lm
