#pragma once

/// Loads the bytes of one scene file into a document of its own, through the engine's asset loading.

#include "scene_format/assets_model.h"
#include "scene_format/parser/awd2_parser.h"

#include <unordered_set>

namespace lm::scene {

/// Made for one load: `loadData` once, then exactly one of `LOAD_COMPLETE` and `LOAD_FAILED`, never inside
/// `loadData` itself. It passes on every asset and mesh event of the engine as it comes. Each loader keeps its
/// objects in a namespace of its own, so that clearing one load leaves another alone.
class AWDLoader : public EventDispatcher {
public:
    static constexpr EventType<> LOAD_COMPLETE{"LOAD_COMPLETE"};
    /// With the reason: the parser's message where it has one.
    static constexpr EventType<QString> LOAD_FAILED{"LOAD_FAILED"};
    static constexpr EventType<Ref<engine::Asset>> ASSET_COMPLETE{"assetComplete"};
    static constexpr EventType<Ref<engine::Mesh>> MESH_COMPLETE{"meshComplete"};

    AWDLoader();

    const Ref<DocumentVO>& document() const { return _document; }
    const Ref<AssetsModel>& assets() const { return _assets; }
    /// The options that the file was written with; the defaults until the load completes.
    const Ref<GlobalOptionsVO>& globalOptions() const { return _globalOptions; }
    /// The share of the file read so far, from 0 to 1.
    double progress() const;

    void loadData(const QByteArray& bytes);
    /// Forgets the loaded objects in the engine's library without disposing them.
    void clearLoadedAssets();
    void disposeLoadedAssets();
    /// After a started load: stops it, disposes what it loaded that is still the loader's, and lets go of it all.
    void destroy();

private:
    void onAssetLoaded(const Ref<engine::Asset>& asset);
    void resourceCompleteHandler();
    void failed(const QString& reason);
    void parseGlobalSettings(const LM_AWD2Parser& parser);
    /// Appends the asset to one of the document's lists unless the list holds it (the same object) or, by id, an
    /// equal one already.
    void addToList(const Collection<AssetVO>& list, const Ref<AssetVO>& asset, bool byId);

    Ref<AssetsModel> _assets = make<AssetsModel>();
    Ref<DocumentVO> _document = make<DocumentVO>();
    Ref<GlobalOptionsVO> _globalOptions = make<GlobalOptionsVO>();
    std::vector<Ref<engine::Asset>> _delayedObjects;
    std::vector<Ref<engine::Asset>> _delayedAnimations;
    /// What each list of the document holds, so that a large scene is not searched once for every asset it has.
    struct Listed {
        std::unordered_set<QString> ids;
        std::unordered_set<const AssetVO*> assets;
    };
    std::unordered_map<const void*, Listed> _listed;
    /// The file, until its options are read from it.
    QByteArray _bytes;
    Ref<engine::LoaderToken> _loaderToken;
    Ref<engine::AssetLibrary> _library;
    QString _namespace;
    bool _started = false;
    bool _ended = false;
};

} // namespace lm::scene
