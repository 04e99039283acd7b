/*
 * Keeps words in one shared state, nested by context, then language, then key, and answers lookups
 * from it. Reading and writing reach a word table through the same helper, which puts the current
 * context or language in place of an empty argument, so the latest setters decide where such calls
 * go. XML loading files its words the way single additions do, and dumping writes the current
 * context back as XML. The state starts with usable defaults, and the dictionary comes into being
 * on first use.
 */
#include "animator/lang/locale.h"

#include "platform/codec/xml.h"
#include "platform/core/global.h"

#include <QMap>
#include <optional>

namespace lm::animator {
namespace {

struct Word {
    QString singular;
    QString plural;

    static Word from(const QString& source) {
        // Parts after the second are dropped: "cat//cats//x" gives "cat" and "cats". Even an empty
        // source splits into one part, so the first index is valid.
        const QStringList parts = source.split(Locale::PLURAL_SEPARATOR);
        return {parts[0], parts.size() > 1 ? parts[1] : QString()};
    }
    QString dump() const { return plural.isEmpty() ? singular : singular + Locale::PLURAL_SEPARATOR + plural; }
};

using Words = QMap<QString, Word>;
using Languages = QMap<QString, Words>;

struct State {
    std::optional<QMap<QString, Languages>> dictionary;
    QString context = Locale::DEFAULT_CONTEXT;
    QString lang = Locale::DEFAULT_LANG;
    std::optional<runtime::Collator> collator;
    bool markUnavailables = false;
};
Global<State> state;

const QMap<QString, QString> collationLocales{{"en", "en-US"}, {"pt", "pt-BR"}, {"de", "de"}, {"es", "es"}};
const QMap<QString, QString> aliases{{"pt-br", "pt"}};

QString orCurrent(const QString& given, const QString& current) {
    return given.isEmpty() ? current : given;
}

// Indexing adds an absent context or language as an empty table, so the reference serves reading
// and writing alike, and a mere lookup can leave an empty entry behind.
Words& wordsOf(const QString& lang, const QString& context) {
    if (!state->dictionary)
        state->dictionary.emplace();
    return (*state->dictionary)[orCurrent(context, state->context)][orCurrent(lang, state->lang)];
}

} // namespace

QString Locale::context() {
    return state->context;
}

void Locale::setContext(const QString& context) {
    state->context = context;
}

QString Locale::lang() {
    return state->lang;
}

void Locale::setLang(const QString& lang) {
    if (collationLocales.contains(lang))
        state->lang = lang;
    else if (aliases.contains(lang))
        state->lang = aliases[lang];
    // Runs for a rejected language too, and then rebuilds the collator of the one kept. "pt-br" is
    // stored as "pt" and so collates as "pt-BR".
    state->collator.emplace(collationLocales[state->lang]);
}

runtime::Collator Locale::collator() {
    // Before the first setLang and after a full clear none is stored, so each call builds one from
    // the current language.
    return state->collator ? *state->collator : runtime::Collator(collationLocales[state->lang]);
}

bool& Locale::markUnavailables() {
    return state->markUnavailables;
}

void Locale::add(const QString& key, const QString& value, const QString& lang, const QString& context) {
    wordsOf(lang, context)[key] = Word::from(value);
}

QString Locale::w(const QString& key, bool plural, const QString& lang, const QString& context) {
    const Words& words = wordsOf(lang, context);
    auto found = words.constFind(key);
    if (found == words.cend()) {
        // The English fallback stays within the same context. If "my_key" is missing there too,
        // the answer is "mykey", or "***my_key***" when marking is on.
        const Words& english = wordsOf(DEFAULT_LANG, context);
        found = english.constFind(key);
        if (found == english.cend())
            return state->markUnavailables ? "***" + key + "***" : QString(key).remove('_').remove('-');
    }
    // A word filed without a plural answers with its singular, even when the plural is asked for.
    return plural && !found->plural.isEmpty() ? found->plural : found->singular;
}

bool Locale::hasKey(const QString& key, const QString& context) {
    return wordsOf({}, context).contains(key) || wordsOf(DEFAULT_LANG, context).contains(key);
}

bool Locale::hasContext(const QString& context) {
    return state->dictionary && state->dictionary->contains(orCurrent(context, state->context));
}

void Locale::clear(const QString& context) {
    if (!context.isEmpty()) {
        if (state->dictionary)
            state->dictionary->remove(context);
        return;
    }
    // The current context, the language and the marking flag outlast a full clear.
    state->dictionary.reset();
    state->collator.reset();
}

unsigned Locale::loadLocaleData(const QByteArray& xml, const QString& context) {
    codec::XmlElement root;
    try {
        root = codec::XmlElement::parse(xml);
    } catch (const codec::FormatError&) {
        return 0;
    }
    unsigned count = 0;
    for (const auto& locales : root.children("locales")) {
        for (const auto& locale : locales.children("locale")) {
            const QString wordContext = orCurrent(context, orCurrent(locale.attribute("context"), state->context));
            const QString lang = locale.attribute("lang");
            for (const auto& word : locale.children("word")) {
                add(word.attribute("key"), word.text(), lang, wordContext);
                // Counts words read, not keys: a key that occurs twice adds two, though its later
                // text replaces the earlier.
                ++count;
            }
        }
    }
    return count;
}

QByteArray Locale::dumpLocaleData() {
    const auto root = codec::XmlElement::create("data");
    const auto locales = root.append("locales");
    // Also guarantees that the dictionary exists before it is dereferenced below.
    if (hasContext()) {
        const Languages& languages = (*state->dictionary)[state->context];
        for (auto lang = languages.cbegin(); lang != languages.cend(); ++lang) {
            const auto locale = locales.append("locale");
            locale.setAttribute("lang", lang.key());
            for (auto word = lang->cbegin(); word != lang->cend(); ++word) {
                const auto element = locale.append("word");
                element.setAttribute("key", word.key());
                element.setText(word->dump());
            }
        }
    }
    return root.toBytes();
}

} // namespace lm::animator
