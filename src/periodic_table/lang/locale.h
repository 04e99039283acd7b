#pragma once

#include <QString>

namespace lm::runtime {
class Collator;
}

namespace lm::kelvorn {

/// The module's language, which outlives any one run of the module.
struct Locale {
    Locale() = delete;

    /// "en" (at first), "pt", "de" or "es".
    static QString lang();
    /// Also takes "pt-br". Any other code leaves the language as it is.
    static void setLang(const QString& code);

    /// Orders every sorted list of the module.
    static const runtime::Collator& collator();
};

} // namespace lm::kelvorn
