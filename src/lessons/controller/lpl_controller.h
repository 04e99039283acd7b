#pragma once

#include "animator/controller/scene_animation.h"
#include "lessons/catalogue/lpl_asset.h"

namespace lm {
class View3DLayer;
}
namespace lm::display {
class Container;
}
namespace lm::animator {
class LabelController;
}

namespace lm::lessons {

class IPlayerRecorderController;

/// Loads one lesson model at a time into a lesson module's 3D view: fetches its file when it has none, decodes it into
/// a scene animation, keeps decoded models for a quick return, and points the camera at the model or at the elements
/// the user asks for. Its events report each load: "lpl_load", "lpl_loading", then "lpl_loaded" or "lpl_load_error".
///
/// One load runs at a time. A model whose decoding fails is let go again, and the model shown before stays current.
/// The player bar, when there is one, drives playback through the callbacks that `attachPlayerUI` sets; playing
/// starts only there, so without a bar a model shows its first frame.
class LPLController : public EventDispatcher {
public:
    enum Status { STATUS_UNLOADED, STATUS_LOADING, STATUS_READY, STATUS_RECORDING, STATUS_PLAYING, STATUS_PAUSED };
    /// How many decoded models stay in memory; 0 keeps every one.
    static unsigned& MAX_CACHED_MODELS();
    /// How many model files the controllers have read since the program began: one for each decoding of a model that
    /// comes as a file. For tests; a recording arrives read already and adds none.
    static int FILES_READ();
    /// What the user hears of a lesson opened from a file (a recording) whose load failed with `message`: the same
    /// fault told by the file's name, as any file that cannot be opened is.
    static QString refusalOfFile(const QString& fileName, const QString& message);
    static constexpr double REMOTE_LPL_LOADING_PROGRESS_FACTOR = 0.4;
    /// In a model's cache: which of its scene's cameras the camera lock shows, counted back from the last when
    /// negative. Unset, it is the first, the camera that the lesson's author animated.
    static inline const QString CACHEKEY_LOCKED_CAMERA = "LOCKED_CAMERA";

    /// The container receives the label editor of every model.
    explicit LPLController(Ref<View3DLayer> layer, Ref<display::Container> uiContainer = nullptr);

    Status status() const { return _status; }
    const Ref<ILPLAsset>& currentModel() const { return _current; }
    Ref<animator::SceneAnimation> currentAni() const;
    /// Off for one load: the next decoding leaves the camera where it is.
    bool fitCamera = true;

    /// Sets the bar's callbacks to act on the model shown, and enters player mode. Null detaches nothing: a module
    /// without bars passes none.
    void attachPlayerUI(Ref<IPlayerRecorderController> playerBar);
    const Ref<IPlayerRecorderController>& playerBar() const { return _player; }

    /// False while another load runs.
    bool loadLPL(const Ref<ILPLAsset>& asset);
    bool isLoading() const { return _isLoading; }
    void unloadLPL();
    /// After an unload that no model followed: the model still shown plays on. False when none is shown or a load
    /// runs.
    bool resume();
    /// Lets a decoded model go with all it holds, shown or not; asked for again, it is fetched and decoded anew.
    void forgetLPL(const Ref<ILPLAsset>& asset);
    void resetLPLs();
    void resetCamera();
    /// The label dump of the animation shown; null when none is shown.
    Value dumpLabelsData() const;
    /// Into the animation shown; none clears its labels.
    void restoreLabelsData(const Value& dump);
    /// The labels of the animation shown enter or leave their edit mode.
    void onUILabels_enableEdit();
    void onUILabels_disableEdit();
    /// Shows, hides and opens for editing the labels of the model shown as the label buttons of the bar shown say.
    void applyLabelMode();
    /// Runs the playback step while playing; the render loop calls it once a frame.
    void frameTick();
    void destroy();

protected:
    /// Answers the slides' requests for the labels of the model shown.
    void construct() override;
    void onDispose() override;

private:
    void decode(const Ref<ILPLAsset>& asset);
    void onDecoded(const Ref<ILPLAsset>& asset, const QString& message);
    void fail(const QString& message);
    void release(const Ref<ILPLAsset>& asset);
    void fit(const Ref<animator::ElementBase>& element);
    void focus(const Ref<animator::ElementBase>& element);
    void updateLens();
    Ref<animator::LabelController> labels() const;
    void playbackStep();
    /// Hands the bar the total frames and the playhead.
    void updateCounter();
    void setCameraLock(bool locked);
    void goToFrame(int frame);
    void play();
    void pause();

    Ref<View3DLayer> _layer;
    Ref<display::Container> _uiContainer;
    Ref<IPlayerRecorderController> _player;
    // Two facts that usually agree and are kept apart on purpose: the flag is whether the frame tick steps the
    // playback, the status is what the controller tells its callers. A load sets the status alone, leaving a play
    // under way stepping, and destroying stops the stepping alone, so neither can stand for the other.
    bool _isPlaying = false;
    Status _status = STATUS_UNLOADED;
    Ref<ILPLAsset> _current;
    Ref<ILPLAsset> _fetching;
    double _progressBase = 0;
    bool _isLoading = false;
    std::vector<std::pair<Ref<ILPLAsset>, Ref<animator::SceneAnimation>>> _decoded;
    std::vector<Ref<ILPLAsset>> _order;
};

} // namespace lm::lessons
