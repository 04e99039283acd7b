/*
 * Carries a stroke from recording through storage to playback, for both kinds of segment. While
 * recording, each line drawn widens the running limits, becomes a stamped segment and is executed
 * at once; the limits later give the covered bounds. Storing writes commands and stamps as two
 * parallel lists, and reading pairs them again by index. For playback the stamps go to the player
 * through bindPlayer(), which needs usePlayer() or setRunStrategy() to have come first. Undo
 * relies on the canvas picture that takeBackup() took.
 */
#include "drawcanvas/actions/macro/stroke_macro.h"

#include "drawcanvas/actions/macro/bitmap_stroke_player.h"
#include "drawcanvas/actions/macro/vector_player_base.h"
#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/unique_id.h"
#include "platform/core/errors.h"

#include <cmath>

namespace lm::drawcanvas {
namespace {

// Upper limit on the stored entries that readStoredForm() looks at, whatever the length of the
// list it is given.
constexpr std::size_t MaxSegments = 100'000;

template <class Segment>
QString segmentType();
template <>
QString segmentType<CMDDraw>() {
    return "CMDDraw";
}
template <>
QString segmentType<CMDDrawVector>() {
    return "CMDDrawVector";
}

} // namespace

template <class Segment>
void StrokeMacro<Segment>::construct() {
    TimedMacro::construct();
    setId(UNIQUE_ID::create(_kind));
}

// The old entry is removed while remoteId() still returns the old id. Whatever else is registered
// under the new id is then removed too, so this stroke takes its place.
template <class Segment>
void StrokeMacro<Segment>::setId(const QString& id) {
    if (!_id.isEmpty())
        RemoteManager::removeRemoteObject(*this);
    RemoteManager::removeRemoteObjectById(id);
    _id = id;
    RemoteManager::addRemoteObject(ref(this));
}

template <class Segment>
BaseRenderCanvas* StrokeMacro<Segment>::canvas() {
    // The result is held weakly, so the stroke does not keep its canvas alive; the lookup is
    // repeated as long as none is held.
    if (!_canvas)
        _canvas = RemoteManager::get<BaseRenderCanvas>(_canvasId);
    return _canvas.get();
}

template <class Segment>
BrushController* StrokeMacro<Segment>::brush() {
    if (auto* found = RemoteManager::get<BrushController>(_brushControllerId).get())
        return found;
    return BrushController::existing();
}

template <class Segment>
void StrokeMacro<Segment>::restoreBrush() {
    if (auto* own = brush(); own && _brushSettings)
        own->restoreFromMemento(_brushSettings);
}

template <class Segment>
void StrokeMacro<Segment>::takeBackup() {
    // The old backup is given up only once there is a canvas to take a new one from.
    if (auto* target = canvas()) {
        disposeAndClear(_backup);
        _backup = target->getMemento(_drawedBounds);
    }
}

template <class Segment>
void StrokeMacro<Segment>::startRecording() {
    TimedMacro::startRecording();
    // Called for its side effect: it looks the canvas up and keeps it for later.
    canvas();
    if (!_brushSettings)
        if (auto* own = brush())
            _brushSettings = own->settings();
    if (!_backup)
        takeBackup();
}

template <class Segment>
void StrokeMacro<Segment>::widen(QPointF point) {
    // The limits start at plus and minus infinity, so the first point sets all four. A still
    // infinite _minX therefore means that no point has been seen.
    _minX = std::min(_minX, point.x());
    _maxX = std::max(_maxX, point.x());
    _minY = std::min(_minY, point.y());
    _maxY = std::max(_maxY, point.y());
}

template <class Segment>
void StrokeMacro<Segment>::drawFromTo(QPointF from, QPointF to) {
    widen(from);
    widen(to);
    const auto segment = make<Segment>();
    // Must come before the stamp is read, because back() is expected to be the stamp of this very
    // segment.
    add(segment);
    const auto& stamp = timeStamps().back();
    segment->from = from;
    segment->to = to;
    // For a segment type without this member the assignment is dropped at compile time.
    if constexpr (requires { segment->brushControllerId; })
        segment->brushControllerId = _brushControllerId;
    segment->canvasId = _canvasId;
    segment->setIsSender(_isSender);
    segment->startTime = stamp.startTime;
    segment->offset = stamp.offset;
    // Executed last, when the end points, ids and times are all filled in.
    CanvasCommandManager::execute(segment);
}

template <class Segment>
void StrokeMacro<Segment>::calculateDrawedBounds() {
    // A stroke without a segment (a tap from a peer or a file) still covers its start point.
    if (!std::isfinite(_minX) && _startPosition)
        widen(*_startPosition);
    if (!std::isfinite(_minX))
        return;
    const double size = _brushSettings && std::isfinite(_brushSettings->size) ? _brushSettings->size : 0;
    const double margin = size + 20;
    // With size 10 the margin is 30: x from 5 to 100 gives a left edge of max(0, -25) = 0 and a
    // right edge of 130. The width is taken from the clamped edge, so it is 130, not 155.
    const double minX = std::max(0.0, std::floor(_minX - margin));
    const double minY = std::max(0.0, std::floor(_minY - margin));
    const double maxX = std::ceil(_maxX + margin);
    const double maxY = std::ceil(_maxY + margin);
    _drawedBounds = QRectF(minX, minY, maxX - minX, maxY - minY);
}

template <class Segment>
Value StrokeMacro<Segment>::storedForm(std::initializer_list<ValueMap::Member> extras) {
    const auto [commands, stamps] = storedCommands(timeStamps());
    const Value form =
        Value::map({{"type", QString::fromLatin1(_kind)},
                    {"commands", commands},
                    {"timeStamps", stamps},
                    {"canvasId", _canvasId},
                    {"brushControllerId", _brushControllerId},
                    {"brushSettings", _brushSettings ? _brushSettings->toStoredObject() : Value(nullptr)},
                    {"totalTime", double(totalTime().count())},
                    {"drawedBounds", _drawedBounds ? rectValue(*_drawedBounds) : Value(nullptr)}});
    for (const auto& [name, value] : extras)
        form.set(name, value);
    // Set after the extras, so the stroke's own id is the value that stands.
    form.set("id", _id);
    return form;
}

template <class Segment>
void StrokeMacro<Segment>::readStoredForm(const Value& form) {
    // A form without an id leaves the stroke under the one it got in construct().
    const QString id = form["id"].toString();
    if (!id.isEmpty())
        setId(id);
    _isRestoredCommand = true;
    _canvasId = form["canvasId"].toString();
    _brushControllerId = form["brushControllerId"].toString();
    setTotalTime(millisFrom(form["totalTime"]));
    if (form.contains("brushSettings") && !form["brushSettings"].isNull()) {
        _brushSettings = make<BrushSettings>();
        _brushSettings->restoreFromObject(form["brushSettings"]);
    }
    if (const auto bounds = rectFrom(form["drawedBounds"]))
        _drawedBounds = *bounds;

    const auto commands = form["commands"].asList();
    const auto stamps = form["timeStamps"].asList();
    const std::size_t count = commands ? std::min(commands->items.size(), MaxSegments) : 0;
    const std::size_t stampCount = stamps ? stamps->items.size() : 0;
    const QString type = segmentType<Segment>();
    // Ends with the shorter list: five commands with three stamps give at most three segments. A
    // skipped entry takes its stamp with it, since both share the index.
    for (std::size_t i = 0; i < count && i < stampCount; ++i) {
        const Value& entry = commands->items[i];
        if (entry["type"].toString() != type)
            continue;
        const auto segment = as<Segment>(RemoteManager::createRemoteInstance(type, {RemoteManager::Kind::Segment}));
        if (!segment)
            continue;
        segment->deserialize(entry);
        // Named explicitly to bypass the stamping add() that drawFromTo() uses; the stamp comes
        // from the stored form instead.
        Macro::add(segment);
        const Value& stamp = stamps->items[i];
        timeStamps().push_back({millisFrom(stamp["startTime"]), millisFrom(stamp["offset"]), segment});
        segment->startTime = timeStamps().back().startTime;
        segment->offset = timeStamps().back().offset;
    }
}

template <class Segment>
void StrokeMacro<Segment>::undo(Callback<>) {
    // The run is stopped and the timeline rewound before the picture is put back, so that playback
    // does not go on over the restored canvas.
    if (isRunning() || isPaused())
        stopExecution();
    if (_timelineController)
        _timelineController->reset();
    if (auto* target = canvas(); target && _backup)
        target->restoreFromMemento(_backup);
}

template <class Segment>
void StrokeMacro<Segment>::setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) {
    auto player = as<Player>(strategy);
    if (!player)
        throw Error(QString("lm::drawcanvas::%1.runStrategy must be an instance of TimedMacroTimelineStrategy.")
                        .arg(QString::fromLatin1(_kind)));
    usePlayer(std::move(player));
}

