#include "drawcanvas/actions/macro/draw_macro.h"

#include "drawcanvas/actions/canvas_command_manager.h"
#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/unique_id.h"
#include "platform/core/errors.h"

#include <cmath>

namespace lm::drawcanvas {
namespace {

Millis millisFrom(const Value& value) {
    const double number = value.toNumber();
    return Millis(std::isfinite(number) && number >= 0 ? std::min(std::floor(number), 4294967295.0) : 0);
}

constexpr std::size_t MaxSegments = 100'000;

} // namespace

DrawMacro::DrawMacro() {
    auto player = make<TimedMacroTimelineStrategy>();
    TimedMacro::setRunStrategy(player);
    _timelineController = std::move(player);
}

void DrawMacro::construct() {
    TimedMacro::construct();
    setId(UNIQUE_ID::create("DrawMacro"));
}

void DrawMacro::setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) {
    const auto player = as<TimedMacroTimelineStrategy>(strategy);
    if (!player)
        throw Error("lm::drawcanvas::DrawMacro.runStrategy must be an instance of TimedMacroTimelineStrategy.");
    TimedMacro::setRunStrategy(player);
    _timelineController = player;
}

void DrawMacro::setId(const QString& id) {
    if (!_id.isEmpty())
        RemoteManager::removeRemoteObject(*this);
    RemoteManager::removeRemoteObjectById(id);
    _id = id;
    RemoteManager::addRemoteObject(ref(this));
}

BaseRenderCanvas* DrawMacro::canvas() {
    if (!_canvas)
        _canvas = RemoteManager::get<BaseRenderCanvas>(_canvasId);
    return _canvas.get();
}

BrushController* DrawMacro::brush() {
    if (auto* found = RemoteManager::get<BrushController>(_brushControllerId).get())
        return found;
    return BrushController::existing();
}

void DrawMacro::takeBackup() {
    if (auto* target = canvas()) {
        disposeAndClear(_backup);
        _backup = target->getMemento(_drawedBounds);
    }
}

void DrawMacro::startRecording() {
    TimedMacro::startRecording();
    canvas();
    if (!_brushSettings)
        if (auto* own = brush())
            _brushSettings = own->settings();
    if (!_backup)
        takeBackup();
}

void DrawMacro::widen(QPointF point) {
    _minX = std::min(_minX, point.x());
    _maxX = std::max(_maxX, point.x());
    _minY = std::min(_minY, point.y());
    _maxY = std::max(_maxY, point.y());
}

void DrawMacro::drawFromTo(QPointF from, QPointF to) {
    widen(from);
    widen(to);
    const auto segment = make<CMDDraw>();
    add(segment);
    const auto& stamp = timeStamps().back();
    segment->from = from;
    segment->to = to;
    segment->brushControllerId = _brushControllerId;
    segment->canvasId = _canvasId;
    segment->setIsSender(_isSender);
    segment->startTime = stamp.startTime;
    segment->offset = stamp.offset;
    CanvasCommandManager::execute(segment);
}

void DrawMacro::calculateDrawedBounds() {
    // A stroke without a segment still covers its start point.
    if (!std::isfinite(_minX) && _startPosition)
        widen(*_startPosition);
    if (!std::isfinite(_minX))
        return;
    const double size = _brushSettings && std::isfinite(_brushSettings->size) ? _brushSettings->size : 0;
    const double margin = size + 20;
    const double minX = std::max(0.0, std::floor(_minX - margin));
    const double minY = std::max(0.0, std::floor(_minY - margin));
    const double maxX = std::ceil(_maxX + margin);
    const double maxY = std::ceil(_maxY + margin);
    _drawedBounds = QRectF(minX, minY, maxX - minX, maxY - minY);
}

void DrawMacro::stopRecording() {
    TimedMacro::stopRecording();
    if (!_drawedBounds)
        calculateDrawedBounds();
    if (auto* target = canvas(); target && !_final)
        _final = target->getMemento(_drawedBounds);
    initTimelineControllerIfNeeded();
}

void DrawMacro::initTimelineControllerIfNeeded() {
    if (!_timelineController || _timelineController->isBound())
        return;
    _timelineController->init(timeStamps(), {this, [this] { onRunEnd(); }});
}

