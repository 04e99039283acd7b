/*
 * Records timed commands, turns them into a storable form, reads such forms back and plays them. A
 * live recording goes from `startRecording` to `stopRecording` and then `parseMacros`; a stored
 * one goes through `deserialize` and `parseStep`, in blocks, to the same `parseMacros`. There each
 * stroke gets the render states of the picture up to it, one stroke per step, and `onParseEnd`
 * stores the form, sets the viewport reference and announces the end. `RecordManager` keeps one
 * current recording in a process-wide global, picks the render canvas that suits it and switches
 * the root's history. Calls to the root go through `recorderHooks`, which `bind` fills; a hook
 * that is not set is passed over.
 */
#include "drawcanvas/io/recording.h"

#include "dialogs/feedback/busy_indicator.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/draw/path_shape.h"
#include "drawcanvas/canvas/render_canvas.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/controllers/canvas_pointer.h"
#include "drawcanvas/mementos/events.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/designpatterns/unique_id.h"
#include "foundation/util/log.h"
#include "platform/codec/amf3.h"
#include "platform/codec/byte_stream.h"
#include "platform/codec/json.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/window/window.h"
#include "projects/pictures/picture_commands.h"
#include "services/lang/term.h"
#include "shell/stage/gpu_stage_handler.h"

#include <cmath>
#include <optional>
#include <unordered_set>

namespace lm::drawcanvas {
namespace {

// Commands read per step. Between steps control returns to the event loop for `StepDelay`, so a
// long recording does not hold up the window in one go.
constexpr std::size_t ParseBlock = 50;
constexpr Millis StepDelay = 10ms;
// Locking and unlocking the busy indicator must use this same key, or the lock would stay.
const QString BusyKey = "recorder";

// Shared by the whole process, which is why the static `IS_RECORDING` can answer without a
// manager.
Global<Ref<Recording>> currentRecording;
Global<RecordManager::RootHooks> recorderHooks;

// The lock holds the root for the length of the call, so a listener that lets go of it cannot free
// it midway.
void dispatchOn(const Weak<DrawCanvas>& root, const EventType<>& type) {
    if (const auto canvas = root.lock(); canvas && recorderHooks->dispatch)
        recorderHooks->dispatch(*canvas, type);
}

CanvasHistory* historyOf(DrawCanvas* root) {
    return root && recorderHooks->history ? recorderHooks->history(*root) : nullptr;
}

void setHistoryOf(DrawCanvas& root, CanvasHistory* history) {
    if (recorderHooks->setHistory)
        recorderHooks->setHistory(root, history);
}

void restoreOriginalHistoryOf(DrawCanvas& root) {
    if (recorderHooks->restoreOriginalHistory)
        recorderHooks->restoreOriginalHistory(root);
}

/// What the form's strokes take by reference to lists met before: a stroke's points or coordinates, or a bitmap
/// stroke's stamps.
std::size_t reusedItems(const ValueList& commands) {
    static const QString listNames[] = {"positions", "points", "commands"};
    // Compares addresses, not contents: equal lists stored separately do not count. Three strokes
    // that share one list of 100 points count 200, because the first use is free.
    std::unordered_set<const ValueList*> met;
    std::size_t reused = 0;
    for (const auto& entry : commands.items)
        for (const auto& name : listNames)
            if (const auto list = entry[name].asList(); list && !met.insert(list.get()).second)
                reused += list->items.size();
    return reused;
}

/// Why the reader refuses a form with these commands and stamps before it reads any; none when it takes them. The
/// writer asks the same, so that every form written here opens again.
std::optional<QString> refusalOf(const ValueList& commands, const ValueList& stamps) {
    if (commands.items.empty())
        return "a stored recording without commands";
    // `parseStep` reads the stamp at the index of each command, so too few stamps would read past
    // the end. Surplus stamps do no harm and are ignored.
    if (stamps.items.size() < commands.items.size())
        return "a stored recording with fewer time stamps than commands";
    if (commands.items.size() > Recording::maxCommands.get())
        return "a stored recording with too many commands";
    // Stands last because it walks through each command, whose number has been bounded by then.
    if (reusedItems(commands) > Recording::MaxReusedItems)
        return "a stored recording that uses its strokes again too often";
    return std::nullopt;
}

} // namespace

// Calls the base setter directly: the override in this class would also call `setOwner(this)`,
// which is left to `construct`, when the object is complete.
Recording::Recording() {
    auto player = make<TimedMacroTimelineStrategy3>();
    TimedMacro::setRunStrategy(player);
    _timelineController = std::move(player);
}

void Recording::construct() {
    TimedMacro::construct();
    _id = UNIQUE_ID::create("RECORD");
    // Taken once, when the recording is made. `RecordManager` therefore chooses the render canvas
    // before it makes a recording.
    _canvas = BaseRenderCanvas::instance();
    _timelineController->setOwner(this);
    _commandHistory = make<CanvasHistory>();
}

void RecordManager::bind(RootHooks hooks) {
    *recorderHooks = hooks;
}

// Seeking, position and the stopped state are asked of the timeline directly, so a strategy
// without one is refused with an exception and the present one stays.
void Recording::setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) {
    const auto player = as<TimedMacroTimelineStrategy2>(strategy);
    if (!player)
        throw Error("Recording.runStrategy must be an instance of TimedMacroTimelineStrategy2.");
    TimedMacro::setRunStrategy(player);
    _timelineController = player;
    player->isMainTimeline = true;
    player->setOwner(this);
}

