#pragma once

#include "platform/codec/byte_stream.h"
#include "platform/core/value.h"

#include <QStringList>

namespace lm::codec {

/// Reads UTF-8 JSON; members keep their order. Throws `FormatError`.
///
/// A text found at `keptAsUtf8` (member names from the top, such as {"data", "data"}) stays a bytes value holding its
/// UTF-8, unescaped but not checked: for a text that is passed on as bytes, or joined with others and read as JSON in
/// turn, which then checks it once.
Value parseJson(QByteArrayView utf8, const QStringList& keptAsUtf8 = {});
/// Undefined in place of the error.
Value tryParseJson(QByteArrayView utf8);

/// Compact, or with that many blanks per level. Objects are written through their property table, NaN and infinities as
/// null, and undefined members not at all. A cycle throws.
QString jsonText(const Value& value, int indent = 0);

} // namespace lm::codec
