/*
 * Computes digests, applies a symmetric stream cipher, and converts between bytes and text. The
 * functions keep no state between calls.
 */
#include "platform/codec/digests.h"

#include <QCryptographicHash>
#include <QUuid>
#include <numeric>

namespace lm::codec {

QByteArray md5(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QByteArray sha1(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// U+00E9 gives the byte E9 and U+20AC gives AC, so different texts can give the same bytes. A
// character beyond U+FFFF gives two, one for each surrogate.
QByteArray lowBytes(const QString& text) {
    QByteArray bytes;
    for (const QChar unit : text)
        bytes += static_cast<char>(unit.cell());
    return bytes;
}

QString md5Text(const QString& text) {
    return QString::fromLatin1(md5(lowBytes(text)).toHex());
}

QByteArray rc4(const QByteArray& key, const QByteArray& bytes) {
    if (key.isEmpty())
        throw Error("RC4: the key is empty");
    std::array<std::uint8_t, 256> state;
    std::iota(state.begin(), state.end(), 0);
    for (unsigned i = 0, j = 0; i < state.size(); ++i) {
        j = (j + state[i] + static_cast<std::uint8_t>(key[i % key.size()])) % 256;
        std::swap(state[i], state[j]);
    }

    QByteArray result = bytes;
    std::uint8_t i = 0, j = 0;
    // `i` and `j` wrap at 256 by their type. The state is built anew in each call and XOR undoes
    // itself, so a second call with the same key restores the bytes, provided that the data is
    // passed whole.
    for (char& byte : result) {
        j += state[++i];
        std::swap(state[i], state[j]);
        byte = static_cast<char>(byte ^ state[(state[i] + state[j]) % 256]);
    }
    return result;
}

QString encodeBase64(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray decodeBase64(const QString& text) {
    // Without the abort option Qt would skip characters outside the alphabet.
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw FormatError("Base64: the text is malformed");
    return *result;
}

QString createGuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace lm::codec