void Recording::startRecording() {
    if (auto* pointer = ICanvasPointer::instance())
        pointer->startMouseTracking();
    dispatchOn(_drawCanvas, DrawCanvasEvent::ON_RECORDING_START);
    // The brush and pointer states are captured before the base class starts recording. They go
    // into the stored form, and `run` puts them back so that playback begins with the same look.
    if (auto* brush = BrushController::existing())
        _brushMemento = brush->settings();
    if (auto* pointer = ICanvasPointer::instance())
        _mouseMemento = as<MouseMemento>(pointer->getMemento());
    TimedMacro::startRecording();
}

void Recording::add(const Ref<ICommand>& command) {
    TimedMacro::add(command);
}

void Recording::stopRecording() {
    if (auto* pointer = ICanvasPointer::instance())
        pointer->stopMouseTracking();
    TimedMacro::stopRecording();
    // Keeps the recording alive until this method returns, even if a callback or listener lets go
    // of it meanwhile.
    const auto self = ref(this);
    // Without the shell's stage there is no picture to be had: the recording goes on without a thumbnail.
    if (!GpuStageHandler::IS_READY())
        return onStoppedRecording();
    // The thumbnail answers at the next frame; the recording goes on either way.
    make<CMDCreateThumbFromProject>(Callback<QByteArray>{this,
                                                         [this](const QByteArray& jpeg) {
                                                             _thumb = jpeg;
                                                             onStoppedRecording();
                                                         }},
                                    Callback<QString>{this,
                                                      [this](const QString& why) {
                                                          Log::warning("Recording", "no thumbnail: " + why);
                                                          onStoppedRecording();
                                                      }})
        ->execute();
}

// May be reached by the thumbnail's answer, a frame or more later, when the recording can already
// be disposed.
void Recording::onStoppedRecording() {
    if (isDisposed())
        return;
    BusyIndicator::lock(BusyKey);
    // No suffix, because a live recording has one analysis pass; a loaded one shows "1/2" while
    // reading and " 2/2" here.
    parseMacros({});
    // Running and pausing at once prepares the timeline with its stamps and end callback, yet
    // leaves playback waiting for the user.
    run();
    pauseExecution();
    // The analysis may still be under way at this point, as it works in delayed steps;
    // ON_RECORDING_PARSE_END tells when it is done.
    dispatchOn(_drawCanvas, DrawCanvasEvent::ON_RECORDING_STOP);
}

// Leaves the timeline paused in either case; the caller resumes it if it should play.
void Recording::initTimelineController() {
    _timelineController->isMainTimeline = true;
    _timelineController->maxTime = totalTime();
    _timelineController->canvasRoot = _historyHolder;
    // Only at position 0 are the stamps and the end callback handed over. At a later position the
    // timeline goes on with what it already has.
    if (position() == 0ms)
        _timelineController->start(timeStamps(), {this, [this] { onRunEnd(); }});
    pauseExecution();
}

