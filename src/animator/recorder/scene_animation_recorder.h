#pragma once

#include "animator/recorder/recorder_bar.h"
#include "shell/panels.h"

namespace lm {
class ApplicationModule;
class SerializeableSprite;
namespace engine {
class Node;
class View;
} // namespace engine
} // namespace lm

namespace lm::animator {

class LPLData;
class SceneAnimation;
class SceneAnimationController;

/// Records a module's live 3D scene as a lesson animation, plays it back and saves it as a recording file.
///
/// The module makes one when the user asks to record and adds it to the stage; only then does it wrap the module's
/// scene in a scene animation, put up its bar and raise READY. The module calls `tick()` once per rendered frame,
/// before it renders, and destroys the recorder on CLOSED. The module's objects stay in its scene throughout.
///
/// A recording holds at most `maxRecordingFrames()` frames: the tick that reaches the limit ends the recording as stop
/// would, keeping its frames and the playhead on the last one. A save that fails, whatever the reason, is alerted and
/// leaves the recording unsaved; a close waits only for the save that the close prompt started, so an abandoned or
/// failed one leaves the recorder open for good.
class SceneAnimationRecorder : public ISceneRecorder {
public:
    enum Status : unsigned {
        STATUS_LOADING = 0,
        STATUS_READY = 1,
        STATUS_RECORDING = 2,
        STATUS_PLAYING = 3,
        STATUS_PAUSED = 4,
        STATUS_RECORDPAUSED = 5,
        /// Never entered: label editing leaves the status as it is.
        STATUS_EDITLABEL = 6,
    };

    static constexpr EventType<> RECORDPAUSED = RECORD_PAUSED;
    static constexpr EventType<> RECORDRESUMED = RECORD_RESUMED;
    static constexpr EventType<> PLAYING{"PLAYING"};
    static constexpr EventType<> EDITLABEL{"EDITLABEL"};
    static constexpr EventType<> SHOW{"SHOW"};
    static constexpr EventType<> HIDE{"HIDE"};

    /// The text of the prompt before a recording replaces unsaved frames.
    static inline const QString OVERWRITE_QUESTION = "Regravar a animação?";
    static inline const QString NAME_SUFFIX = "_001";

    /// Without `makeBar` it records with no bar.
    SceneAnimationRecorder(Ref<engine::View> view, Ref<SerializeableSprite> overlay = nullptr,
                           Weak<ApplicationModule> module = {}, RecorderBarFactory makeBar = {});

    unsigned status() const { return _status; }
    bool hasRecording() const override;
    /// Usable once the recorder is on the stage.
    unsigned maxRecordingFrames() const;
    void setMaxRecordingFrames(unsigned frames);
    /// Which of the scene's objects are recorded; none means those not marked otherwise.
    void setAnimableCriteria(std::function<bool(const engine::Node&)> criteria);

    const Ref<SceneAnimation>& animation() const { return _animation; }
    const Ref<IRecorderBar>& uiController() const { return _bar; }

    void initialize();
    void initUI();
    void show() { dispatch(SHOW); }
    void hide() { dispatch(HIDE); }

    void record();
    void pauseRecord() override;
    void resumeRecord();
    void play();
    void pause();
    void stop(bool resetCounter = true, bool dispatchStopEvent = true);
    void startLabelEdit();
    void stopLabelEdit();

    void save() override { save(nullptr); }
    /// Fills the given payload, or a new one.
    void save(std::shared_ptr<LPLData> payload);
    void onCloseRequest() override;
    void tick() override;
    void setCallbackOpened(Callback<> callback) override;
    void destroy();

    /// Locked, the view shows the scene's first camera, when it has one; unlocked, the user's camera comes back as it
    /// was when the recorder set up. Either way the bar tells the camera controllers.
    void cameraLock(bool locked);
    void updateFrame(int frame);

protected:
    void onDispose() override;

private:
    void startRecording();
    void updateCounter();
    void onControllerStatus();
    void onLabelCameraLock(bool locked);
    void saveAs(std::shared_ptr<LPLData> payload, bool closesAfter);
    /// Writes the take, and has it compressed.
    void pack(const std::shared_ptr<LPLData>& payload, int attempt);
    /// Saves the packed take through the shell, asking where.
    void hand(const QByteArray& data, const std::shared_ptr<LPLData>& payload, int attempt);
    void onSaved(int attempt);
    /// Tells the user `message`, or else that the take could not be saved.
    void failSave(const QString& reason, const QString& message = {});
    void closeRecorder();

    Ref<engine::View> _view;
    Ref<SerializeableSprite> _overlay;
    Weak<ApplicationModule> _module;
    Ref<SceneAnimation> _animation;
    Ref<SceneAnimationController> _controller;
    RecorderBarFactory _makeBar;
    Ref<IRecorderBar> _bar;
    std::function<bool(const engine::Node&)> _animableCriteria;
    unsigned _status = STATUS_LOADING;
    bool _changed = false;
    bool _isStopping = false;
    /// Numbers each save; the close waits for the one with this number, 0 for none.
    int _saveAttempt = 0;
    int _closingAttempt = 0;
    /// The save that has not yet ended, or 0.
    int _savingAttempt = 0;
    /// While the take is compressed, before the shell is asked where to save it.
    bool _isPacking = false;
};

} // namespace lm::animator
