#pragma once

#include "drawcanvas/mementos/mementos.h"
#include "drawing/shapes/shape_mementos.h"
#include "foundation/designpatterns/command_history.h"
#include "foundation/util/color.h"
#include "shell/panels.h"

namespace lm {
class CountDownTimer;
}
namespace lm::drawcanvas {
class DrawCanvas;
class RecordManager;
} // namespace lm::drawcanvas
namespace lm::display {
class TouchEvent;
class Quad;
} // namespace lm::display

namespace lm::drawing {

class CanvasAnimationPlaybackToolbar;
class ScreenBlocker;
class DrawingsToolbar;
class Toolbar;

/// The overlay's saved state: the vector canvas's strokes and one memento per shape, in display order. Stored under
/// the class alias "CanvasPanelMemento".
class CanvasPanelMemento final : public IMemento {
public:
    Ref<drawcanvas::CanvasMemento> renderCanvasMemento;
    std::vector<Ref<ShapeMemento>> shapes;
    const PropertyTable& properties() const override;
};

/// What the owner of a recording overlay is told. None of them bubbles.
struct CanvasPanelEvent {
    /// The owner calls the callback once it is ready; the start countdown follows.
    static constexpr EventType<Callback<>> PREPARE_FOR_RECORDING{"canvas_prepare_for_recording"};
    static constexpr EventType<> START_RECORDING{"canvas_start_recording"};
    static constexpr EventType<> STOP_RECORDING{"canvas_stop_record"};
    static constexpr EventType<> PLAY_RECORD{"canvas_play_record"};
    static constexpr EventType<> RESUME_PLAYBACK{"canvas_resume_playback"};
    static constexpr EventType<> PAUSE_PLAYBACK{"canvas_pause_playback"};
    static constexpr EventType<std::uint32_t> SEEK{"canvas_seek"};
    static constexpr EventType<> DISCARD_RECORD{"canvas_discard_record"};
    struct SaveCallbacks {
        Callback<> onSaveSuccess;
        Callback<> onSaveError;
    };
    /// The owner saves the recording and calls one of the two callbacks.
    static constexpr EventType<SaveCallbacks> EXPORT_ANIMATION{"canvas_export_animation"};
    static constexpr EventType<> STOP_PLAYBACK{"canvas_stop_playback"};
};

/// The drawing overlay over the running module: a 2048-pixel canvas for strokes and editable shapes, the drawing
/// toolbar on one edge and the playback toolbar. Layout 0 is the shell's: seven tools on the left, the module showing
/// through. Layouts 1 to 3 also record, play back and hand recordings to their owner, and layout 2 controls a peer.
///
/// It starts working when it reaches the stage; colour, size and tool persist in the settings store, and it always
/// opens with the pen. `instance` is the one built last, until it is disposed. `closeAnimated` ends in disposal, which
/// also lets go of every busy lock and of the menu bar that a recording took.
class CanvasPanel final : public ICanvasPanel, public IOriginator {
public:
    static inline const QString SettingsKey = QStringLiteral("_toolbar-memento");
    static CanvasPanel* instance();
    static constexpr std::uint32_t TotalRecordTime = 120000;

    explicit CanvasPanel(unsigned toolbarLayout = 1, bool isPlayerMode = false);

    // The shell's.
    void closeAnimated() override;
    bool canvasIsEmpty() const override;
    QImage getBitmapData(bool renderVisibleArea, const std::optional<QRectF>& rectangle) override;

    void undo();
    void redo();
    void clearCanvas();
    void hide();
    void show();
    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    void restoreFromMemento(const Ref<IMemento>& memento) override;
    bool isKeyHandlerEnabled() const;
    void setIsKeyHandlerEnabled(bool enabled);
    bool isDirty() const { return _isDirty; }
    void setIsDirty(bool dirty) { _isDirty = dirty; }
    QString id() const override { return _id; }
    void setId(const QString& id) override { _id = id; }

