/*
 * Keeps one scene in two forms, value objects in the document's lists and engine objects paired
 * with them by the assets model, and moves content between the two. A load runs in a separate
 * loader; when it succeeds, the loader's document and assets model replace the ones held here, and
 * the loaded objects can then be put into the view's scene. In the other direction, mirroring asks
 * the assets model for a value object for each child and then sorts the paired assets into lists
 * by type. Clearing stops a running load before it empties the assets model.
 */
#include "scene_format/scene_document.h"

#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/view.h"

#include <unordered_set>

namespace lm::scene {

using namespace engine;

namespace {

// Compares by address, not by id, so two value objects with equal ids count as two. The list must
// not be null. The set is a snapshot: whoever appends to the list afterwards has to insert into
// the set as well.
std::unordered_set<const AssetVO*> contentsOf(const Collection<AssetVO>& list) {
    std::unordered_set<const AssetVO*> contents;
    for (const Ref<AssetVO>& each : *list)
        contents.insert(each.get());
    return contents;
}

} // namespace

SceneDocument::SceneDocument(const View& view)
    : _scene(view.scene()), _sceneCamera(view.camera()), _container(make<Node>()) {}

void SceneDocument::loadAWD(const QByteArray& bytes, LoadCallbacks callbacks) {
    _callbacks = std::move(callbacks);
    _loader = make<AWDLoader>();
    _loader->on(AWDLoader::ASSET_COMPLETE, this, [this] {
        if (_callbacks.progress && _loader)
            _callbacks.progress(_loader->progress());
    });
    _loader->on(AWDLoader::MESH_COMPLETE, this, [this](const Ref<Mesh>& mesh) {
        if (_callbacks.mesh)
            _callbacks.mesh(mesh);
    });
    _loader->on(AWDLoader::LOAD_COMPLETE, this, &SceneDocument::onLoaded);
    _loader->on(AWDLoader::LOAD_FAILED, this, [this](const QString& reason) {
        // The member is emptied before the callback runs, so a callback that clears this document
        // finds no running loader. The local reference keeps the loader alive until the handler
        // returns.
        const Ref<AWDLoader> loader = std::exchange(_loader, nullptr);
        if (!loader)
            return;
        loader->offAll(this);
        loader->destroy();
        if (_callbacks.failed)
            _callbacks.failed(reason);
    });
    _loader->loadData(bytes);
}

void SceneDocument::onLoaded() {
    const Ref<AWDLoader> loader = std::exchange(_loader, nullptr);
    if (!loader)
        return;
    loader->offAll(this);
    _document = loader->document();
    _assets = loader->assets();
    // The loaded objects now belong to this document, so the library forgets them without
    // disposing them. The loader is not destroyed here as it is after a failure, since `destroy`
    // would empty the assets model just taken over.
    loader->clearLoadedAssets();
    if (_callbacks.loaded)
        _callbacks.loaded();
}

void SceneDocument::addDocumentToScene(const Ref<Node>& target) {
    const Ref<Node> root = target ? target : _container;
    // The loader lists only nodes without a parent, so nested objects come along with their
    // container. Entries that are null or have no engine object are passed over.
    for (const Ref<AssetVO>& asset : *_document->scene) {
        const Ref<Asset> object = asset ? _assets->GetObject(asset) : nullptr;
        if (!object)
            continue;
        if (const auto camera = as<Camera>(object)) {
            _cameras.push_back(camera);
            if (_scene)
                _scene->addChild(camera);
        } else if (as<Light>(object) || as<SkyBox>(object)) {
            if (_scene)
                _scene->addChild(as<Node>(object));
        } else if (as<ContainerVO>(asset)) {
            root->addChild(as<Node>(object));
        }
    }
}

void SceneDocument::loadSceneToDocument(const Ref<Node>& source, std::function<bool(const Node&)> criterion) {
    // The criterion applies only while the children are walked. It is taken off again before the
    // other assets are sorted and the camera is looked up, so it cannot hold those back.
    _assets->creationCriteria = std::move(criterion);
    const Ref<Node> from = source ? source : Ref<Node>(_scene);
    if (from) {
        std::unordered_set<const AssetVO*> listed = contentsOf(_document->scene);
        for (const Ref<Node>& child : from->children()) {
            const Ref<AssetVO> asset = _assets->GetAsset(child);
            // `insert` reports false for an asset that is already listed, so mirroring the same
            // scene twice does not list a child twice.
            if (asset && !as<LightVO>(asset) && listed.insert(asset.get()).second)
                _document->scene->push_back(asset);
        }
    }
    _assets->creationCriteria = nullptr;
    importAssetsToDocument();
    // A camera without a parent is no child of any node, so the walk above cannot have met it and
    // it is added here.
    if (_sceneCamera && !_sceneCamera->parent()) {
        if (const Ref<AssetVO> camera = _assets->GetAsset(_sceneCamera);
            camera && !holds(_document->scene, camera.get()))
            _document->scene->push_back(camera);
    }
}

void SceneDocument::importAssetsToDocument() {
    std::unordered_map<const void*, std::unordered_set<const AssetVO*>> listed;
    for (const auto& [object, asset] : std::vector<AssetsModel::Pair>(_assets->getAssets())) {
        Collection<AssetVO> list;
        if (as<AnimatorVO>(asset) || as<AnimationSetVO>(asset) || as<AnimationNodeVO>(asset))
            list = _document->animations;
        else if (as<TextureVO>(asset) || as<CubeTextureVO>(asset) || as<TextureProjectorVO>(asset))
            list = _document->textures;
        else if (as<MaterialBaseVO>(asset))
            list = _document->materials;
        else if (as<LightVO>(asset) || as<LightPickerVO>(asset))
            list = _document->lights;
        else if (as<GeometryVO>(asset))
            list = _document->geometry;
        if (!list)
            continue;
        // The set for a list is built when the first asset for that list turns up, then kept up to
        // date. With A listed and A, B and C paired, the set starts as {A}, A is refused, and the
        // list ends as A, B, C without being searched again.
        auto [held, added] = listed.try_emplace(list.get());
        if (added)
            held->second = contentsOf(list);
        if (held->second.insert(asset.get()).second)
            list->push_back(asset);
    }
}

void SceneDocument::appendSceneDocument(const SceneDocument& other) {
    _assets->importAssets(*other._assets);
    for (const char* name : {"animations", "textures", "materials", "lights", "geometry", "scene"}) {
        // The lists hold references, so afterwards both documents share the other's value objects,
        // which follow this document's own in their old order.
        const Collection<AssetVO> mine = _document->list(name), theirs = other._document->list(name);
        mine->insert(mine->end(), theirs->begin(), theirs->end());
    }
}

std::array<double, 6> SceneDocument::getSceneBounds() const {
    Box bounds;
    if (_scene) {
        for (const Ref<Node>& child : _scene->children()) {
            if (as<SkyBox>(child) || as<PointLight>(child))
                continue;
            bounds.add(child->sceneBounds());
        }
    }
    return {bounds.min.x, bounds.min.y, bounds.min.z, bounds.max.x, bounds.max.y, bounds.max.z};
}

std::vector<Ref<Mesh>> SceneDocument::getAnimatedMeshes() const {
    std::vector<Ref<Mesh>> meshes;
    // Searches the paired objects instead of the scene tree, so nested meshes are found too, but a
    // mesh that was never paired is not.
    for (const auto& [object, asset] : _assets->getAssets()) {
        if (const auto mesh = as<Mesh>(object); mesh && mesh->animator())
            meshes.push_back(mesh);
    }
    return meshes;
}

void SceneDocument::clear(bool dispose) {
    if (const Ref<AWDLoader> loader = std::exchange(_loader, nullptr)) {
        // Once the handlers are off, the stopped load calls none of the callbacks.
        loader->offAll(this);
        // The loader's `destroy` disposes whatever its namespace still holds. To keep the objects,
        // the namespace must therefore be emptied first.
        if (dispose)
            loader->disposeLoadedAssets();
        else
            loader->clearLoadedAssets();
        loader->destroy();
    }
    if (dispose)
        _assets->disposeAssets();
    else
        _assets->Clear();
}

void SceneDocument::destroy(bool dispose) {
    clear(dispose);
    // A second call finds no container and skips this part; `container()` returns null from then
    // on.
    if (_container) {
        _container->removeFromParent();
        _container->dispose();
        _container.reset();
    }
}

} // namespace lm::scene
