/*
 * Converts a label record to and from its stored form. One property table holds the conversion of
 * every stored field, and `LabelData::from` fills a new record by looking up each source member in
 * it. Points go through `pointValue` and `pointFrom`, while the entries with their own lambdas
 * treat values that may be absent, fixed or stored under an older name.
 */
#include "animator/records/label_data.h"

#include "platform/core/property_table.h"

namespace lm::animator {
namespace {

// NaN and the infinities become 0, so a damaged point such as x = 2, y = NaN, z = 5 is read as (2,
// 0, 5) and no such number reaches the scene.
double coordinate(const Value& value) {
    const double number = value.toNumber();
    return std::isfinite(number) ? number : 0;
}

template <auto Field>
NamedProperty pointProperty(const char* name) {
    // The casts are unchecked, so these accessors may be used on a `LabelData` only.
    return {name, [](const Object& object) { return pointValue(static_cast<const LabelData&>(object).*Field); },
            [](Object& object, const Value& value) { static_cast<LabelData&>(object).*Field = pointFrom(value); }};
}

} // namespace

Value pointValue(const engine::Vector3& point) {
    return Value::map({{"x", point.x}, {"y", point.y}, {"z", point.z}});
}

engine::Vector3 pointFrom(const Value& value) {
    return {coordinate(value["x"]), coordinate(value["y"]), coordinate(value["z"])};
}

Ref<LabelData> LabelData::from(const Value& source) {
    auto record = make<LabelData>();
    // A member without a table entry is skipped, and a field that the source doesn't name keeps
    // its default.
    for (const auto& [name, value] : source.members())
        if (const auto* field = record->properties().find(name))
            field->set(*record, value);
    return record;
}

const PropertyTable& LabelData::properties() const {
    static const PropertyTable table{
        Object::properties(),
        {
            property("id", &LabelData::id),
            property("base_uid", &LabelData::base_uid),
            property("text", &LabelData::text),
            // A record read without a size (another writer's) is stored with 0, which reads back as none again:
            // no file gets a size that is not a number.
            {"size",
             [](const Object& object) {
                 const double size = static_cast<const LabelData&>(object).size;
                 return Value(std::isfinite(size) ? size : 0.0);
             },
             [](Object& object, const Value& value) {
                 static_cast<LabelData&>(object).size = fromValue<double>(value);
             }},
            pointProperty<&LabelData::origin>("origin"),
            {"surfaceNormal",
             [](const Object& object) {
                 const auto& normal = static_cast<const LabelData&>(object).surfaceNormal;
                 return normal ? pointValue(*normal) : Value(nullptr);
             },
             [](Object& object, const Value& value) {
                 // Null means no normal, which differs from a zero one: an object without members
                 // gives (0, 0, 0), not an empty optional.
                 static_cast<LabelData&>(object).surfaceNormal =
                     value.isNull() ? std::nullopt : std::optional(pointFrom(value));
             }},
            pointProperty<&LabelData::position>("position"),
            property("color", &LabelData::color),
            {"bgcolor", [](const Object&) { return Value(0); }, [](Object&, const Value&) {}},
            property("type", &LabelData::type),
            property("defaultOpened", &LabelData::defaultOpened),
            property("ismovable", &LabelData::ismovable),
            {"defaultvisible", nullptr,
             [](Object& object, const Value& value) {
                 // Sets the same field as "defaultOpened", so if a source has both names, the one
                 // set last decides.
                 static_cast<LabelData&>(object).defaultOpened = value.toBool();
             }},
        }};
    return table;
}

} // namespace lm::animator