void DrawMacro::undo(Callback<>) {
    if (isRunning() || isPaused())
        stopExecution();
    if (_timelineController)
        _timelineController->reset();
    if (auto* target = canvas(); target && _backup)
        target->restoreFromMemento(_backup);
}

void DrawMacro::execute(Callback<> callback) {
    if (_isRestoredCommand && !_backup)
        takeBackup();
    if (isRunning())
        stopExecution();
    if (auto* target = canvas(); target && _final) {
        target->restoreFromMemento(_final);
    } else {
        for (const auto& command : std::vector(commands()))
            if (command && !command->isDisposed())
                command->execute();
    }
    callback();
}

void DrawMacro::run(Callback<> callback) {
    if (_isRestoredCommand && !_backup)
        takeBackup();
    if (auto* own = brush(); own && _brushSettings)
        own->restoreFromMemento(_brushSettings);
    _runCallback = callback;
    TimedMacro::run(callback);
}

void DrawMacro::resumeExecution() {
    setIsRunning(true);
    TimedMacro::resumeExecution();
    // A bitmap stroke that goes on completes at once.
    if (_timelineController && _timelineController->isBound())
        _timelineController->goToEnd();
}

void DrawMacro::onRunEnd() {
    setIsRunning(false);
    // A replayed stroke may be told to stop before its own player has stamped it all: its picture after the stroke is
    // the one at the end of its playback.
    if (auto* target = _isRestoredCommand ? canvas() : nullptr) {
        disposeAndClear(_final);
        _final = target->getMemento(_drawedBounds);
    }
    _runCallback();
}

Millis DrawMacro::position() const {
    return _timelineController ? _timelineController->position() : 0ms;
}

void DrawMacro::setPosition(Millis position) {
    if (_timelineController)
        _timelineController->setPosition(position);
}

Value DrawMacro::serialize() {
    auto commands = std::make_shared<ValueList>();
    auto stamps = std::make_shared<ValueList>();
    for (const auto& stamp : timeStamps()) {
        const auto remote = std::dynamic_pointer_cast<IRemoteObject>(stamp.command);
        if (!remote || stamp.command->isDisposed())
            continue;
        commands->items.push_back(remote->serialize());
        stamps->items.push_back(
            Value::map({{"offset", double(stamp.offset.count())}, {"startTime", double(stamp.startTime.count())}}));
    }
    return Value::map({{"type", "DrawMacro"},
                       {"commands", Value(commands)},
                       {"timeStamps", Value(stamps)},
                       {"canvasId", _canvasId},
                       {"brushControllerId", _brushControllerId},
                       {"brushSettings", _brushSettings ? _brushSettings->toStoredObject() : Value(nullptr)},
                       {"totalTime", double(totalTime().count())},
                       {"drawedBounds", _drawedBounds ? rectValue(*_drawedBounds) : Value(nullptr)},
                       {"id", _id}});
}

void DrawMacro::deserialize(const Value& form) {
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
    for (std::size_t i = 0; i < count && i < stampCount; ++i) {
        const Value& entry = commands->items[i];
        if (entry["type"].toString() != "CMDDraw")
            continue;
        const auto segment =
            as<CMDDraw>(RemoteManager::createRemoteInstance("CMDDraw", {RemoteManager::Kind::Segment}));
        if (!segment)
            continue;
        segment->deserialize(entry);
        Macro::add(segment);
        const Value& stamp = stamps->items[i];
        timeStamps().push_back({millisFrom(stamp["startTime"]), millisFrom(stamp["offset"]), segment});
        segment->startTime = timeStamps().back().startTime;
        segment->offset = timeStamps().back().offset;
    }
    if (_timelineController) {
        _timelineController->maxTime = totalTime();
        _timelineController->init(timeStamps(), {this, [this] { onRunEnd(); }});
    }
}

void DrawMacro::onDispose() {
    RemoteManager::removeRemoteObject(*this);
    disposeAndClear(_backup);
    disposeAndClear(_final);
    disposeAndClear(_brushSettings);
    _timelineController = nullptr;
    _runCallback = nullptr;
    TimedMacro::onDispose();
}

} // namespace lm::drawcanvas
