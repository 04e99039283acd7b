/*
 * Holds the saved states of the rectangle, ellipse and line, and converts them between typed
 * fields and two outer forms. The plain form is a map made by `toObject` and read back by
 * `restoreFromObject`; `clone` is built from that same pair, so a copy carries just what the map
 * carries. The other form is the property tables, which expose the fields by name, and
 * `registerShapeAliases` gives the classes their stored names. Points need helpers of their own,
 * because an end point may be absent and has a different shape in each form.
 */
#include "drawing/shapes/shape_mementos.h"

#include "drawcanvas/mementos/mementos.h"
#include "platform/codec/class_aliases.h"
#include "platform/core/property_table.h"

namespace lm::drawing {
namespace {

/// The stored form of a 2D point: an object under the alias "Point" with `x` and `y`.
class StoredPoint final : public Object {
public:
    double x = 0;
    double y = 0;
    const PropertyTable& properties() const override {
        // Built once, on the first call, and shared by all instances after that; the accessors in
        // it must therefore not depend on one object.
        static const PropertyTable table{Object::properties(),
                                         {property("x", &StoredPoint::x), property("y", &StoredPoint::y)}};
        return table;
    }
};

// An absent point becomes null, which `pointOf` reads back as absent. Each call makes a new
// object, so changing the result does not change the memento.
Value storedPoint(const std::optional<QPointF>& point) {
    if (!point)
        return nullptr;
    auto stored = make<StoredPoint>();
    stored->x = point->x();
    stored->y = point->y();
    return Value(Ref<Object>(stored));
}

std::optional<QPointF> pointOf(const Value& value) {
    // Both outer forms are accepted: the typed object first, then a map with numeric `x` and `y`.
    // Anything else gives no point, so null does, and so does a map with x = 3 and y = "4".
    if (const auto stored = value.asObject<StoredPoint>())
        return QPointF(stored->x, stored->y);
    if (!value.isMap() || !value["x"].isNumber() || !value["y"].isNumber())
        return std::nullopt;
    return QPointF(value["x"].toNumber(), value["y"].toNumber());
}

/// Reads a number of the plain form; NaN stays a possible value, as shapes write it for an unset rotation.
void readNumber(const Value& form, const char* key, double& field) {
    // A missing key or a value of another kind leaves the field alone, so a partial map updates
    // just the fields that it names.
    if (const Value value = form[key]; value.isNumber())
        field = value.toNumber();
}

void readColor(const Value& form, const char* key, std::uint32_t& field) {
    if (const Value value = form[key]; value.isNumber())
        field = drawcanvas::colorFrom(value, field);
}

/// Exact equality of the plain forms: NaN equals nothing.
bool same(double a, double b) {
    // There is no tolerance: 0.1 + 0.2 differs from 0.3, while 0.0 and -0.0 count as equal.
    return a == b;
}

} // namespace

// The result holds its class's defaults, with `type` set by the constructor and `id` empty; the
// caller fills it through `restoreFromObject`.
Ref<ShapeMemento> ShapeMemento::forType(const QString& type) {
    if (type == ShapeTypes::RECTANGLE)
        return make<RectangleMemento>();
    if (type == ShapeTypes::ELLIPSE)
        return make<EllipseMemento>();
    if (type == ShapeTypes::LINE)
        return make<LineMemento>();
    return nullptr;
}

const PropertyTable& ShapeMemento::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {property("id", &ShapeMemento::id), property("type", &ShapeMemento::type)}};
    return table;
}

Value BoxMemento::toObject() const {
    // The keys must match those in `restoreFromObject`. Since `clone` goes through both, a field
    // left out of either would silently be a default in every copy.
    return Value::map({{"x", x},
                       {"y", y},
                       {"width", width},
                       {"height", height},
                       {"rotation", rotation},
                       {"fillColor", fillColor},
                       {"fillAlpha", fillAlpha},
                       {"strokeColor", strokeColor},
                       {"strokeAlpha", strokeAlpha},
                       {"strokeThickness", strokeThickness}});
}

void BoxMemento::restoreFromObject(const Value& form) {
    // Anything but a map changes nothing, so the state from before the call stays whole.
    if (!form.isMap())
        return;
    readNumber(form, "x", x);
    readNumber(form, "y", y);
    readNumber(form, "width", width);
    readNumber(form, "height", height);
    readNumber(form, "rotation", rotation);
    readColor(form, "fillColor", fillColor);
    readNumber(form, "fillAlpha", fillAlpha);
    readColor(form, "strokeColor", strokeColor);
    readNumber(form, "strokeAlpha", strokeAlpha);
    readNumber(form, "strokeThickness", strokeThickness);
}

bool BoxMemento::equals(const ShapeMemento& other) const {
    // The cast accepts a rectangle and an ellipse alike, so `typeid` must then tell them apart:
    // the same numbers in the two classes are not equal. The null test has to come first, because
    // `typeid` of a dereferenced null pointer throws. `id` and `type` take no part.
    const auto* box = dynamic_cast<const BoxMemento*>(&other);
    return box && typeid(*box) == typeid(*this) && same(x, box->x) && same(y, box->y) && same(width, box->width) &&
           same(height, box->height) && same(rotation, box->rotation) && fillColor == box->fillColor &&
           same(fillAlpha, box->fillAlpha) && strokeColor == box->strokeColor && same(strokeAlpha, box->strokeAlpha) &&
           same(strokeThickness, box->strokeThickness);
}

