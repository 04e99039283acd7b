#pragma once

#include <QString>

#include <optional>

namespace lm::codec {

/// Writes the UTF-16 of `size` bytes of UTF-8 to `into`, which has room for `size` units (never more are needed), and
/// answers how many it wrote; -1 when the bytes are not UTF-8: a stray or missing continuation byte, an overlong form,
/// a surrogate, a code point beyond U+10FFFF, or a sequence cut short. A byte order mark is a character like any
/// other.
///
/// Runs of ASCII and of two-byte sequences, which make up most texts in Latin, Greek and Cyrillic scripts, go
/// thirty-two bytes at a time where the processor can.
qsizetype utf8ToUtf16(const char* bytes, qsizetype size, char16_t* into);

/// The same up to the first byte that cannot stand as it is within a quoted JSON text: a double quote, a backslash or a
/// control character. `stop` is set to that byte, or to the end when there is none; a character that such a byte cuts
/// short is not UTF-8. For a reader that finds a long text's end as it converts it.
qsizetype utf8ToUtf16UntilEscape(const char* bytes, qsizetype size, char16_t* into, const char*& stop);

/// The text of those bytes; none when they are not UTF-8.
std::optional<QString> textFromUtf8(QByteArrayView bytes);

} // namespace lm::codec
