/*
 * Keeps the lesson models of a catalogue and looks after their textures. LPLModel lists the models
 * and finds them by id; LPLAssetBase holds one model's data, node and cache. LPLAssetHelper stores
 * a MaterialMaps for each material in that cache: the first hide takes the pictures, each hide
 * drops the textures, and a show makes new ones from the pictures. Disposing a model clears its
 * cache, and the pictures with it.
 */
#include "lessons/catalogue/lpl_asset.h"

#include "platform/engine/material.h"
#include "platform/runtime/file_jobs.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/paths.h"

namespace lm::lessons {
namespace {

/// The pictures behind one material's textures, so that the textures can be let go and made again.
class MaterialMaps : public Object {
public:
    // Must run while the textures are still in place, since a picture is taken from the texture
    // itself; an empty slot leaves its picture null.
    explicit MaterialMaps(const Ref<engine::Material>& material) : _material(material) {
        const auto textured = as<engine::TextureMaterial>(material);
        if (textured && textured->texture())
            _diffuse = textured->texture()->image();
        if (textured || as<engine::ColorMaterial>(material)) {
            if (material->normalMap)
                _normal = material->normalMap->image();
            if (material->specularMap)
                _specular = material->specularMap->image();
        }
        if (textured && material->ambientTexture)
            _ambient = material->ambientTexture->image();
    }

    /// Lets the GPU copies go; the pictures stay here.
    void disposeMaps() {
        const auto material = _material.lock();
        if (!material)
            return;
        const auto release = [](Ref<engine::Texture>& slot) {
            if (slot)
                std::exchange(slot, nullptr)->dispose();
        };
        if (const auto textured = as<engine::TextureMaterial>(material); textured && textured->texture()) {
            textured->texture()->dispose();
            textured->setTexture(nullptr);
        }
        release(material->normalMap);
        release(material->specularMap);
        release(material->ambientTexture);
    }

    void restore() {
        const auto material = _material.lock();
        if (!material)
            return;
        const auto renew = [](Ref<engine::Texture>& slot, const QImage& picture) {
            // A null picture means that nothing was captured for this slot, so whatever it holds
            // now stays.
            if (picture.isNull())
                return;
            if (slot)
                slot->dispose();
            slot = make<engine::Texture>(picture);
        };
        if (const auto textured = as<engine::TextureMaterial>(material); textured && !_diffuse.isNull()) {
            if (textured->texture())
                textured->texture()->dispose();
            textured->setTexture(make<engine::Texture>(_diffuse));
        }
        renew(material->normalMap, _normal);
        renew(material->specularMap, _specular);
        renew(material->ambientTexture, _ambient);
    }

private:
    // Weak, so that the pictures in a model's cache do not keep its material alive; once the
    // material is gone, disposeMaps() and restore() do nothing.
    Weak<engine::Material> _material;
    QImage _diffuse, _normal, _specular, _ambient;
};

std::vector<Ref<MaterialMaps>> mapsOf(const Ref<ILPLAsset>& asset) {
    std::vector<Ref<MaterialMaps>> maps;
    for (const auto& item : asset->cache().get(LPLAssetBase::LPL_CACHEKEY_MATERIAL_TEXTURES).items())
        if (const auto map = item.asObject<MaterialMaps>())
            maps.push_back(map);
    return maps;
}

} // namespace

LPLAssetBase::LPLAssetBase(int major, int minor) : _major(major), _minor(minor) {
    _node = make<TaxonomyNode>(_id);
}

// Call it before the model is linked or added to an LPLModel: the fresh node replaces one given by
// setTaxonomyNode(), and the lookup files the model under the id it had when added.
void LPLAssetBase::setId(const QString& id) {
    _id = id;
    _node = make<TaxonomyNode>(_id);
}

QString LPLAssetBase::version() const {
    return QString::number(_major) + '.' + QString::number(std::max(_minor, 0));
}

QString LPLAssetBase::name() const {
    return _node ? _node->name() : _id;
}

QString LPLAssetBase::description() const {
    // After disposal there is no node: a model without a version, of id "lm.sample", then reads
    // "lm.sample [-1.0]: lm.sample".
    return _node ? _node->description() : name() + " [" + version() + "]: " + _id;
}

void LPLAssetBase::onDispose() {
    _node = nullptr;
    _extras.clear();
    _cache.clear();
    ILPLAsset::onDispose();
}

void LPLAssetBase::attachExternalStructure(const Ref<ILPLAsset>& asset) {
    // The id comes from downloaded app data: it must stay a name in the desktop folder.
    const auto name = runtime::pathSegment(asset->id() + "_structure.xml");
    if (!name || asset->id().contains("..")) {
        problems().warn("LPLAssetBase.attachExternalStructure()", "The model id \"" + asset->id() + "\" is refused");
        return;
    }
    const QString path = runtime::desktopPath(*name);
    if (!runtime::exists(path))
        return;
    // The text arrives later, so a decoding that starts before then does not have it. The callback
    // holds the model weakly and drops the bytes if the model has gone.
    runtime::readInBackground(
        path,
        {asset,
         [weak = Weak<ILPLAsset>(asset)](const QByteArray& bytes) {
             if (const auto model = weak.lock())
                 model->extras().set("lplx", XmlText{runtime::decodeText(bytes)});
         }},
        {asset, [](const QString& error) { problems().warn("LPLAssetBase.attachExternalStructure()", error); }});
}

std::size_t LPLModel::addAsset(const Ref<ILPLAsset>& asset) {
    // Replaces another model of the same id in the lookup, while both stay in the list. Adding a
    // listed model again returns its old index and makes it the one found by its id.
    _assets.insert(asset->id(), asset);
    const auto found = std::ranges::find(_list, asset);
    if (found != _list.end())
        return static_cast<std::size_t>(found - _list.begin());
    _list.push_back(asset);
    return _list.size() - 1;
}

void LPLModel::destroy() {
    for (const auto& asset : _list) {
        asset->dispose();
        // The id can still be read here, as LPLAssetBase::onDispose() leaves it alone.
        _assets.remove(asset->id());
    }
    _list.clear();
}

void LPLAssetHelper::pushTextureCache(const Ref<ILPLAsset>& asset,
                                      const std::vector<Ref<engine::Material>>& materials) {
    auto& cache = asset->cache();
    if (!cache.contains(LPLAssetBase::LPL_CACHEKEY_MATERIAL_TEXTURES)) {
        // All materials are captured before the first is released below, so one that is listed
        // twice still yields its pictures both times. Later hides skip this step and ignore the
        // materials they are given.
        std::vector<Value> maps;
        for (const auto& material : materials)
            maps.emplace_back(make<MaterialMaps>(material));
        cache.set(LPLAssetBase::LPL_CACHEKEY_MATERIAL_TEXTURES, Value::list(std::move(maps)));
    }
    // At every hide, not only the first: a model shown again has its textures on the GPU once more.
    for (const auto& map : mapsOf(asset))
        map->disposeMaps();
}

void LPLAssetHelper::popTextureCache(const Ref<ILPLAsset>& asset) {
    for (const auto& map : mapsOf(asset))
        map->restore();
}

// Call it only while the textures are in place: after a hide, the pictures dropped here are what
// popTextureCache() would restore from. The next hide captures anew.
void LPLAssetHelper::disposeTextureCache(const Ref<ILPLAsset>& asset) {
    asset->cache().remove(LPLAssetBase::LPL_CACHEKEY_MATERIAL_TEXTURES);
}

} // namespace lm::lessons
