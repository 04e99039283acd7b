#pragma once

#include "platform/core/object.h"

#include <QHash>
#include <QStringList>

namespace lm {

class Value;

/// What fills a text's placeholders: one text for "${1}" (an empty one fills nothing), or a list for "${1}", "${2}"…
struct Replacement {
    Replacement() = default;
    Replacement(const QString& text) : values(text.isEmpty() ? QStringList() : QStringList(text)) {}
    Replacement(const char* text) : Replacement(QString::fromUtf8(text)) {}
    Replacement(QStringList list) : values(std::move(list)) {}

    QStringList values;
};

/// The dictionary of the active language. Views reach it through `term`.
class Terms final : public Object {
public:
    static Terms& getInstance();

    /// Files a language's terms, copies them into `Word` and `Message`, and posts ON_PARSED_TRANSLATIONS. A key that
    /// they lack keeps the text it had.
    static void parse(const Value& terms);

    /// The text for a key of any case; the key in lower case when there is none.
    static QString translate(const QString& key, const Replacement& replaceWith = {}, bool stripSpeechTags = false);

private:
    QHash<QString, QString> _texts;
};

} // namespace lm
