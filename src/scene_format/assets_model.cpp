/*
 * Keeps a two-way table between engine objects and value objects: `_pairs` holds the pairs in the
 * order they were made, while `_byObject` and `_byAsset` map the address of either side to an
 * index in it. `GetAsset` looks an object up and, if it is new, has its value object made, given
 * an id and recorded; for a node it first pairs what lies below. The maps hold bare addresses,
 * which stay valid because `_pairs` owns both sides, so the three containers must change together.
 * The property methods and the checks for defaults work through these pairs.
 */
#include "scene_format/assets_model.h"

#include "platform/engine/camera.h"
#include "platform/engine/defaults.h"
#include "platform/engine/light.h"
#include "platform/engine/methods.h"
#include "platform/engine/node.h"
#include "platform/engine/properties.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/texture_projector.h"

#include <QUuid>

namespace lm::scene {

using namespace engine;

// Null is no placeholder, so an empty texture slot stays empty in the checks below.
bool AssetsModel::isPlaceholder(const Asset* texture) {
    return texture && (texture == engine::defaultTexture().get() || texture->name() == "defaultTexture");
}

Ref<AssetVO> AssetsModel::GetAsset(const Ref<Asset>& object) {
    if (!object)
        return nullptr;
    if (const auto known = _byObject.find(object.get()); known != _byObject.end())
        return _pairs[known->second].second;
    const auto node = as<Node>(object);
    if (!node)
        return mirror(object);
    // A fill can call `GetAsset` again while a walk is under way. Only the outermost call clears
    // `_judged`, on a throw as well, so the nested calls share its answers and the next walk asks
    // the criterion afresh.
    const bool outermost = !std::exchange(_walking, true);
    const auto done = qScopeGuard([&] {
        if (outermost) {
            _walking = false;
            _judged.clear();
        }
    });
    mirrorBelow(node);
    return mirror(object);
}

bool AssetsModel::mayMirror(const Node& node) {
    if (!node.isMirrored())
        return false;
    if (!creationCriteria)
        return true;
    // `mirrorBelow` asks about a node before descending and `createAsset` asks again when the node
    // is made; the stored answer keeps the two in agreement and spares the second call.
    const auto [judged, added] = _judged.try_emplace(&node, false);
    if (added)
        judged->second = creationCriteria(node);
    return judged->second;
}

void AssetsModel::mirrorBelow(const Ref<Node>& top) {
    // The fill of a container reaches its children through `GetAsset`, so a deep tree would nest the fills as deeply.
    // Mirroring the unpaired nodes deepest first, in the order the nested fills would pair them, leaves each fill
    // children that are paired already.
    const auto fillsChildren = [](const Node& node) {
        return !dynamic_cast<const Light*>(&node) && !dynamic_cast<const SkyBox*>(&node) &&
               !dynamic_cast<const TextureProjector*>(&node) && !dynamic_cast<const Camera*>(&node);
    };
    struct Visit {
        Ref<Node> node;
        std::size_t next = 0;
    };
    // A refused top needs no walk: `createAsset` refuses it too, and `GetAsset` returns null.
    if (!mayMirror(*top) || !fillsChildren(*top))
        return;
    std::vector<Visit> path{{top}};
    while (!path.empty()) {
        Visit& visit = path.back();
        const std::vector<Ref<Node>>& children = visit.node->children();
        // A node is left only when its children are used up, so they are paired before it. For a
        // top A with the children B and C, and D below B, the order is D, B, C; A itself is left
        // to `GetAsset`.
        if (visit.next < children.size() && fillsChildren(*visit.node)) {
            const Ref<Node>& child = children[visit.next++];
            // A child that is paired already is skipped with all below it, as is one that may not
            // be mirrored.
            if (!_byObject.contains(child.get()) && mayMirror(*child))
                path.push_back({child});
            continue;
        }
        // The node is moved out first, because `pop_back` destroys the visit that holds it.
        const Ref<Node> node = std::move(visit.node);
        path.pop_back();
        // An empty path means that the node was the top, which the caller mirrors.
        if (!path.empty())
            mirror(node);
    }
}

Ref<AssetVO> AssetsModel::mirror(const Ref<Asset>& object) {
    const Ref<AssetVO> asset = createAsset(object);
    if (!asset)
        return nullptr;
    // A fill that reached the same object again through its references has paired it already.
    if (const auto known = _byObject.find(object.get()); known != _byObject.end())
        return _pairs[known->second].second;
    // An object without an id gets a new UUID, written back to it so that both sides carry the
    // same id. The pair is recorded only after that.
    asset->id = object->id().isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : object->id();
    if (object->id().isEmpty())
        object->setId(asset->id);
    record(object, asset);
    return asset;
}

Ref<AssetVO> AssetsModel::createAsset(const Ref<Asset>& object) {
    // Refusing here returns null through `mirror` before anything is recorded, so a refused node
    // stays unpaired and is judged again in a later walk.
    if (const auto node = as<Node>(object); node && !mayMirror(*node))
        return nullptr;
    return LM_SmartFactoryModelBase::createAsset(object);
}

// The size before the append is the index of the new pair. Nothing here looks for duplicates: the
// callers check first, since a second record of the same object would redirect its map entry to
// the later pair.
void AssetsModel::record(const Ref<Asset>& object, const Ref<AssetVO>& asset) {
    _byObject[object.get()] = _pairs.size();
    _byAsset[asset.get()] = _pairs.size();
    _pairs.emplace_back(object, asset);
}

// Only looks up: a null or unpaired value object gives null, and nothing is created.
Ref<Asset> AssetsModel::GetObject(const Ref<AssetVO>& asset) const {
    const auto known = asset ? _byAsset.find(asset.get()) : _byAsset.end();
    return known != _byAsset.end() ? _pairs[known->second].first : nullptr;
}

bool AssetsModel::hasObject(const Ref<Asset>& object) const {
    return object && _byObject.contains(object.get());
}

void AssetsModel::updateAssets() {
    // Works on a copy, because a fill can meet new objects and pair them, and growing `_pairs`
    // would invalidate the loop. Pairs added meanwhile are not visited; they were filled when they
    // were made.
    const std::vector<Pair> present = _pairs;
    for (const auto& [object, asset] : present)
        updateAsset(asset, object);
}

std::vector<Ref<Asset>> AssetsModel::GetObjectsByType(const std::function<bool(const Asset&)>& isOfKind,
                                                      const QString& propertyName, const Value& value) const {
    std::vector<Ref<Asset>> found;
    for (const auto& [object, asset] : _pairs) {
        if (!isOfKind(*object))
            continue;
        // With an empty name the kind alone decides and `value` is ignored.
        if (!propertyName.isEmpty()) {
            const std::optional<Value> present = engine::readProperty(*object, propertyName);
            if (!present || !(*present == value))
                continue;
        }
        found.push_back(object);
    }
    return found;
}

// Searches in pairing order, so of several objects with the same name the one paired first is
// returned.
Ref<Asset> AssetsModel::getObjectByName(const QString& name) const {
    for (const auto& [object, asset] : _pairs) {
        if (object->name() == name)
            return object;
    }
    return nullptr;
}

void AssetsModel::RemoveObject(const Ref<Asset>& object) {
    const auto known = object ? _byObject.find(object.get()) : _byObject.end();
    if (known == _byObject.end())
        return;
    // Erasing shifts every later pair down by one, so both maps are rebuilt. With four pairs,
    // removing index 1 moves 2 and 3 to 1 and 2. Each removal therefore costs time in proportion
    // to the number of pairs. The object is released, not disposed.
    _pairs.erase(_pairs.begin() + std::ptrdiff_t(known->second));
    _byObject.clear();
    _byAsset.clear();
    for (std::size_t index = 0; index < _pairs.size(); ++index) {
        _byObject[_pairs[index].first.get()] = index;
        _byAsset[_pairs[index].second.get()] = index;
    }
}

void AssetsModel::ReplaceObject(const Ref<Asset>& former, const Ref<Asset>& replacement) {
    const auto known = former ? _byObject.find(former.get()) : _byObject.end();
    if (known == _byObject.end() || !replacement)
        return;
    // The value object keeps its place and its partner index, so `_byAsset` needs no change. The
    // index is copied first because erasing the entry invalidates `known`.
    const std::size_t index = known->second;
    _byObject.erase(known);
    _pairs[index].first = replacement;
    _byObject[replacement.get()] = index;
}

void AssetsModel::importAssets(const AssetsModel& other) {
    for (const auto& [object, asset] : other._pairs) {
        // A pair is taken whole or not at all. The test of the value object matters too: recording
        // it a second time under another object would make `_byAsset` forget the first. Both
        // models then share the objects of the pair; nothing is copied.
        if (!_byObject.contains(object.get()) && !_byAsset.contains(asset.get()))
            record(object, asset);
    }
}

namespace {

// Writes `value` only for a node; the result tells whether it did.
bool mouseEnabledOf(const Asset& object, bool& value) {
    const auto* node = dynamic_cast<const Node*>(&object);
    if (node)
        value = node->mouseEnabled();
    return node != nullptr;
}

} // namespace

void AssetsModel::saveObjectProperty(const QString& name, const Ref<Asset>& object) {
    if (!object) {
        // The copy is needed because the nested call uses `GetAsset`, which can add pairs. Paired
        // objects are not null, so the recursion goes one level deep.
        for (const auto& pair : std::vector<Pair>(_pairs))
            saveObjectProperty(name, pair.first);
        return;
    }
    const Ref<AssetVO> asset = GetAsset(object);
    bool value = false;
    if (asset && name == "mouseEnabled" && asset->hasField(name) && mouseEnabledOf(*object, value))
        asset->setField(name, value);
}

void AssetsModel::setObjectPropertyValue(const QString& name, const Value& value, bool save, const Ref<Asset>& object) {
    if (!object) {
        for (const auto& pair : std::vector<Pair>(_pairs))
            setObjectPropertyValue(name, value, save, pair.first);
        return;
    }
    const auto node = as<Node>(object);
    if (!node || name != "mouseEnabled")
        return;
    // Saving must come before the change, as it stores the node's present state. A node that is
    // enabled and set to false with `save` leaves true in its value object, and
    // `restoreObjectPropertyValue` brings that back. A second saving call before the restore would
    // store false instead.
    if (save)
        saveObjectProperty(name, object);
    node->setMouseEnabled(value.toBool());
}

void AssetsModel::restoreObjectPropertyValue(const QString& name, const Ref<Asset>& object) {
    if (!object) {
        for (const auto& pair : std::vector<Pair>(_pairs))
            restoreObjectPropertyValue(name, pair.first);
        return;
    }
    // Looks the pair up without `GetAsset`, so restoring never pairs an object: one that is
    // unpaired has nothing saved and is left alone.
    const auto known = _byObject.find(object.get());
    const auto node = as<Node>(object);
    if (known == _byObject.end() || !node || name != "mouseEnabled")
        return;
    const Ref<AssetVO>& asset = _pairs[known->second].second;
    if (asset->hasField(name))
        node->setMouseEnabled(asset->field(name).toBool());
}

void AssetsModel::checkEffectMethodForDefaulttexture(EffectMethod& method) {
    // These resolve the document's own default textures to their engine objects, and only when a
    // placeholder is found. If the default is not paired, the slot becomes empty.
    const auto texture = [&] { return as<Texture>(GetObject(defaultTexture())); };
    const auto cube = [&] { return as<CubeTexture>(GetObject(defaultCubeTexture())); };
    if (auto* envMap = dynamic_cast<EnvMapMethod*>(&method)) {
        if (isPlaceholder(envMap->envMap.get()))
            envMap->envMap = cube();
        if (isPlaceholder(envMap->mask.get()))
            envMap->mask = texture();
    } else if (auto* lightMap = dynamic_cast<LightMapMethod*>(&method)) {
        if (isPlaceholder(lightMap->texture.get()))
            lightMap->texture = texture();
    } else if (auto* mask = dynamic_cast<AlphaMaskMethod*>(&method)) {
        if (isPlaceholder(mask->texture.get()))
            mask->texture = texture();
    } else if (auto* refraction = dynamic_cast<RefractionEnvMapMethod*>(&method)) {
        if (isPlaceholder(refraction->envMap.get()))
            refraction->envMap = cube();
    } else if (auto* fresnel = dynamic_cast<FresnelEnvMapMethod*>(&method)) {
        if (isPlaceholder(fresnel->envMap.get()))
            fresnel->envMap = cube();
    }
}

bool AssetsModel::checkIfMaterialIsDefault(TextureMaterial& material) {
    const auto standard = as<TextureMaterial>(GetObject(defaultMaterial()));
    const auto texture = as<Texture>(GetObject(defaultTexture()));
    // Placeholders are replaced before the comparison, since the maps are compared with those of
    // the default material and a placeholder would make a default material look different. The
    // replacement stays even when the result is false.
    for (Ref<Texture>* slot : {&material.normalMap, &material.specularMap, &material.ambientTexture}) {
        if (*slot && isPlaceholder(slot->get()))
            *slot = texture;
    }
    if (material.texture() && isPlaceholder(material.texture().get()))
        material.setTexture(texture);
    for (const Ref<EffectMethod>& effect : material.effectMethods)
        checkEffectMethodForDefaulttexture(*effect);
    if (!standard)
        return false;
    // A shading method that is not set counts as the basic one.
    const auto basic = [](const auto& method, const char* kind) { return !method || method->kind() == kind; };
    return basic(material.ambientMethod, "BasicAmbientMethod") && basic(material.diffuseMethod, "BasicDiffuseMethod") &&
           basic(material.specularMethod, "BasicSpecularMethod") && basic(material.normalMethod, "BasicNormalMethod") &&
           material.effectMethods.size() == standard->effectMethods.size() && material.alpha() == standard->alpha() &&
           material.alphaBlending() == standard->alphaBlending() &&
           material.alphaPremultiplied == standard->alphaPremultiplied &&
           material.alphaThreshold == standard->alphaThreshold && material.ambient() == standard->ambient() &&
           material.ambientColor() == standard->ambientColor() && material.blendMode == standard->blendMode &&
           material.bothSides() == standard->bothSides() && material.gloss() == standard->gloss() &&
           material.specular() == standard->specular() && material.specularColor() == standard->specularColor() &&
           material.normalMap == standard->normalMap && material.texture() == standard->texture() &&
           material.specularMap == standard->specularMap;
}

void AssetsModel::disposeAssets() {
    // The copy keeps every pair alive and the loop steady, whatever a disposal does to `_pairs`.
    // Defaults are passed over, both those the value object marks or names as such and the
    // engine's own, because they are shared beyond this document.
    for (const auto& [object, asset] : std::vector<Pair>(_pairs)) {
        if (asset->isDefault() || asset->name == "Default" || object == engine::defaultTexture() ||
            object == engine::defaultMaterial())
            continue;
        try {
            object->dispose();
        } catch (...) {
            // A failing disposal leaves that object as it is; the others still go.
        }
    }
    Clear();
}

// The indices in the maps mean nothing without `_pairs`, so all three are emptied together.
// `creationCriteria` stays set.
void AssetsModel::Clear() {
    LM_SmartFactoryModelBase::Clear();
    _pairs.clear();
    _byObject.clear();
    _byAsset.clear();
}

} // namespace lm::scene