    // Recording, playback and remote control.
    void startRecording();
    void stopRecording();
    void stopAndSaveRecording();
    void saveRecording();
    void play();
    void pause();
    void reset();
    bool playbackState() const { return _playbackState; }
    void setPlaybackState(bool playback);
    CanvasAnimationPlaybackToolbar& playbackToolbar() const { return *_playbackToolbar; }
    drawcanvas::RecordManager* canvasRecorder() const;
    QByteArray recordingPreviewThumb() const;
    bool isRecording() const { return _isRecording; }
    bool isArmed() const { return _isArmed; }
    bool hasUnsavedRecord() const;
    bool isRemoteControlled() const { return _isRemoteControlled; }
    bool isConnectedToPeer() const { return _isConnectedToPeer; }
    void sendCanvasMessage(const Value& message);
    void onRemoteMessage(const Value& message);

    unsigned toolbarLayout() const { return _layout; }
    bool isPlayerMode() const { return _isPlayerMode; }
    drawcanvas::DrawCanvas& canvas() const { return *_canvas; }
    DrawingsToolbar& drawingToolbar() const { return *_toolbar; }
    Toolbar* activeToolbar() const;
    /// The area of the stage that the drawing may use, below the menu bar and beside or above the toolbar.
    QRectF visibleBounds() const { return _visibleBounds; }
    /// The shapes on the canvas, bottom to top.
    std::vector<Ref<class ShapeObject>> shapes() const;
    CountDownTimer* remainingTimeDisplay() const { return _remainingDisplay.get(); }
    int openOverlays() const { return _openOverlays; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void onAddedToStage();
    void openPanel();
    void restoreToolbarSettings();
    void saveToolbarSettings();
    void saveToolbarSettingsLater();
    void fitCanvas();
    void onCanvasTouch(display::TouchEvent& event);
    void onHistory(const HistoryEventData& data);
    void followBrush();
    void fadeShapes(double alpha);
    void destroyShapes();
    void onOverlayOpened();
    void onOverlayClosed();
    void registerNotifications();

    void onReady();
    void beginRecording();
    void checkRecording();
    void cancelArming();
    void onRecordingStopped();
    void onRecordingParsed();
    void onPlaybackStart();
    void onPlaybackPause();
    void onPlaybackStop();
    void updatePlayback();
    void onSliderBegin();
    void onSliderChange();
    void onSliderEnd();
    void discard();
    void onSaved();
    void onSaveError();
    void onCanceledSave();
    void onConnected();
    void onDisconnected();
    void onConnectionLost();
    void addScreenBlocker();
    void removeScreenBlocker();
    void setMenuEnabled(bool enabled);
    void lockCanvas(bool locked);

    // The busy locks of a recording's end and of its analysis, which disposal gives back.
    static inline const QString RecordEndLock = QStringLiteral("record_end");
    static inline const QString AnalysisLock = QStringLiteral("recorder");

    unsigned _layout;
    bool _isPlayerMode;
    Ref<drawcanvas::DrawCanvas> _canvas;
    Ref<DrawingsToolbar> _toolbar;
    Ref<CanvasAnimationPlaybackToolbar> _playbackToolbar;
    Weak<Toolbar> _activeToolbar;
    int _openOverlays = 0;
    bool _isDirty = false;
    QString _id;
    bool _isOpened = false;
    QRectF _visibleBounds;

    bool _playbackState = false;
    Ref<class DrawingsToolbarMemento> _toolbarAtRecordStart;
    bool _isSeeking = false;
    bool _wasPlaying = false;
    bool _isConnectedToPeer = false;
    bool _isRemoteControlled = false;
    Ref<ScreenBlocker> _screenBlocker;
    Millis _recordingStart{};
    Ref<CountDownTimer> _startCountDown;
    Ref<CountDownTimer> _remainingDisplay;
    bool _isRecording = false;
    bool _isArmed = false;
    bool _saveAfterStop = false;
    bool _menuDisabledByUs = false;
    bool _listensToCanceledModal = false;
};

/// Registers the class aliases of the overlay's and the toolbar's saved states and of the shapes'.
void registerDrawingAliases();

} // namespace lm::drawing
