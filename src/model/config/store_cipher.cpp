#include "model/config/store_cipher.h"

#include "foundation/util/log.h"
#include "platform/codec/digests.h"
#include "platform/core/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/storage_faults.h"

namespace lm {
namespace {

const QString XmlMarker = QStringLiteral("{*/312X3ML");
const QString Utf8Marker = QStringLiteral("{*/UTF8");

QByteArray findOrMakeKey() {
    if (const QString& setting = runtime::settings().storeKey; !setting.isEmpty())
        return codec::lowBytes(setting);
    const QString path = runtime::storagePath("settings/store.key");
    runtime::storageFaults().clearTheWay(path);
    if (const QString kept = runtime::tryReadText(path).value_or("").trimmed(); !kept.isEmpty())
        return codec::lowBytes(kept);

    const QByteArray key = codec::createGuid().remove('-').toLower().toLatin1();
    try {
        runtime::writeFile(path, key, runtime::FileAccess::OwnerOnly);
    } catch (const Error& error) {
        Log::error("StoreCipher.findOrMakeKey()", error.message(), true);
        runtime::storageFaults().noteWriteFailure(path, error.message());
    }
    return key;
}

const Global<QByteArray> storeKey{findOrMakeKey};

bool takeSuffix(QString& text, const QString& suffix) {
    const bool hasSuffix = text.endsWith(suffix);
    if (hasSuffix)
        text.chop(suffix.size());
    return hasSuffix;
}

} // namespace

QString StoreCipher::encipherText(const QString& text) {
    const bool isWide = std::ranges::any_of(text, [](QChar c) { return c.unicode() > 0xFF; });
    const QString digits = QString::fromLatin1(codec::rc4(storeKey, isWide ? text.toUtf8() : text.toLatin1()).toHex());
    return isWide ? digits + Utf8Marker : digits;
}

Value StoreCipher::encipher(const Value& value) {
    if (value.kind() == Value::Kind::Xml)
        return encipherText(value.toString()) + XmlMarker;
    return value.isText() ? encipherText(value.toString()) : value;
}

Value StoreCipher::decipher(const QString& cipherText) {
    QString digits = cipherText;
    const bool isXml = takeSuffix(digits, XmlMarker);
    const bool isWide = takeSuffix(digits, Utf8Marker);
    const QByteArray enciphered = QByteArray::fromHex(digits.toLatin1());
    if (enciphered.toHex() != digits.toLower().toLatin1())
        return {};
    const QByteArray bytes = codec::rc4(storeKey, enciphered);
    const QString text =
        isWide ? QString::fromUtf8(bytes.data(), bytes.size()) : QString::fromLatin1(bytes.data(), bytes.size());
    return isXml ? Value(XmlText{text}) : Value(text);
}

} // namespace lm