// Starts or resumes playback. With no stamps it returns at once, and the callback is neither kept
// nor called.
void Recording::run(Callback<> callback) {
    if (timeStamps().empty())
        return;
    auto* brush = BrushController::existing();
    // Saved only when nothing is held yet: a run resumed midway would otherwise take the brush as
    // playback has left it for the user's own.
    if (!_beforePlayBrushMemento && brush)
        _beforePlayBrushMemento = brush->settings();
    // The recorded brush settings are put back at either end of the timeline. Midway they stay as
    // the commands played so far have set them.
    if ((position() == 0ms || position() == totalTime()) && brush && _brushMemento)
        brush->restoreFromMemento(_brushMemento);
    if (auto* pointer = ICanvasPointer::instance()) {
        if (_mouseMemento)
            pointer->restoreFromMemento(_mouseMemento);
        pointer->show();
    }
    // Set before the timeline starts, as reaching the end calls it.
    _endCallback = std::move(callback);
    initTimelineController();
    resumeExecution();
}

// The running flag falls first, so the callback already finds the recording not running. The
// user's brush settings return after the callback.
void Recording::onRunEnd() {
    setIsRunning(false);
    _endCallback();
    if (auto* brush = BrushController::existing(); brush && _beforePlayBrushMemento)
        brush->restoreFromMemento(_beforePlayBrushMemento);
}

Millis Recording::position() const {
    return _timelineController ? _timelineController->position() : 0ms;
}

// A recording without a timeline, as after disposal, counts as stopped and stands at position 0.
bool Recording::isStopped() const {
    return !_timelineController || _timelineController->isStopped();
}

// The seek leaves the timeline paused, so it has to be resumed here.
void Recording::playFromStart() {
    setPosition(0ms);
    resumeExecution();
}

// Seeks and leaves playback paused. The root is put on the recording's history first, so that the
// commands of the seek do not meet the user's own.
void Recording::setPosition(Millis position) {
    const auto canvas = _drawCanvas.lock();
    if (canvas && historyOf(canvas.get()) != _commandHistory.get())
        setHistoryOf(*canvas, _commandHistory.get());
    beforeSeek();
    // The picture on the canvas belongs to the old position and is wiped before the timeline
    // moves.
    if (auto* render = BaseRenderCanvas::instance())
        render->clear();
    initTimelineController();
    _timelineController->setPosition(position);
}

// Answers from one of three sources: the form that was loaded, the bytes kept by an earlier call,
// or a newly built form. Once one of the first two exists, later changes to the recording do not
// show in the result.
Value Recording::serialize() {
    if (!_serialized.isNull())
        return _serialized;
    if (!_serializedBytes.isEmpty())
        return codec::decodeAmf3(_serializedBytes);
    // Only a recording made here gets this far, so its bounds are the present stage size; a loaded
    // one keeps the bounds of its form.
    if (const auto* stage = _canvas ? _canvas->stage() : nullptr)
        _bounds = QRectF(0, 0, stage->stageWidth(), stage->stageHeight());
    else
        _bounds = QRectF(0, 0, display::nativeStage().stageWidth(), display::nativeStage().stageHeight());
    const auto [commands, stamps] = storedCommands(timeStamps());
    if (const auto refusal = refusalOf(*commands.asList(), *stamps.asList())) {
        // Only counts beyond the bounds can come of a recording made here: its stamps are its commands'.
        throw codec::SizeError("Recording: not written, as it would be read as " + *refusal + ".");
    }
    const Value form = Value::map({{"type", "Recording"},
                                   {"id", _id},
                                   {"version", Version},
                                   {"commands", commands},
                                   {"timeStamps", stamps},
                                   {"brushSettings", _brushMemento ? _brushMemento->toStoredObject() : Value(nullptr)},
                                   {"mouseMemento", _mouseMemento ? _mouseMemento->toObject() : Value(nullptr)},
                                   {"totalTime", double(totalTime().count())},
                                   {"bounds", rectValue(_bounds)}});
    // The form of a recording made here is kept as its stored bytes: as plain values it would take many times the
    // memory of the strokes themselves.
    _serializedBytes = codec::encodeAmf3(form);
    return form;
}

