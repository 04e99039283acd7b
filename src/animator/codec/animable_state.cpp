/*
 * Copies one frame of a scene node into an `AnimableState` and applies it back. Both directions
 * take visibility and transform first, then extra properties, then the node's registered strategy,
 * and last the animator if the node is a mesh that has one. Strategies live in one table shared by
 * the whole program, filled through `registerStrategy` and looked up by the id in the node's extra
 * map, so a strategy must be registered before a state is taken or applied to have any effect. The
 * property tables give the state and its matrix and vector records their object form.
 */
#include "animator/codec/animable_state.h"

#include "animator/records/animable_extra_properties.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "platform/engine/animation_data.h"
#include "platform/engine/mesh.h"

namespace lm::animator {
namespace {

struct Strategy {
    QString propertyName;
    PropertiesControllerStrategy::Getter getter;
    PropertiesControllerStrategy::Setter setter;
};
Global<QHash<QString, Strategy>> strategies;

// An empty result means that the node uses no strategy; an extra that is not text counts as none.
QString strategyOf(const engine::Node& node) {
    const Value id = node.extra.get(AnimableExtraProperties::CONTROLLERS);
    return id.isText() ? id.toString() : QString();
}

// Only meshes are asked for an animator; the result is null for other nodes and for meshes without
// one.
engine::Animator* animatorOf(engine::Node& node) {
    auto* mesh = dynamic_cast<engine::Mesh*>(&node);
    return mesh ? mesh->animator().get() : nullptr;
}

// Writes the matrix column by column, the order `matrixOf` reads: the element at column 3, row 1
// lands at index 3 * 4 + 1 = 13.
std::vector<double> rawOf(const engine::Matrix4& matrix) {
    std::vector<double> raw;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            raw.push_back(matrix[column][row]);
    return raw;
}

// The inverse of `rawOf`: index 13 goes to column 13 / 4 = 3, row 13 % 4 = 1. A list of any length
// but 16 is ignored and gives a default matrix.
engine::Matrix4 matrixOf(const std::vector<double>& raw) {
    engine::Matrix4 matrix;
    if (raw.size() == 16)
        for (int i = 0; i < 16; ++i)
            matrix[i / 4][i % 4] = raw[static_cast<std::size_t>(i)];
    return matrix;
}

} // namespace

void AnimableState::setFlag(std::uint16_t flag, bool on) {
    // Clears the bit, then sets it again if wanted, leaving the other flags as they were.
    flags = static_cast<std::uint16_t>((flags & ~flag) | (on ? flag : 0));
}

void AnimableState::getProperties(engine::Node& target, const QStringList& properties) {
    setFlag(FLAG_VISIBLE, target.visible());
    transform = target.transform();
    const QString strategy = strategyOf(target);
    // The map is made only when there is something to put in it, and before the strategy's getter
    // runs, which writes into it. A map already present is kept with its entries, so filling a
    // used state again adds to the old extras.
    if ((!properties.isEmpty() || !strategy.isEmpty()) && !extras.isMap())
        extras = Value::map();
    // Names that the node's table lacks, or that cannot be read, are skipped without an error.
    for (const auto& name : properties)
        if (const auto* found = target.properties().find(name); found && found->get)
            extras.set(name, found->get(target));
    if (!strategy.isEmpty())
        if (const auto getter = PropertiesControllerStrategy::getGetter(strategy))
            getter(extras, ref(&target));

    const auto* animator = animatorOf(target);
    // An animator with no active clip counts as not animated.
    const bool isAnimated = animator && !animator->activeAnimationName().isEmpty();
    setFlag(FLAG_ISANIMATED, isAnimated);
    setFlag(FLAG_ISAUTOUPDATED, isAnimated && animator->autoUpdate);
    // Otherwise `aniNode` and `aniTime` keep their former values, so check FLAG_ISANIMATED before
    // using them.
    if (isAnimated) {
        aniNode = animator->activeAnimationName();
        aniTime = animator->time();
    }
}

void AnimableState::setProperties(engine::Node& target) const {
    target.setVisible(getFlag(FLAG_VISIBLE));
    target.setTransform(transform);
    // Extras that are no property of the node are passed over here; a strategy may have stored
    // them for itself, and its setter gets the whole map below.
    for (const auto& [name, value] : extras.members())
        if (target.properties().find(name))
            setProperty(target, name, value);
    // Runs after the plain properties, so what the strategy sets wins where both touch the same
    // thing.
    if (const QString id = strategyOf(target); !id.isEmpty())
        if (const auto setter = PropertiesControllerStrategy::getSetter(id))
            setter(ref(&target), extras);

    auto* animator = animatorOf(target);
    // A state recorded without a clip leaves the animator as it is and does not stop it.
    if (!getFlag(FLAG_ISANIMATED) || !animator)
        return;
    // `play` is called only when the clip differs, so successive frames of one clip just move its
    // time. Automatic advance is switched off before the clip starts, since the time comes from
    // the recorded frame.
    if (animator->activeAnimationName() != aniNode) {
        animator->autoUpdate = false;
        animator->play(aniNode);
    }
    animator->update(aniTime);
}

const PropertyTable& AnimableState::properties() const {
    static const PropertyTable table{
        Object::properties(),
        {
            property("flags", &AnimableState::flags),
            {"transform",
             [](const Object& object) {
                 auto record = make<Matrix3DRecord>();
                 record->rawData = rawOf(static_cast<const AnimableState&>(object).transform);
                 return Value(record);
             },
             [](Object& object, const Value& value) {
                 const auto record = value.asObject<Matrix3DRecord>();
                 // A value that is no matrix record resets the transform to a default matrix
                 // instead of failing.
                 static_cast<AnimableState&>(object).transform = record ? matrixOf(record->rawData) : engine::Matrix4();
             }},
            property("aniNode", &AnimableState::aniNode),
            property("stateReference", &AnimableState::stateReference),
            property("aniTime", &AnimableState::aniTime),
            {"extras",
             [](const Object& object) {
                 const Value& extras = static_cast<const AnimableState&>(object).extras;
                 // Undefined extras are shown as an empty map without storing one in the state, so
                 // whoever reads the property always meets a map.
                 return extras.isMap() ? extras : Value::map();
             },
             [](Object& object, const Value& value) {
                 static_cast<AnimableState&>(object).extras = value.isMap() ? value : Value::map();
             }},
        }};
    return table;
}

void PropertiesControllerStrategy::registerStrategy(const QString& id, const QString& propertyName, Getter getter,
                                                    Setter setter) {
    // Registering an id again replaces the earlier strategy.
    strategies->insert(id, {propertyName, std::move(getter), std::move(setter)});
}

PropertiesControllerStrategy::Getter PropertiesControllerStrategy::getGetter(const QString& id) {
    // `value` gives a default `Strategy` for an unknown id and adds no entry, so the callback
    // comes back empty and callers test it before calling. The two lookups below work the same
    // way.
    return strategies->value(id).getter;
}

PropertiesControllerStrategy::Setter PropertiesControllerStrategy::getSetter(const QString& id) {
    return strategies->value(id).setter;
}

QString PropertiesControllerStrategy::getPropertyName(const QString& id) {
    return strategies->value(id).propertyName;
}

const PropertyTable& Matrix3DRecord::properties() const {
    static const PropertyTable table{Object::properties(), {property("rawData", &Matrix3DRecord::rawData)}};
    return table;
}

// The table carries `w` as well, which stays 0 when only a point is stored.
const PropertyTable& Vector3DRecord::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("x", &Vector3DRecord::x),
                                         property("y", &Vector3DRecord::y),
                                         property("z", &Vector3DRecord::z),
                                         property("w", &Vector3DRecord::w),
                                     }};
    return table;
}

} // namespace lm::animator
