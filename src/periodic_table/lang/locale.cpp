/*
 * Holds the module's language as one global pair, a code and its collator, which is replaced as a
 * whole so that the two cannot disagree.
 */
#include "periodic_table/lang/locale.h"

#include "platform/core/global.h"
#include "platform/runtime/locale_formats.h"

namespace lm::kelvorn {

namespace {

struct ModuleLanguage {
    QString code = "en";
    runtime::Collator collator{"en-US"};
};

Global<ModuleLanguage> current;

} // namespace

QString Locale::lang() {
    return current->code;
}

void Locale::setLang(const QString& code) {
    static const QMap<QString, QString> localeNames{{"en", "en-US"}, {"pt", "pt-BR"}, {"de", "de"}, {"es", "es-ES"}};
    // Both Portuguese codes end as "pt", so `lang` returns "pt" while the collator is built for
    // "pt-BR".
    const QString own = code == "pt-br" ? "pt" : code;
    if (localeNames.contains(own))
        current = {own, runtime::Collator(localeNames[own])};
}

const runtime::Collator& Locale::collator() {
    return current->collator;
}

} // namespace lm::kelvorn
