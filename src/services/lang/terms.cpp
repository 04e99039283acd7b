/*
 * Keeps the active language's texts in one hash and looks them up there. Parsing files a text
 * under its lower-case key for `translate`, then offers it under its exact key to the `Word` and
 * `Message` tables, which ignore names that they do not have.
 */
#include "services/lang/terms.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/string_util.h"
#include "platform/core/global.h"
#include "platform/core/value.h"
#include "services/lang/message.h"
#include "services/lang/word.h"

#include <QRegularExpression>

namespace lm {

Terms& Terms::getInstance() {
    return singleton<Terms>();
}

void Terms::parse(const Value& terms) {
    for (const auto& [key, value] : terms.members()) {
        const QString text = value.toString();
        getInstance()._texts[key.toLower()] = text;
        // That entry is empty on purpose: it stands for a property that has no label.
        if (key != QLatin1String(Word::PROPERTY_LABEL.name))
            Word::table().setText(key, text);
        Message::table().setText(key, text);
    }
    // Posted after the loop, so that listeners find the dictionary and both tables filled.
    NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_PARSED_TRANSLATIONS);
}

QString Terms::translate(const QString& key, const Replacement& replaceWith, bool stripSpeechTags) {
    static const QRegularExpression speechTag(R"(@speak\([^)\n]*\))");
    const QString name = key.toLower();
    QString text = getInstance()._texts.value(name);
    if (stripSpeechTags)
        text.remove(speechTag);
    if (nembrel::StringUtil::isEmpty(text))
        return name;
    // Placeholders count from 1 and the list from 0: with the values "a" and "b", "${2} of ${1}"
    // becomes "b of a".
    for (qsizetype i = 0; i < replaceWith.values.size(); ++i)
        text.replace("${" + QString::number(i + 1) + u'}', replaceWith.values[i]);
    return text;
}

} // namespace lm
