#pragma once

#include "platform/core/object.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lm {

struct ClipboardDataTypes {
    /// A `MathFunctionVO` in AMF3.
    static constexpr auto MATH_FUNCTION_VO = "math_function_vo";
};

/// Where modules leave copied content for each other: a text, a picture and a typed block of bytes, each apart from the
/// others. It lasts as long as the program and never touches the system's clipboard. An empty slot reads as null.
struct Clipboard {
    Clipboard() = delete;

    /// Gives null when the bytes hold something else, and throws when they are malformed.
    using Deserializer = Ref<Object> (*)(const QByteArray& bytes);

    /// Keeps the caller's own array, so later changes to it show.
    static void saveByteArrayToClipboard(Ref<QByteArray> bytes, const QString& dataType);
    static Ref<QByteArray> data();
    static QString dataType();
    /// Null for an unknown type.
    static Deserializer deserializerForDataType(const QString& dataType);

    static void saveTextToClipboard(const QString& text) { setText(text); }
    static QString text();
    static void setText(const QString& text);

    static QImage bitmapdata();
    static void setBitmapdata(const QImage& bitmap);
    /// Alpha, red, green and blue of each pixel, in rows from the top.
    static QByteArray bitmapdataByteArray();
    /// These two outlast `cleanAllData`.
    static int bitmapdataWidth();
    static int bitmapdataHeight();

    static void cleanAllData();
};

} // namespace lm
