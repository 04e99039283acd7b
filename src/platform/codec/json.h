#pragma once

#include "platform/codec/byte_stream.h"
#include "platform/core/value.h"

#include <QStringList>

namespace lm::codec {

/// What the values of one reading may take in memory. Each value, member and text is counted at what it takes, as it
/// is read and before it is built, so a text whose values would take more stops there with `SizeError`; a long text
/// costs its units until its end is found.
inline constexpr qsizetype MaxJsonCost = MaxExpandedSize;

/// Reads UTF-8 JSON; members keep their order. Throws `FormatError`, and `SizeError` when the values would take more
/// than `MaxJsonCost`.
///
/// A text found at `keptAsUtf8` (member names from the top, such as {"data", "data"}) stays a bytes value holding its
/// UTF-8, unescaped but not checked: for a text that is passed on as bytes, or joined with others and read as JSON in
/// turn, which then checks it once.
Value parseJson(QByteArrayView utf8, const QStringList& keptAsUtf8 = {});
/// The same, adding the kept text's UTF-8 to the end of `keptInto`, where it is found, unescaped and copied in one
/// pass; an empty bytes value stands at its place. What `keptInto` held before stays; after an error it holds that
/// alone.
Value parseJson(QByteArrayView utf8, const QStringList& keptAsUtf8, QByteArray& keptInto);
/// The same for the value on the line that begins at `position` in a text of such lines, which moves on past that
/// line's break: blanks may stand around the value, but a line break within it is no blank, as though the line were
/// the whole text.
Value parseJsonLine(QByteArrayView utf8, qsizetype& position, const QStringList& keptAsUtf8, QByteArray& keptInto);
/// The same, under `budget`, from which it takes what its values cost: for a reader that counts what it makes of a
/// whole file, read in parts. What was taken stays taken when it throws.
Value parseJsonWithin(QByteArrayView utf8, qsizetype& budget);
/// Undefined in place of the error.
Value tryParseJson(QByteArrayView utf8);

/// Compact, or with that many blanks per level. Objects are written through their property table, NaN and infinities as
/// null, and undefined members not at all. A cycle throws.
QString jsonText(const Value& value, int indent = 0);

} // namespace lm::codec
