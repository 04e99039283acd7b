#pragma once

#include "drawcanvas/actions/macro/vector_player_base.h"
#include "drawcanvas/canvas/draw/render_state.h"
#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/remote/remote_object.h"
#include "platform/core/event.h"
#include "platform/core/global.h"

namespace lm::drawcanvas {

class BaseRenderCanvas;
class CanvasHistory;
class DrawCanvas;
class PathShape;

/// What was drawn on the canvas, as a timed list of the commands that passed the entry point, played back, paused and
/// sought like a video. After a stop, or when read, it analyses itself in steps under the busy indicator: for every
/// stroke it keeps the whole picture right after it, so that a seek draws any point in one call.
///
/// It owns its main-timeline player and its own history without a level limit; the record manager makes that history
/// the canvas's while it records and plays.
class Recording final : public TimedMacro, public IRemoteObject, public ITimelineRecording {
public:
    static constexpr int Version = 1;
    /// The most commands and stamps that a stored form may hold, read or written; a test may lower it.
    static inline Global<std::size_t> maxCommands{[] { return std::size_t(200'000); }};
    /// The most points, stamps and coordinates that a form's strokes may take by reference to a stroke met before,
    /// over all such uses. Each use is built, shaped and analysed as a stroke of its own, so it costs what it expands
    /// to; our recordings store every stroke once and take none.
    static constexpr std::size_t MaxReusedItems = 1'000'000;

    Recording();

    QString remoteId() const override { return _id; }
    void setDrawCanvas(DrawCanvas* canvas);

    void startRecording();
    void stopRecording();
    void add(const Ref<ICommand>& command) override;
    /// Plays from where it stands; a recording without commands does nothing and never calls back.
    void run(Callback<> callback = {}) override;
    Millis position() const;
    /// Seeks: the canvas shows the picture at that time, and the recording is left paused there.
    void setPosition(Millis position);
    bool isStopped() const;

    /// Called at the start of every seek, before the canvas is drawn again: the drawing overlay takes away its shapes
    /// here, and the replay up to the target brings back those made earlier.
    Callback<> beforeSeek;

    /// Throws `codec::SizeError` for a recording beyond the limits that its reader keeps (`maxCommands`,
    /// `MaxReusedItems`), or one without commands: such a form would not open again.
    Value serialize() override;
    /// Reads a stored form in steps. A form with too few stamps, without commands, or over the limits (`maxCommands`,
    /// `MaxReusedItems`) is refused, and so is every command of a kind that does not belong in a recording, together
    /// with its stamp.
    void deserialize(const Value& form) override;
    /// Whether the last `deserialize` refused its form.
    bool wasRefused() const { return _wasRefused; }
    bool isAnalysing() const { return _isAnalysing; }

    const QByteArray& thumb() const { return _thumb; }
    CanvasHistory* commandHistory() const override { return _commandHistory.get(); }
    void playFromStart() override;
    TimedMacroTimelineStrategy2* timelineController() const { return _timelineController.get(); }
    const QRectF& bounds() const { return _bounds; }
    const Ref<BrushSettings>& brushMemento() const { return _brushMemento; }
    void setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) override;

protected:
    void construct() override;
    void onDispose() override;
    void onRunEnd() override;

private:
    void onStoppedRecording();
    void initTimelineController();
    void parseStep();
    void parseMacros(const QString& suffix);
    void parseMacroStep();
    void addRenderState(class DrawVectorMacro& macro);
    void onParseEnd();
    void refuse(const QString& why);

    Weak<DrawCanvas> _drawCanvas;
    /// The same root, as its players reach it.
    Weak<ICanvasHistoryHolder> _historyHolder;
    Value _serialized;
    QByteArray _serializedBytes;
    Value _form;
    std::size_t _readIndex = 0;
    std::size_t _totalCountParseSteps = 0;
    std::size_t _actualParseStep = 0;
    QRectF _bounds;
    QByteArray _thumb;
    std::vector<Ref<ICommand>> _drawMacros;
    RenderStateList _renderStates;
    std::optional<RenderState> _lastRenderState;
    Ref<PathShape> _shape;
    int _numRenderStates = 0;
    QString _id;
    Ref<BrushSettings> _brushMemento;
    Ref<MouseMemento> _mouseMemento;
    Ref<BrushSettings> _beforePlayBrushMemento;
    Ref<CanvasHistory> _commandHistory;
    Ref<TimedMacroTimelineStrategy2> _timelineController;
    Weak<BaseRenderCanvas> _canvas;
    Callback<> _endCallback;
    QString _suffix;
    bool _isAnalysing = false;
    bool _wasRefused = false;
    Timer _step;
};

/// The canvas root's recorder: one current recording for the whole process.
class RecordManager final : public Object {
public:
    static constexpr int VERSION = Recording::Version;

    /// What the recorder and its recordings ask of the root, which stands above them.
    struct RootHooks {
        void (*dispatch)(DrawCanvas& root, const EventType<>& type) = nullptr;
        CanvasHistory* (*history)(DrawCanvas& root) = nullptr;
        void (*setHistory)(DrawCanvas& root, CanvasHistory* history) = nullptr;
        void (*restoreOriginalHistory)(DrawCanvas& root) = nullptr;
        void (*setViewPortSizeReference)(DrawCanvas& root, double width, double height) = nullptr;
        BaseRenderCanvas* (*renderCanvas)(DrawCanvas& root) = nullptr;
        void (*createCanvas)(DrawCanvas& root, bool useBitmapRenderCanvas) = nullptr;
    };

    /// Binds the recorder to its root and fills `RootHooks`; defined beside the root, as is `setDrawCanvas`.
    explicit RecordManager(DrawCanvas& canvas);
    /// What the constructor does with the root's hooks.
    static void bind(RootHooks hooks);

    static bool IS_RECORDING();

    void startRecording();
    void stop();
    void pause();
    /// Reads a stored recording; the form's version chooses the render canvas.
    void load(const Value& form);
    void play(Callback<> callback = {});
    void unload();

    /// A development aid: the current recording's plain form into "record.lpl" on the desktop, and as JSON into the
    /// log. Nothing without a current recording.
    static void writeRecording();
    /// A development aid: reads "record.lpl" from the desktop into a new current recording bound to this recorder's
    /// canvas root, after emptying the root's current history. A missing or unreadable file changes nothing.
    void loadRecording();

    bool hasRecord() const;
    Recording* actualRecording() const;
    bool isRecording() const;
    bool isPlaying() const;
    Millis totalTime() const;
    Millis position() const;
    void setPosition(Millis position);

protected:
    void onDispose() override;

private:
    void chooseCanvas(const Value& form);
    void onPlayEnd();

    Weak<DrawCanvas> _canvas;
    Callback<> _playCallback;
};

} // namespace lm::drawcanvas