void BoxMemento::copyInto(BoxMemento& copy) const {
    // The constructor has already written the type name, so it is cleared here: the clone of a
    // rectangle has an empty `type`, not "RectangleObject".
    copy.id.clear();
    copy.type.clear();
    copy.restoreFromObject(toObject());
}

const PropertyTable& BoxMemento::properties() const {
    static const PropertyTable table{ShapeMemento::properties(),
                                     {
                                         property("x", &BoxMemento::x),
                                         property("y", &BoxMemento::y),
                                         property("width", &BoxMemento::width),
                                         property("height", &BoxMemento::height),
                                         property("rotation", &BoxMemento::rotation),
                                         property("fillColor", &BoxMemento::fillColor),
                                         property("fillAlpha", &BoxMemento::fillAlpha),
                                         property("strokeThickness", &BoxMemento::strokeThickness),
                                         property("strokeColor", &BoxMemento::strokeColor),
                                         property("strokeAlpha", &BoxMemento::strokeAlpha),
                                     }};
    return table;
}

Ref<ShapeMemento> RectangleMemento::clone() const {
    // Each concrete class makes its own kind, or the copy would fail the exact class test in
    // `equals`.
    auto copy = make<RectangleMemento>();
    copyInto(*copy);
    return copy;
}

Ref<ShapeMemento> EllipseMemento::clone() const {
    auto copy = make<EllipseMemento>();
    copyInto(*copy);
    return copy;
}

Value LineMemento::toObject() const {
    // Writes a bare map, not the `StoredPoint` that the property table uses. An absent point is
    // written as null and its key is kept, which lets `restoreFromObject` clear it.
    const auto plain = [](const std::optional<QPointF>& point) {
        return point ? Value::map({{"x", point->x()}, {"y", point->y()}}) : Value(nullptr);
    };
    return Value::map({{"x", x},
                       {"y", y},
                       {"rotation", rotation},
                       {"from", plain(from)},
                       {"to", plain(to)},
                       {"strokeColor", strokeColor},
                       {"strokeAlpha", strokeAlpha},
                       {"strokeThickness", strokeThickness}});
}

void LineMemento::restoreFromObject(const Value& form) {
    if (!form.isMap())
        return;
    readNumber(form, "x", x);
    readNumber(form, "y", y);
    readNumber(form, "rotation", rotation);
    // A missing key and a null value differ here: without the key the point stays, whereas null,
    // or a value that is no point, clears it.
    if (form.contains("from"))
        from = pointOf(form["from"]);
    if (form.contains("to"))
        to = pointOf(form["to"]);
    readColor(form, "strokeColor", strokeColor);
    readNumber(form, "strokeAlpha", strokeAlpha);
    readNumber(form, "strokeThickness", strokeThickness);
}

Ref<ShapeMemento> LineMemento::clone() const {
    auto copy = make<LineMemento>();
    // A new line has an empty `id` already, so just the type name from the constructor has to go.
    copy->type.clear();
    copy->restoreFromObject(toObject());
    return copy;
}

bool LineMemento::equals(const ShapeMemento& other) const {
    // The class is final, so the cast alone proves the exact class and no `typeid` test is needed.
    const auto* line = dynamic_cast<const LineMemento*>(&other);
    const auto samePoint = [](const std::optional<QPointF>& a, const std::optional<QPointF>& b) {
        // Two absent points are equal, and an absent one never equals a present one. The `!a` test
        // also keeps the coordinates from being read when there are none.
        return a.has_value() == b.has_value() && (!a || (a->x() == b->x() && a->y() == b->y()));
    };
    return line && same(x, line->x) && same(y, line->y) && same(rotation, line->rotation) &&
           samePoint(from, line->from) && samePoint(to, line->to) && strokeColor == line->strokeColor &&
           same(strokeAlpha, line->strokeAlpha) && same(strokeThickness, line->strokeThickness);
}

const PropertyTable& LineMemento::properties() const {
    // Builds the accessor pair for an optional point. The member pointer is captured by value
    // because the static table outlives this call. Writing goes through `pointOf`, so a value that
    // is no point clears the field.
    const auto point = [](const char* name, std::optional<QPointF> LineMemento::*field) {
        return NamedProperty{
            name, [field](const Object& object) { return storedPoint(static_cast<const LineMemento&>(object).*field); },
            [field](Object& object, const Value& value) { static_cast<LineMemento&>(object).*field = pointOf(value); }};
    };
    static const PropertyTable table{ShapeMemento::properties(),
                                     {
                                         property("x", &LineMemento::x),
                                         property("y", &LineMemento::y),
                                         property("rotation", &LineMemento::rotation),
                                         point("from", &LineMemento::from),
                                         point("to", &LineMemento::to),
                                         property("strokeColor", &LineMemento::strokeColor),
                                         property("strokeAlpha", &LineMemento::strokeAlpha),
                                         property("strokeThickness", &LineMemento::strokeThickness),
                                     }};
    return table;
}

// `StoredPoint` is local to this source, so its alias can be registered only here. The alias
// strings are separate from the C++ names; renaming a class does not call for a new alias.
void registerShapeAliases() {
    using codec::registerClassAlias;
    registerClassAlias<ShapeMemento>("ShapeMemento");
    registerClassAlias<RectangleMemento>("RectangleMemento");
    registerClassAlias<EllipseMemento>("EllipseMemento");
    registerClassAlias<LineMemento>("LineMemento");
    registerClassAlias<StoredPoint>("Point");
}

} // namespace lm::drawing
