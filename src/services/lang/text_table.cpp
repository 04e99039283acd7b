/*
 * Holds named texts that start from the built-in defaults and are overwritten as a language is
 * applied, and makes the two tables behind `Word` and `Message`. The set of names is fixed on
 * construction; later calls change only the texts. A list whose length differs from the table's
 * leads to a report file naming the entries that it lacked.
 */
#include "services/lang/text_table.h"

#include "platform/codec/json.h"
#include "platform/core/global.h"
#include "platform/runtime/files.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/message.h"
#include "services/lang/word.h"

namespace lm {

TextTable::TextTable(QString title, QStringList names, QString reportPath)
    : _title(std::move(title)), _names(std::move(names)), _reportPath(std::move(reportPath)) {
    const Value defaults = codec::parseJson(runtime::readFile(":/lang/defaults.json"));
    for (const QString& name : _names)
        _texts[name] = defaults[name].toString();
}

void TextTable::setText(const QString& name, const QString& text) {
    // Looks up with `find`, because `[]` would add an entry for an unknown name, and
    // `Terms::parse` offers its keys to both tables.
    if (const auto entry = _texts.find(name); entry != _texts.end())
        *entry = text;
}

void TextTable::parse(const std::vector<Translation>& translations) {
    QStringList missing = _names;
    for (const auto& [name, text] : translations) {
        setText(name, text);
        missing.removeOne(name);
    }
    if (std::ssize(translations) == _names.size())
        return;

    QStringList lines{"********* Missing Translations in " + _title + " *********"};
    for (const QString& name : missing)
        lines << "Translation for: " + name;
    // The closing rule is as long as the heading.
    lines << "Total: " + QString::number(missing.size()) << QString(lines.first().size(), u'*');
    FileHandler::writeTextFile(lines.join(u'\n'), FileHandler::applicationStorageDirectory(_reportPath));
}

namespace {

// Turns the entries of the lists into strings, so the table names come from the same lists as the
// members of `Word` and `Message`.
#define LM_ENTRY(name) #name,
constexpr const char* WordNames[] = {
#include "services/lang/word_entries.inc"
};
// The template is declared by hand in message.h, so its name is added by hand too; otherwise
// `setText` would ignore its translation.
constexpr const char* MessageNames[] = {
#include "services/lang/message_entries.inc"
    Message::MODULES_FILES_TEMPLATE.name};
#undef LM_ENTRY

Global<TextTable> words{[] {
    return TextTable("Word", {std::begin(WordNames), std::end(WordNames)}, "log/missing-words-translations.txt");
}};
Global<TextTable> messages{[] {
    return TextTable("Message", {std::begin(MessageNames), std::end(MessageNames)},
                     "log/missing-messages-translations.txt");
}};

} // namespace

TextTable& Word::table() {
    return words;
}

TextTable& Message::table() {
    return messages;
}

} // namespace lm
