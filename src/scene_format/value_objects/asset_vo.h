#pragma once

/// The program's own mirror of a 3D scene: one plain value object for each engine object that a scene file can hold.
///
/// Value objects are snapshots. The mirroring factory fills them from engine objects, the encoder writes them, and
/// nothing writes them back. A real field that nobody filled holds NaN; the encoder compares fields with the file's
/// defaults. The assets model that made a value object owns it; documents and other value objects share it, and the
/// back references (a shadow method's light, a sub-mesh's mesh, an animator's set) are weak.

#include "platform/core/object.h"
#include "platform/core/value.h"

#include <vector>

namespace lm::scene {

/// An ordered list of shared items. Null stands for "absent", which differs from empty for the copy rules.
template <class T>
using Collection = std::shared_ptr<std::vector<Ref<T>>>;

template <class T>
Collection<T> newCollection(std::vector<Ref<T>> items = {}) {
    return std::make_shared<std::vector<Ref<T>>>(std::move(items));
}

/// Whether the list holds this very item.
template <class T, class U>
bool holds(const Collection<T>& collection, const U* item) {
    return collection && std::ranges::any_of(*collection, [item](const Ref<T>& each) { return each.get() == item; });
}

/// The collection that a copy should hold: the source's own when the copy had none, none when the source has none,
/// the copy's own when both hold the same items, and otherwise a new list over the source's items.
template <class T>
Collection<T> updateCollection(const Collection<T>& collection, const Collection<T>& newItems) {
    if (collection == newItems || !newItems || !collection)
        return newItems;
    if (*collection == *newItems)
        return collection;
    return newCollection(*newItems);
}

/// The base of all value objects. A plain instance mirrors an animation state.
class AssetVO : public Object {
public:
    /// Set by the assets model when it pairs the value object; absent before.
    QString id;
    QString name = "undefined";
    Value controllersData;
    bool isNull = false;

    /// Only the three default assets and copies of them.
    bool isDefault() const { return _isDefault; }
    void setIsDefault(bool value) { _isDefault = value; }
    /// For a shared copy: the value object it was made from.
    Ref<AssetVO> linkedAsset() const { return _linkedAsset.lock(); }
    void setLinkedAsset(const Ref<AssetVO>& asset) { _linkedAsset = asset; }
    /// True for scene objects, which the scene animation gives tracks.
    bool isAnimable() const { return _isAnimable; }

    /// The same id, where two absent ids count as the same.
    bool equals(const AssetVO& other) const { return id == other.id; }
    /// "[asset MeshVO(name)]", for traces.
    QString toString() const;
    /// The name of the class without its namespaces, as `toString` shows it.
    virtual QString voClass() const { return "AssetVO"; }
    /// Whether a field of this name can be saved and restored by name (see `AssetsModel`).
    virtual bool hasField(const QString&) const { return false; }
    virtual Value field(const QString&) const { return {}; }
    virtual void setField(const QString&, const Value&) {}

protected:
    bool _isAnimable = false;

private:
    bool _isDefault = false;
    Weak<AssetVO> _linkedAsset;
};

/// One extra attribute of a scene object: the engine object's extra map holds keys such as "uid" and "labels".
class ExtraItemVO : public Object {
public:
    ExtraItemVO() = default;
    ExtraItemVO(QString name, QString value) : name(std::move(name)), value(std::move(value)) {}

    Ref<ExtraItemVO> clone() const { return make<ExtraItemVO>(name, value); }
    bool operator==(const ExtraItemVO& other) const { return name == other.name && value == other.value; }

    QString name;
    QString value;
};

/// The abstract base of scene objects: a place, a pivot and extras. Never made by itself.
class ObjectVO : public AssetVO {
public:
    ObjectVO() { _isAnimable = true; }

    double x = NaN, y = NaN, z = NaN;
    double scaleX = NaN, scaleY = NaN, scaleZ = NaN;
    /// Degrees.
    double rotationX = NaN, rotationY = NaN, rotationZ = NaN;
    double pivotX = NaN, pivotY = NaN, pivotZ = NaN;
    Collection<ExtraItemVO> extras;
    bool mouseEnabled = false;

    QString voClass() const override { return "ObjectVO"; }
    bool hasField(const QString& name) const override { return name == "mouseEnabled"; }
    Value field(const QString& name) const override { return name == "mouseEnabled" ? Value(mouseEnabled) : Value(); }
    void setField(const QString& name, const Value& value) override {
        if (name == "mouseEnabled")
            mouseEnabled = value.toBool();
    }

    /// `extras` must exist.
    void addExtra(const QString& name, const QString& value);
    /// One item per key of the map, its value as text: numbers in their shortest form, truth values as "true" and
    /// "false", an absent value absent. An absent map leaves the list empty.
    void setExtras(const ValueMap* extra);
    /// Copies place, pivot, `mouseEnabled`, copies of the extras, and the name when the source has one.
    void fillFromObject(const ObjectVO& source);
    /// Throws for a plain `ObjectVO`, which is abstract.
    virtual Ref<ObjectVO> clone() const;
};

} // namespace lm::scene
