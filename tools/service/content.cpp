#include "content.h"

#include "platform/codec/digests.h"
#include "platform/codec/json.h"
#include "platform/codec/xml.h"
#include "platform/codec/zip_archive.h"
#include "platform/runtime/files.h"
#include "refusal.h"

namespace lm::service {

QString Content::locate(const QString& path) const {
    for (const auto& folder : _folders)
        if (const auto file = runtime::pathInside(folder, path);
            file && runtime::exists(*file) && !runtime::isDirectory(*file))
            return *file;
    return {};
}

QByteArray Content::read(const QString& path) const {
    const QString file = locate(path);
    if (file.isEmpty())
        throw Refusal::notFound();
    return runtime::readFile(file);
}

QStringList Content::names(const QString& folder) const {
    QStringList names;
    for (const auto& root : _folders)
        if (const auto path = runtime::pathInside(root, folder))
            for (const auto& entry : runtime::listDirectory(*path))
                names << runtime::fileName(entry);
    names.removeDuplicates();
    return names;
}

std::vector<Value> Content::modules(const QString& address) const {
    std::vector<Value> records;
    for (const auto& name : names("modules")) {
        const QString code = "modules/" + name.chopped(std::min<qsizetype>(name.size(), 5)) + ".lib";
        if (!name.endsWith(".json"))
            continue;
        const Value record = codec::parseJson(read("modules/" + name));
        // A module that the program holds itself comes without code; any other one only with its code.
        if (record["compiled_in"].toBool()) {
            records.push_back(record);
        } else if (has(code)) {
            records.push_back(record);
            record.set("file", code);
            record.set("hash", QString::fromLatin1(codec::sha256(read(code)).toHex()));
        } else {
            continue;
        }
        if (record.contains("help_url"))
            record.set("help_url", record["help_url"].toString().replace("{service}", address));
    }
    return records;
}

QByteArray Content::moduleCode(const char* member, const QString& value) const {
    for (const auto& record : modules())
        if (record.contains("file") && record[member] == value)
            return read(record["file"].toString());
    throw Refusal::notFound();
}

QMap<int, QString> Content::languages() const {
    const codec::ZipArchive archive(read("terms.zip"));
    QMap<int, QString> tags;
    for (const auto& entry : archive.entries()) {
        if (!entry.name.endsWith("lang.xml"))
            continue;
        const auto language = codec::XmlElement::parse(archive.read(entry));
        tags[language.child("id").text().toInt()] = language.child("abbreviation").text();
    }
    return tags;
}

int Content::termsVersion() const {
    return codec::ZipArchive(read("terms.zip")).read("version.txt").trimmed().toInt();
}

QString Content::message(const QString& key, int languageId) const {
    const Value texts = codec::parseJson(read("messages.json"))[key];
    const QString tag = languages().value(languageId);
    return texts[texts.contains(tag) ? tag : "en"].toString();
}

} // namespace lm::service
