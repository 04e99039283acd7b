/*
 * Splits a text into parts by language, cleans each for speaking and looks up its voice names.
 * split only separates the parts; the speakers call cleanText and Voices::of when they use them.
 */
#include "input/speech/speech.h"

#include "foundation/util/html_entities.h"

#include <QRegularExpression>

namespace lm {

namespace {

QString withoutMarkup(QString text) {
    static const QRegularExpression markup("<[^>]*>");
    return text.remove(markup);
}

} // namespace

std::vector<Speech> Speech::split(const QString& text, const QString& languageCode) {
    static const QRegularExpression tag(R"(@speak\(([^\r\n][^)]*)\))", QRegularExpression::CaseInsensitiveOption);
    std::vector<Speech> parts;
    for (const auto& match : tag.globalMatch(text)) {
        // Only the first colon separates: "en:At 10:30" gives "en" and "At 10:30". The content
        // ends at the first closing parenthesis.
        const QString content = match.captured(1);
        parts.push_back({content.section(':', 0, 0), withoutMarkup(content.section(':', 1))});
    }
    if (parts.empty())
        parts.push_back({languageCode, text});
    return parts;
}

QString Speech::cleanText() const {
    // Markup goes before entities are decoded, so an escaped "&lt;b&gt;" is not taken for a tag.
    QString clean = withoutMarkup(text);
    clean.remove('`').remove("&nbsp;", Qt::CaseInsensitive).replace('(', ' ').replace(')', ' ');
    return HtmlEntities::decode(clean);
}

const Voices* Voices::of(const QString& languageCode) {
    // Static, because callers keep a pointer into the table. Codes must match exactly, including
    // case.
    static constexpr Voices known[] = {
        {"pt_br", "Luciana", "pt-br", "pt_BR"},
        {"en", "Samantha", "en-us", "en_US"},
        {"es", "Monica", "es", "es_ES"},
        {"de", "Anna", "de", "de_DE"},
    };
    const auto found = std::ranges::find_if(known, [&](const Voices& row) { return languageCode == row.languageCode; });
    return found == std::end(known) ? nullptr : found;
}

} // namespace lm