template <class Segment>
void StrokeMacro<Segment>::usePlayer(Ref<Player> player) {
    // The base class gets its copy first; after the move below, the parameter would be empty.
    TimedMacro::setRunStrategy(player);
    _timelineController = std::move(player);
}

template <class Segment>
void StrokeMacro<Segment>::bindPlayer() {
    if (!_timelineController)
        return;
    // Set ahead of init(), so the player already knows its end when it receives the stamps.
    _timelineController->maxTime = totalTime();
    _timelineController->init(timeStamps(), {this, [this] { onRunEnd(); }});
}

template <class Segment>
bool StrokeMacro<Segment>::hasRunningTimeline() const {
    return _timelineController && _timelineController->isRunning();
}

template <class Segment>
Millis StrokeMacro<Segment>::position() const {
    return _timelineController ? _timelineController->position() : 0ms;
}

template <class Segment>
void StrokeMacro<Segment>::onDispose() {
    _timelineController = nullptr;
    // Done while _id is still set, as setId() does.
    RemoteManager::removeRemoteObject(*this);
    disposeAndClear(_backup);
    disposeAndClear(_final);
    // Settings passed to setBrushSettings() belong to the stroke from then on, as they are
    // disposed with it.
    disposeAndClear(_brushSettings);
    _runCallback = nullptr;
    TimedMacro::onDispose();
}

// The member bodies live in this source file, so other sources can link only the kinds
// instantiated here. A further kind also needs its own segmentType() and StrokePlayer
// specializations.
template class StrokeMacro<CMDDraw>;
template class StrokeMacro<CMDDrawVector>;

} // namespace lm::drawcanvas
