/*
 * Compares, reads and writes dynamic values, and keeps a picture of one display object inside
 * another. The comparison rests on the type names from getTypeOf, and calls itself through a local
 * helper for nested values. createObject and object2String share one flat text form. project
 * stands apart: it finds its earlier picture in the target by a fixed child name.
 */
#include "foundation/util/object_util.h"

#include "foundation/util/array_util.h"
#include "foundation/util/string_util.h"
#include "platform/codec/amf3.h"
#include "platform/display/container.h"
#include "platform/display/image.h"
#include "platform/display/text/text_field.h"

namespace lm {
namespace {

using Text = nembrel::StringUtil;

/// Null counts as one.
bool isObjectLike(const Value& value) {
    const QString type = ObjectUtil::getTypeOf(value);
    return type == "object" || type == "array";
}

bool matches(const Value& first, const Value& second) {
    // Two object-like values are compared by content, which leads back into compareObjects one
    // level deeper; other pairs are compared directly.
    return isObjectLike(first) && isObjectLike(second) ? ObjectUtil::compareObjects(first, second)
                                                       : first == second || (first.isNull() && second.isNull());
}

Value unquoted(const Value& value) {
    if (!value.isText())
        return value;
    // Double quotes are tried first, so the apostrophe in "it's" survives when the text is wrapped
    // in double quotes.
    for (const QString& quote : {QString('"'), QString('\'')})
        if (value.toString().contains(quote))
            return Text::getContentBetween(value.toString(), quote, quote);
    return value;
}

} // namespace

Value ObjectUtil::clone(const Value& value) {
    return codec::deepClone(value);
}

bool ObjectUtil::compareObjects(const Value& first, const Value& second) {
    if (first == second)
        return true;
    // List items and named members are both checked, but only those of the first value: {a:1}
    // matches {a:1, b:2}, though not the other way round.
    const auto items = first.items();
    for (int i = 0; i < std::ssize(items); ++i)
        if (!matches(items[i], second[i]))
            return false;
    return std::ranges::all_of(first.members(),
                               [&](const auto& member) { return matches(member.second, second[member.first]); });
}

Value ObjectUtil::createObject(const QString& text) {
    if (!text.contains('{') || !text.contains('}'))
        return nullptr;
    const Value object = Value::map();
    // Each comma separates members, even one inside quotes, so a text value cannot hold a comma.
    // Empty pieces are skipped, which lets "{a:1,}" pass.
    for (const QString& piece : Text::getContentBetween(text, "{", "}").split(',', Qt::SkipEmptyParts)) {
        const auto parts = ArrayUtil::parseToArray(piece, ":");
        object.set(Text::trim(parts[0].toString()), parts.size() > 1 ? unquoted(parts[1]) : Value());
    }
    return object;
}

QString ObjectUtil::object2String(const Value& object) {
    if (object.isNull())
        return {};
    QStringList members;
    for (const auto& [name, value] : object.members()) {
        // Text gets single quotes, which createObject takes off again. Members of other kinds,
        // such as nested maps, lists and nulls, are left out.
        if (value.isText())
            members << name + ":'" + value.toString() + '\'';
        else if (value.isNumber() || value.isBool())
            members << name + ':' + value.toString();
    }
    return '{' + members.join(", ") + '}';
}

Value ObjectUtil::castValue(const QString& text) {
    if (const QString lower = text.toLower(); lower == "true" || lower == "false")
        return lower == "true";
    // An empty text is kept away from the parser and so stays a text. NaN marks what does not read
    // as a number.
    const double number = Text::isEmpty(text) ? NaN : parseNumber(text);
    return std::isnan(number) ? Value(text) : Value(number);
}

QString ObjectUtil::getTypeOf(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Undefined: return "undefined";
    case Value::Kind::Bool: return "boolean";
    case Value::Kind::Int:
    case Value::Kind::Double: return "number";
    case Value::Kind::Text: return "string";
    case Value::Kind::Xml: return "xml";
    case Value::Kind::List: return "array";
    // Null has no case of its own and ends here, which is why it counts as an object.
    default: return value.asObject<display::TextField>() ? "textfield" : "object";
    }
}

QRectF ObjectUtil::getBounds(const display::DisplayObject& clip, const display::DisplayObject& reference,
                             double offsetX, double offsetY) {
    // The shift is applied after measuring, so the offsets are in the reference's coordinates.
    return clip.boundsIn(&reference).translated(offsetX, offsetY);
}

Ref<display::Image> ObjectUtil::project(const display::DisplayObject& source, display::Container& target, double width,
                                        double height) {
    // One name for all calls means one picture per target: projecting another source there
    // replaces the earlier picture.
    static const QString Name = "$$clipToBMProjection";
    const QSize size(std::max(1, toInt(width != 0 ? width : source.width())),
                     std::max(1, toInt(height != 0 ? height : source.height())));
    const QRectF area = source.localBounds();
    // The larger ratio makes the rendering big enough on both axes before it is squeezed to size.
    // For an area of 200 x 100 and a size of 100 x 100 the ratios are 0.5 and 1, so it is drawn at
    // 200 x 100 and then narrowed. An empty area would divide by zero and gets a plain texture
    // instead.
    const double scale = area.isEmpty() ? 1 : std::max(size.width() / area.width(), size.height() / area.height());
    const auto texture = area.isEmpty() ? display::Texture::fromColor(size.width(), size.height(), 0, 0)
                                        : display::Texture::fromImage(source.toImage(scale).scaled(
                                              size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    auto picture = as<display::Image>(target.childByName(Name));
    // Must be worked out before setTexture, after which the two sizes would always agree.
    const bool keepsPlace = picture && picture->texture()->size() == texture->size();
    if (!picture)
        picture = make<display::Image>(texture);
    picture->setName(Name);
    picture->setTexture(texture);
    picture->readjustSize();
    // A reused picture of unchanged size keeps its place among the children; a new or resized one
    // goes through addChild.
    return keepsPlace ? picture : target.addChild(picture);
}

} // namespace lm
