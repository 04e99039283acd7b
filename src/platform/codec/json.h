#pragma once

#include "platform/codec/byte_stream.h"
#include "platform/core/value.h"

namespace lm::codec {

/// Reads UTF-8 JSON; members keep their order. Throws `FormatError`.
Value parseJson(const QByteArray& utf8);
/// Undefined in place of the error.
Value tryParseJson(const QByteArray& utf8);

/// Compact, or with that many blanks per level. Objects are written through their property table, NaN and infinities as
/// null, and undefined members not at all. A cycle throws.
QString jsonText(const Value& value, int indent = 0);

} // namespace lm::codec
