#pragma once

#include "platform/core/callback.h"
#include "platform/core/value.h"
#include "platform/engine/node.h"

namespace lm::animator {

/// One frame of one scene object: whether it shows, its local transform, further property values and where its
/// animator stands. Stored as "AnimableState" when it travels as an object; timelines use the codec's short records.
class AnimableState : public Object {
public:
    static constexpr std::uint16_t FLAG_VISIBLE = 1;
    /// The animator played a clip: `aniNode` and `aniTime` are stored.
    static constexpr std::uint16_t FLAG_ISANIMATED = 2;
    /// That animator advanced by itself; stored, not applied.
    static constexpr std::uint16_t FLAG_ISAUTOUPDATED = 4;
    /// The transform is stored whole rather than quantised.
    static constexpr std::uint16_t FLAG_PRECISE_MATRIX = 8;

    /// Fills the state from the live object; `properties` names members of its property table to keep in `extras`.
    void getProperties(engine::Node& target, const QStringList& properties = {});
    void setProperties(engine::Node& target) const;

    bool getFlag(std::uint16_t flag) const { return flags & flag; }
    void setFlag(std::uint16_t flag, bool on);

    const PropertyTable& properties() const override;

    std::uint16_t flags = 0;
    engine::Matrix4 transform;
    QString aniNode = "";
    /// Only carried in the object form.
    Ref<AnimableState> stateReference;
    std::int32_t aniTime = 0;
    /// Property name to value: a map, or undefined while there is nothing in it (most states, so none is made).
    Value extras;
};

/// Module code that records and restores further properties of chosen objects. An object names its strategy by id in
/// its "controllers" extra.
struct PropertiesControllerStrategy {
    /// Writes what it wants recorded into the extras map.
    using Getter = Callback<Value, Ref<engine::Node>>;
    /// Applies the extras map to the object.
    using Setter = Callback<Ref<engine::Node>, Value>;

    static void registerStrategy(const QString& id, const QString& propertyName, Getter getter, Setter setter);
    /// Each null or empty when nothing is registered under the id.
    static Getter getGetter(const QString& id);
    static Setter getSetter(const QString& id);
    static QString getPropertyName(const QString& id);
};

/// The AMF3 forms of the engine's matrix and vector, for records that carry them as objects.
class Matrix3DRecord : public Object {
public:
    const PropertyTable& properties() const override;
    std::vector<double> rawData = std::vector<double>(16, 0.0);
};

class Vector3DRecord : public Object {
public:
    const PropertyTable& properties() const override;
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 0;
};

} // namespace lm::animator