// Ends the analysis as well as the busy display. With `_isAnalysing` down, `onDispose` does not
// unlock the indicator a second time.
void Recording::refuse(const QString& why) {
    Log::warning("Recording", why);
    _wasRefused = true;
    _isAnalysing = false;
    BusyIndicator::unlockAndHide(BusyKey);
}

// Both checks come before the recording's data is touched, so a refused form leaves its id, times
// and mementos as they were. Accepted commands are then read in steps, and the call can return
// before they are done.
void Recording::deserialize(const Value& form) {
    _wasRefused = false;
    const auto commands = form["commands"].asList();
    const auto stamps = form["timeStamps"].asList();
    if (!commands || !stamps)
        return refuse("a stored recording without commands");
    if (const auto refusal = refusalOf(*commands, *stamps))
        return refuse(*refusal);
    const QString id = form["id"].toString();
    if (!id.isEmpty())
        _id = id;
    setTotalTime(millisFrom(form["totalTime"]));
    // `_serialized` is what `serialize()` gives back, so a loaded recording is stored again as it
    // came, including entries the reader leaves out. `_form` is what the delayed steps read from.
    _serialized = form;
    _form = form;
    _brushMemento = make<BrushSettings>();
    _brushMemento->restoreFromObject(form["brushSettings"]);
    _mouseMemento = make<MouseMemento>();
    _mouseMemento->x = finiteOr(form["mouseMemento"]["x"], 0);
    _mouseMemento->y = finiteOr(form["mouseMemento"]["y"], 0);
    if (const auto bounds = rectFrom(form["bounds"]))
        _bounds = *bounds;
    _readIndex = 0;
    // Rounds up, so that a last partial block counts: 120 commands give (120 + 49) / 50 = 3 steps.
    _totalCountParseSteps = (commands->items.size() + ParseBlock - 1) / ParseBlock;
    _actualParseStep = 0;
    _isAnalysing = true;
    BusyIndicator::show();
    BusyIndicator::lock(BusyKey);
    BusyIndicator::setTitle(term("ANALYZING_RECORD") + " 1/2");
    // The first block is read within this call; a form of up to 50 commands needs no delayed
    // reading step.
    parseStep();
}

// Reads one block and schedules the next. With 120 commands the blocks end at 50, 100 and 120,
// after which the second pass begins.
void Recording::parseStep() {
    if (isDisposed())
        return;
    ++_actualParseStep;
    BusyIndicator::setProgress(_totalCountParseSteps ? double(_actualParseStep) / _totalCountParseSteps : 1);
    const auto commands = _form["commands"].asList();
    const auto stamps = _form["timeStamps"].asList();
    const std::size_t end = std::min(commands->items.size(), _readIndex + ParseBlock);
    using Kind = RemoteManager::Kind;
    for (; _readIndex < end; ++_readIndex) {
        const Value& entry = commands->items[_readIndex];
        const QString type = entry["type"].toString();
        // Only what may stand in a recording is made; anything else is left out with its stamp.
        const auto command =
            as<ICommand>(RemoteManager::createRemoteInstance(type, {Kind::Command, Kind::StrokeMacro}));
        auto* remote = dynamic_cast<IRemoteObject*>(command.get());
        if (!command || !remote) {
            Log::warning("Recording", "a stored recording holds what it may not: " + type);
            continue;
        }
        remote->deserialize(entry);
        // Adds through `Macro` and not through the recording's own `add`, because the time stamp
        // comes from the form and is stored beside the command just below.
        Macro::add(command);
        const Value& stamp = stamps->items[_readIndex];
        timeStamps().push_back({millisFrom(stamp["startTime"]), millisFrom(stamp["offset"]), command});
    }
    if (_readIndex < commands->items.size()) {
        // The handle is kept so that `onDispose` can cancel a step still waiting.
        _step = after(StepDelay, &Recording::parseStep);
        return;
    }
    // The earlier check counted entries, but each of them may have been left out above.
    if (timeStamps().empty())
        return refuse("a stored recording without one command that may stand in it");
    parseMacros(" 2/2");
}

