#pragma once

/// The 3D scene of one lesson: its document of value objects, the assets model that pairs them with engine objects,
/// a root container for the lesson's own objects and the cameras that a loaded lesson brings.

#include "scene_format/scene_loader.h"

namespace lm::engine {
class Camera;
class Scene;
class View;
} // namespace lm::engine

namespace lm::scene {

/// It owns its assets model, its document, its root container and a running loader. The objects that it loads are
/// its own until `clear`; those that it mirrors belong to the view's scene. The root container is never attached to
/// a scene by the document itself.
class SceneDocument : public Object {
public:
    explicit SceneDocument(const engine::View& view);

    const Ref<DocumentVO>& document() const { return _document; }
    const Ref<AssetsModel>& assets() const { return _assets; }
    const Ref<engine::Node>& container() const { return _container; }
    const std::vector<Ref<engine::Camera>>& cameras() const { return _cameras; }

    struct LoadCallbacks {
        std::function<void()> loaded;
        std::function<void(double)> progress;
        std::function<void(const Ref<engine::Mesh>&)> mesh;
        /// Called instead of `loaded` when the file cannot be read, with the reason.
        std::function<void(const QString&)> failed;
    };
    /// Parses the bytes between frames; every load ends in `loaded` or `failed`, never inside this call. Clear the
    /// document before another load.
    void loadAWD(const QByteArray& bytes, LoadCallbacks callbacks = {});
    /// Puts the loaded document's containers under the target (the root container by default) and its cameras,
    /// lights and sky boxes into the view's scene.
    void addDocumentToScene(const Ref<engine::Node>& target = nullptr);
    /// Mirrors the view's scene (or the source's children) into the document; lights go to `lights` alone.
    void loadSceneToDocument(const Ref<engine::Node>& source = nullptr,
                             std::function<bool(const engine::Node&)> criterion = nullptr);
    void updateAssets() { _assets->updateAssets(); }
    void appendSceneDocument(const SceneDocument& other);
    /// Minimum x, y, z, then maximum x, y, z of the view's scene, sky boxes and point lights aside.
    std::array<double, 6> getSceneBounds() const;
    std::vector<Ref<engine::Mesh>> getAnimatedMeshes() const;
    void clear(bool dispose = true);
    void destroy(bool dispose = true);

private:
    void importAssetsToDocument();
    void onLoaded();

    Ref<DocumentVO> _document = make<DocumentVO>();
    Ref<AssetsModel> _assets = make<AssetsModel>();
    Ref<engine::Scene> _scene;
    Ref<engine::Camera> _sceneCamera;
    Ref<AWDLoader> _loader;
    LoadCallbacks _callbacks;
    std::vector<Ref<engine::Camera>> _cameras;
    Ref<engine::Node> _container;
};

} // namespace lm::scene
