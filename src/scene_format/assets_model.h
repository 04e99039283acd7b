#pragma once

/// Pairs the engine objects of a scene document with their value objects, one value object per engine object, and
/// gives every value object its id (the engine object's own).

#include "scene_format/mirroring_factory.h"

#include <functional>
#include <unordered_map>

namespace lm::engine {
class EffectMethod;
class Node;
class TextureMaterial;
} // namespace lm::engine

namespace lm::scene {

/// It keeps both sides of every pair alive until it is cleared.
class AssetsModel : public LM_SmartFactoryModelBase {
public:
    using Pair = std::pair<Ref<engine::Asset>, Ref<AssetVO>>;

    Ref<AssetVO> GetAsset(const Ref<engine::Asset>& object) override;
    Ref<engine::Asset> GetObject(const Ref<AssetVO>& asset) const;
    bool hasObject(const Ref<engine::Asset>& object) const;
    /// Every pair, in the order in which they were made.
    const std::vector<Pair>& getAssets() const { return _pairs; }
    std::uint32_t totalAssets() const { return static_cast<std::uint32_t>(_pairs.size()); }

    /// Consulted when a scene object is mirrored for the first time: false keeps it and all below it out.
    std::function<bool(const engine::Node&)> creationCriteria;

    /// Fills every value object again from its engine object.
    void updateAssets();
    /// Paired objects, in pairing order, that pass the kind test (the kind or a kind derived from it); with a
    /// property name, only those whose property of that name (see `engine::readProperty`) equals the value. An
    /// object without that property is left out.
    std::vector<Ref<engine::Asset>> GetObjectsByType(const std::function<bool(const engine::Asset&)>& isOfKind,
                                                     const QString& propertyName = {}, const Value& value = {}) const;
    Ref<engine::Asset> getObjectByName(const QString& name) const;
    void RemoveObject(const Ref<engine::Asset>& object);
    void ReplaceObject(const Ref<engine::Asset>& former, const Ref<engine::Asset>& replacement);
    /// Takes over the other's pairs; a pair of an object that is already paired here stays as it is here.
    void importAssets(const AssetsModel& other);

    /// Properties by name; only "mouseEnabled" is known to both sides. Without an object, for every paired object.
    void setObjectPropertyValue(const QString& name, const Value& value, bool save = false,
                                const Ref<engine::Asset>& object = nullptr);
    void saveObjectProperty(const QString& name, const Ref<engine::Asset>& object = nullptr);
    void restoreObjectPropertyValue(const QString& name, const Ref<engine::Asset>& object = nullptr);

    /// Puts the default textures where a loaded effect holds a placeholder.
    void checkEffectMethodForDefaulttexture(engine::EffectMethod& method);
    /// Replaces placeholders in a loaded material and tells whether it then equals the default material.
    bool checkIfMaterialIsDefault(engine::TextureMaterial& material);
    /// Disposes every paired engine object but the defaults, then clears.
    void disposeAssets();
    void Clear() override;

    /// A texture that a file could not supply: the parser's default texture, or one named "defaultTexture".
    static bool isPlaceholder(const engine::Asset* texture);

protected:
    Ref<AssetVO> createAsset(const Ref<engine::Asset>& object) override;

private:
    /// The value object made and paired now: `GetAsset` once the nodes below are paired.
    Ref<AssetVO> mirror(const Ref<engine::Asset>& object);
    /// Pairs the unpaired nodes below the node, without nesting a call for each level.
    void mirrorBelow(const Ref<engine::Node>& top);
    /// Whether a node not yet paired may be; the criterion is asked once in a walk.
    bool mayMirror(const engine::Node& node);
    void record(const Ref<engine::Asset>& object, const Ref<AssetVO>& asset);

    std::vector<Pair> _pairs;
    std::unordered_map<const engine::Asset*, std::size_t> _byObject;
    std::unordered_map<const AssetVO*, std::size_t> _byAsset;
    bool _walking = false;
    /// The criterion's answers during the present walk, which asks it once for each node.
    std::unordered_map<const engine::Node*, bool> _judged;
};

} // namespace lm::scene
