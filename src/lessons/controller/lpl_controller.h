#pragma once

#include "animator/controller/scene_animation.h"
#include "lessons/catalogue/lpl_asset.h"

namespace lm {
class View3DLayer;
}

namespace lm::lessons {

/// Loads one lesson model at a time into a lesson module's 3D view: fetches its file when it has none, decodes it into
/// a scene animation, keeps decoded models for a quick return, and points the camera at the model or at the elements
/// the user asks for. Its events report each load: "lpl_load", "lpl_loading", then "lpl_loaded" or "lpl_load_error".
///
/// One load runs at a time. A model whose decoding fails is let go again, and the model shown before stays current.
class LPLController : public EventDispatcher {
public:
    enum Status { STATUS_UNLOADED, STATUS_LOADING, STATUS_READY, STATUS_RECORDING, STATUS_PLAYING, STATUS_PAUSED };
    /// How many decoded models stay in memory; 0 keeps every one.
    static unsigned& MAX_CACHED_MODELS();
    static constexpr double REMOTE_LPL_LOADING_PROGRESS_FACTOR = 0.4;

    explicit LPLController(Ref<View3DLayer> layer);

    Status status() const { return _status; }
    const Ref<ILPLAsset>& currentModel() const { return _current; }
    Ref<animator::SceneAnimation> currentAni() const;
    /// Off for one load: the next decoding leaves the camera where it is.
    bool fitCamera = true;

    /// False while another load runs.
    bool loadLPL(const Ref<ILPLAsset>& asset);
    void unloadLPL();
    void resetLPLs();
    void resetCamera();
    void destroy();

protected:
    void onDispose() override;

private:
    void decode(const Ref<ILPLAsset>& asset);
    void onDecoded(const Ref<ILPLAsset>& asset, const QString& message);
    void fail(const QString& message);
    void release(const Ref<ILPLAsset>& asset);
    void fit(const Ref<animator::ElementBase>& element);
    void focus(const Ref<animator::ElementBase>& element);
    void updateLens();

    Ref<View3DLayer> _layer;
    Status _status = STATUS_UNLOADED;
    Ref<ILPLAsset> _current;
    Ref<ILPLAsset> _fetching;
    double _progressBase = 0;
    bool _isLoading = false;
    std::vector<std::pair<Ref<ILPLAsset>, Ref<animator::SceneAnimation>>> _decoded;
    std::vector<Ref<ILPLAsset>> _order;
};

} // namespace lm::lessons
