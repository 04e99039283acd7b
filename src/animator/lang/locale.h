#pragma once

#include "platform/runtime/locale_formats.h"

#include <QString>

namespace lm::animator {

/// The words that lessons bring with them, filed by context, then language, then key. Apart from the program's own
/// terms: lesson payloads carry their object and element names ("SCENEANIMATION"), lesson modules their taxonomy
/// words ("lpl_taxonomy"). Everything is static and lasts for the run.
///
/// A lookup of a missing key never fails: it falls back to English, then to the key itself.
class Locale {
public:
    static inline const QString DEFAULT_CONTEXT = "default";
    static inline const QString DEFAULT_LANG = "en";
    static inline const QString PLURAL_SEPARATOR = "//";

    Locale() = delete;

    static QString context();
    static void setContext(const QString& context);
    /// "en" at first.
    static QString lang();
    /// Takes "en", "pt", "de", "es" and "pt-br" (for "pt"), exactly; anything else keeps the current language. The
    /// collator is made anew either way.
    static void setLang(const QString& lang);
    static runtime::Collator collator();
    /// Shows missing keys as "***key***" instead of the key without its "_" and "-".
    static bool& markUnavailables();

    /// Files "singular//plural" (or just the singular) under the key. Empty arguments mean the current ones.
    static void add(const QString& key, const QString& value, const QString& lang = {}, const QString& context = {});
    static QString w(const QString& key, bool plural = false, const QString& lang = {}, const QString& context = {});
    /// In the current language or in English.
    static bool hasKey(const QString& key, const QString& context = {});
    static bool hasContext(const QString& context = {});
    /// One context with all its languages; without one, every word.
    static void clear(const QString& context = {});

    /// Reads `<root><locales><locale lang=".." context=".."><word key="..">text</word>…`; the caller's context wins
    /// over the attribute. Answers how many words were filed; malformed XML files none.
    static unsigned loadLocaleData(const QByteArray& xml, const QString& context = {});
    /// The current context, in the form that `loadLocaleData` reads.
    static QByteArray dumpLocaleData();
};

} // namespace lm::animator
