#pragma once

#include "platform/codec/byte_stream.h"

namespace lm::codec {

/// Raw digests; `.toHex()` gives the usual lower-case text.
QByteArray md5(const QByteArray& bytes);
QByteArray sha1(const QByteArray& bytes);
QByteArray sha256(const QByteArray& bytes);

/// The low 8 bits of each 16-bit unit of the text.
QByteArray lowBytes(const QString& text);
/// The 32 hexadecimal digits of the MD5 digest of `lowBytes(text)`, as stored files and the web service know it.
QString md5Text(const QString& text);

/// Enciphers and deciphers alike. It is kept for stored formats and is no protection worth the name. An empty key
/// throws.
QByteArray rc4(const QByteArray& key, const QByteArray& bytes);

QString encodeBase64(const QByteArray& bytes);
/// Throws `FormatError`.
QByteArray decodeBase64(const QString& text);

/// A random identifier in upper case, grouped 8-4-4-4-12.
QString createGuid();

} // namespace lm::codec