// Starts the analysis afresh, dropping the states of an earlier pass. Strokes and clears are
// collected in their order, since the steps that follow use no other command.
void Recording::parseMacros(const QString& suffix) {
    _suffix = suffix;
    _isAnalysing = true;
    BusyIndicator::setTitle(term("ANALYZING_RECORD") + suffix);
    BusyIndicator::show();
    _actualParseStep = 0;
    disposeAndClear(_shape);
    _shape = make<PathShape>();
    _renderStates = {};
    _lastRenderState.reset();
    _drawMacros.clear();
    for (const auto& command : commands())
        if (as<DrawVectorMacro>(command) || as<CMDClearCanvas>(command))
            _drawMacros.push_back(command);
    _totalCountParseSteps = _drawMacros.size();
    parseMacroStep();
}

// Handles one stroke or clear per step. With a delay of 10 ms between steps, 300 of them take
// about three seconds at least.
void Recording::parseMacroStep() {
    if (isDisposed())
        return;
    ++_actualParseStep;
    BusyIndicator::setProgress(_totalCountParseSteps ? double(_actualParseStep) / _totalCountParseSteps : 1);
    BusyIndicator::show();
    // Reached when the recording holds neither strokes nor clears; it is finished at once.
    if (_drawMacros.empty()) {
        _renderStates = {};
        _lastRenderState.reset();
        return onParseEnd();
    }
    const auto front = _drawMacros.front();
    _drawMacros.erase(_drawMacros.begin());
    if (const auto stroke = as<DrawVectorMacro>(front)) {
        addRenderState(*stroke);
    } else {
        // A clear empties the picture, so the next stroke's list starts from nothing and cannot
        // merge with a stroke from before it.
        _renderStates = {};
        _lastRenderState.reset();
    }
    if (_drawMacros.empty())
        return onParseEnd();
    _step = after(StepDelay, &Recording::parseMacroStep);
}

// Turns a stroke into a mesh, adds it to the running picture and gives the stroke the list that
// includes itself. `states` is this stroke's list and `_renderStates` the one the next stroke
// starts from, so both must get the same change.
void Recording::addRenderState(DrawVectorMacro& macro) {
    // Every stroke keeps the picture since the last clear; the lists share their states, so this costs only the
    // stroke itself.
    RenderStateList states = _renderStates;
    // A stroke without points adds nothing, but still gets the picture up to its place.
    if (macro.positions().empty()) {
        macro.setRenderStates(states);
        return;
    }
    const auto settings = macro.brushSettings() ? macro.brushSettings() : make<BrushSettings>();
    const bool erase = settings->blendMode == "erase";
    _shape->clear();
    _shape->setPath(macro.positions());
    _shape->setColor(erase ? 0xFFFFFF : settings->color);
    _shape->setRadius(std::isfinite(settings->size) ? settings->size : 10);
    _shape->updateVertices();
    RenderState state;
    // The counter is not reset by `parseMacros`, so a second analysis does not hand out the same
    // ids again. A state that is merged uses up a number too, which can leave gaps.
    state.id = std::uint32_t(_numRenderStates++);
    const double alpha = std::isfinite(settings->alpha) ? settings->alpha : 1;
    // Full alpha is kept as 0.999, so a stroke drawn with 1 does not have a state alpha of exactly
    // 1; 0.5 stays 0.5.
    state.alpha = alpha == 1 ? 0.999 : alpha;
    state.color = settings->color;
    state.blendMode = erase ? "erase" : "normal";
    state.add(_shape->getVertices(), _shape->getIndices());
    if (_lastRenderState) {
        // Merging is tried on a copy, so that a refused merge leaves the last state as it was. If
        // strokes A and B merge, B's list ends in the single state AB; if C then does not merge,
        // its list ends in AB, C.
        RenderState merged = *_lastRenderState;
        if (merged.merge(state)) {
            _renderStates.replaceBack(merged);
            states.replaceBack(merged);
            _lastRenderState = merged;
            macro.setRenderStates(states);
            return;
        }
    }
    _renderStates.push_back(state);
    states.push_back(state);
    _lastRenderState = state;
    macro.setRenderStates(states);
}

