#pragma once

#include "platform/core/value.h"

#include <QRectF>

namespace lm {

namespace display {
class Container;
class DisplayObject;
class Image;
} // namespace display

/// Helpers for dynamic values and for display objects.
struct ObjectUtil {
    ObjectUtil() = delete;

    /// A deep copy through AMF3. An object whose class has no alias comes back as a map.
    static Value clone(const Value& value);
    /// Whether everything in `first` is also in `second`, at any depth; `second` may hold more.
    static bool compareObjects(const Value& first, const Value& second);

    /// Reads a one-level literal such as "{a:1, b:'x'}"; null without its braces.
    static Value createObject(const QString& text);
    /// Writes the numbers, texts and flags of a map in that form; the null text for null.
    static QString object2String(const Value& object);
    /// A flag or a number when the text reads as one, otherwise the text.
    static Value castValue(const QString& text);

    /// "array", "textfield", "object" (null too), "number", "string", "boolean", "xml" or "undefined".
    static QString getTypeOf(const Value& value);
    static bool isTypeOf(const Value& value, const QString& type) { return getTypeOf(value) == type.toLower(); }

    static QRectF getBounds(const display::DisplayObject& clip, const display::DisplayObject& reference,
                            double offsetX = 0, double offsetY = 0);
    /// Shows a picture of `source` in `target`, reusing the child that an earlier call made. A size of 0 stands for the
    /// source's own.
    static Ref<display::Image> project(const display::DisplayObject& source, display::Container& target,
                                       double width = 0, double height = 0);
};

} // namespace lm