// Finishes the analysis of live and loaded recordings alike. The notification goes out last, when
// the busy lock is gone and the viewport reference is set.
void Recording::onParseEnd() {
    _isAnalysing = false;
    try {
        // Has to precede the viewport call below: for a recording made here, this is what fills
        // `_bounds`, and it does so even when the form is then refused for its size.
        serialize();
    } catch (const codec::SizeError& error) {
        // It plays as it was made; every later attempt to store it is refused the same way.
        Log::warning("Recording", error.message());
    }
    BusyIndicator::unlockAndHide(BusyKey);
    if (const auto canvas = _drawCanvas.lock();
        canvas && _bounds.width() > 0 && _bounds.height() > 0 && recorderHooks->setViewPortSizeReference)
        recorderHooks->setViewPortSizeReference(*canvas, _bounds.width(), _bounds.height());
    NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_RECORDING_PARSE_END);
}

void Recording::onDispose() {
    // Cancelled first, so that no waiting step finds the members that are cleared below.
    _step.cancel();
    // An analysis cut short still lets go of the busy indicator.
    if (_isAnalysing)
        BusyIndicator::unlockAndHide(BusyKey);
    _isAnalysing = false;
    disposeAndClear(_shape);
    disposeAndClear(_commandHistory);
    TimedMacro::onDispose();
    // Dropped after the base class has ended; from then on `position()` and `isStopped()` use
    // their answers for a missing timeline.
    _timelineController = nullptr;
    _serialized = {};
    _form = {};
    _brushMemento = nullptr;
    _mouseMemento = nullptr;
    _beforePlayBrushMemento = nullptr;
    _thumb = {};
    _drawMacros.clear();
    _renderStates = {};
    _lastRenderState.reset();
    _endCallback = nullptr;
}

bool RecordManager::IS_RECORDING() {
    return *currentRecording && (*currentRecording)->isRecording();
}

// A recording that has been disposed but still stands in the global counts as none. The manager's
// state queries go through this check.
bool RecordManager::hasRecord() const {
    return *currentRecording && !(*currentRecording)->isDisposed();
}

Recording* RecordManager::actualRecording() const {
    return hasRecord() ? (*currentRecording).get() : nullptr;
}

bool RecordManager::isRecording() const {
    return hasRecord() && (*currentRecording)->isRecording();
}

bool RecordManager::isPlaying() const {
    return hasRecord() && (*currentRecording)->isRunning();
}

Millis RecordManager::totalTime() const {
    return hasRecord() ? (*currentRecording)->totalTime() : 0ms;
}

Millis RecordManager::position() const {
    return hasRecord() ? (*currentRecording)->position() : 0ms;
}

void RecordManager::setPosition(Millis position) {
    if (hasRecord())
        (*currentRecording)->setPosition(position);
}

// A form without a version counts as 1 and gets the vector canvas, as does the empty form passed
// for a new recording; version 0 gets the bitmap canvas. A negative or non-numeric version leaves
// the canvas alone.
void RecordManager::chooseCanvas(const Value& form) {
    const Value version = form["version"];
    const double number = version.isNull() ? 1 : version.toNumber();
    auto* canvas = _canvas.get();
    const auto& hooks = *recorderHooks;
    if (!canvas || !(number >= 0) || !hooks.renderCanvas || !hooks.createCanvas)
        return;
    // The first form's strokes are stamped pictures; every later one is drawn as meshes.
    if (number == 0) {
        // A canvas of the right kind is kept, because making a new one clears the drawing.
        if (!dynamic_cast<RenderCanvas*>(hooks.renderCanvas(*canvas)))
            hooks.createCanvas(*canvas, true);
    } else if (!dynamic_cast<VectorRenderCanvas*>(hooks.renderCanvas(*canvas))) {
        hooks.createCanvas(*canvas, false);
    }
}

void RecordManager::startRecording() {
    chooseCanvas({});
    // The global is emptied before the disposal, so that code called during it does not find the
    // old recording as the current one.
    if (const auto old = std::exchange(*currentRecording, nullptr))
        old->dispose();
    const auto recording = make<Recording>();
    *currentRecording = recording;
    // The root must be known before the start, which announces ON_RECORDING_START on it.
    recording->setDrawCanvas(_canvas.get());
    recording->startRecording();
    if (auto* canvas = _canvas.get())
        setHistoryOf(*canvas, recording->commandHistory());
}

void RecordManager::stop() {
    if (!hasRecord())
        return;
    // A reference of its own keeps the recording alive if a listener unloads it while it stops.
    const auto recording = *currentRecording;
    if (recording->isRecording())
        recording->stopRecording();
    else if (recording->isRunning())
        recording->stopExecution();
}

void RecordManager::pause() {
    if (isPlaying())
        (*currentRecording)->pauseExecution();
}

void RecordManager::load(const Value& form) {
    if (const auto old = std::exchange(*currentRecording, nullptr)) {
        // A root left on the history of the recording that goes would have none: it gets its own back.
        if (auto* canvas = _canvas.get(); canvas && historyOf(canvas) == old->commandHistory())
            restoreOriginalHistoryOf(*canvas);
        // Disposed after the comparison above, which needs its command history.
        old->dispose();
    }
    chooseCanvas(form);
    const auto recording = make<Recording>();
    *currentRecording = recording;
    recording->setDrawCanvas(_canvas.get());
    // Can return with the analysis unfinished; ON_RECORDING_PARSE_END marks its end. After a
    // refused form the current recording is an empty one.
    recording->deserialize(form);
}

namespace {

const QString DevelopmentFile = "record.lpl";

} // namespace

void RecordManager::writeRecording() {
    if (!*currentRecording)
        return;
    const QString path = runtime::desktopPath(DevelopmentFile);
    Value form;
    try {
        // The form is made before the file is touched, so a recording refused for its size leaves
        // an earlier file as it was.
        form = (*currentRecording)->serialize();
        runtime::makeDirectory(runtime::folders().desktop);
        runtime::writeFile(path, codec::encodeAmf3(form));
    } catch (const Error& error) {
        Log::warning("RecordManager", "the recording was not written: " + error.message());
        return;
    }
    Log::info("RecordManager", codec::jsonText(form));
}

void RecordManager::loadRecording() {
    const QString path = runtime::desktopPath(DevelopmentFile);
    Value form;
    try {
        if (!runtime::exists(path))
            return;
        form = codec::decodeAmf3(runtime::readFile(path));
    } catch (const Error& error) {
        Log::warning("RecordManager", "the recording was not read: " + error.message());
        return;
    }
    // Up to here nothing has changed: a file that is absent, unreadable or not a map leaves the
    // history and the current recording in place.
    if (!form.isMap())
        return;
    if (auto* history = historyOf(_canvas.get()))
        history->clear(true);
    load(form);
}

// A call while the recording already runs changes neither playback nor its callback; it only shows
// the cursor.
void RecordManager::play(Callback<> callback) {
    if (hasRecord() && !(*currentRecording)->isRunning()) {
        _playCallback = std::move(callback);
        if (auto* canvas = _canvas.get())
            setHistoryOf(*canvas, (*currentRecording)->commandHistory());
        (*currentRecording)->run({this, &RecordManager::onPlayEnd});
    }
    runtime::mainWindow().setCursorVisible(true);
}

void RecordManager::onPlayEnd() {
    _playCallback();
}

// The own history is restored even when there was no recording; the root ignores that if it is
// current already.
void RecordManager::unload() {
    if (const auto old = std::exchange(*currentRecording, nullptr))
        old->dispose();
    if (auto* canvas = _canvas.get())
        restoreOriginalHistoryOf(*canvas);
}

// Does not restore the root's history as `unload` does: `DrawCanvas::onDispose` has ended both
// histories before it disposes the recorder.
void RecordManager::onDispose() {
    if (const auto old = std::exchange(*currentRecording, nullptr))
        old->dispose();
    _canvas = nullptr;
    _playCallback = nullptr;
    Object::onDispose();
}

} // namespace lm::drawcanvas
