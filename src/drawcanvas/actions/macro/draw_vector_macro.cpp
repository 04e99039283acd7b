#include "drawcanvas/actions/macro/draw_vector_macro.h"

#include "drawcanvas/actions/canvas_command_manager.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/remote/remote_manager.h"
#include "foundation/designpatterns/unique_id.h"
#include "platform/core/errors.h"

#include <cmath>

namespace lm::drawcanvas {

DrawVectorMacro::DrawVectorMacro() {
    auto player = make<TimedMacroTimelineStrategy3>();
    TimedMacro::setRunStrategy(player);
    player->setOwner(this);
    _timelineController = std::move(player);
}

void DrawVectorMacro::construct() {
    TimedMacro::construct();
    setId(UNIQUE_ID::create("DrawVectorMacro"));
}

void DrawVectorMacro::setRunStrategy(Ref<ITimedMacroRunStrategy> strategy) {
    const auto player = as<TimedMacroTimelineStrategy2>(strategy);
    if (!player)
        throw Error("lm::drawcanvas::DrawVectorMacro.runStrategy must be an instance of TimedMacroTimelineStrategy.");
    TimedMacro::setRunStrategy(player);
    _timelineController = player;
    _timelineController->setOwner(this);
}

void DrawVectorMacro::setId(const QString& id) {
    if (!_id.isEmpty())
        RemoteManager::removeRemoteObject(*this);
    RemoteManager::removeRemoteObjectById(id);
    _id = id;
    RemoteManager::addRemoteObject(ref(this));
}

BaseRenderCanvas* DrawVectorMacro::canvas() {
    if (!_canvas)
        _canvas = RemoteManager::get<BaseRenderCanvas>(_canvasId);
    return _canvas.get();
}

BrushController* DrawVectorMacro::brush() {
    if (auto* found = RemoteManager::get<BrushController>(_brushControllerId).get())
        return found;
    return BrushController::existing();
}

void DrawVectorMacro::takeBackup() {
    if (auto* target = canvas())
        _backup = target->getMemento(_drawedBounds);
}

void DrawVectorMacro::startRecording() {
    TimedMacro::startRecording();
    if (!_brushSettings)
        if (auto* own = brush())
            _brushSettings = own->settings();
    if (!_backup)
        takeBackup();
    if (position() == 0ms)
        if (auto* target = canvas())
            target->startVectorDrawing(_startPosition.value_or(QPointF()));
}

void DrawVectorMacro::widen(QPointF point) {
    _minX = std::min(_minX, point.x());
    _maxX = std::max(_maxX, point.x());
    _minY = std::min(_minY, point.y());
    _maxY = std::max(_maxY, point.y());
}

void DrawVectorMacro::drawFromTo(QPointF from, QPointF to) {
    if (_drawedBounds && !_backup)
        takeBackup();
    if (_points.empty())
        _points = {from, to};
    else
        _points.push_back(to);
    _positions.insert(_positions.end(), {to.x(), to.y()});
    widen(from);
    widen(to);
    const auto segment = make<CMDDrawVector>();
    add(segment);
    const auto& stamp = timeStamps().back();
    segment->from = from;
    segment->to = to;
    segment->canvasId = _canvasId;
    segment->setIsSender(_isSender);
    segment->startTime = stamp.startTime;
    segment->offset = stamp.offset;
    CanvasCommandManager::execute(segment);
}

void DrawVectorMacro::calculateDrawedBounds() {
    // A stroke without a segment (a tap from a peer or a file) still has its start point.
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

void DrawVectorMacro::stopRecording() {
    TimedMacro::stopRecording();
    if (!_drawedBounds)
        calculateDrawedBounds();
    if (auto* target = canvas()) {
        target->stopVectorDrawing();
        if (!_final)
            _final = target->getMemento(_drawedBounds);
    }
    if (_timelineController && !_timelineController->timeStamps())
        initTimelineControllerIfNeeded();
}

void DrawVectorMacro::initTimelineControllerIfNeeded() {
    if (!_timelineController || _timelineController->timeStamps())
        return;
    _timelineController->maxTime = totalTime();
    _timelineController->init(timeStamps(), {this, [this] { onRunEnd(); }});
}

void DrawVectorMacro::undo(Callback<>) {
    if (isRunning() || isPaused())
        stopExecution();
    if (_timelineController)
        _timelineController->reset();
    if (auto* target = canvas(); target && _backup)
        target->restoreFromMemento(_backup);
}

void DrawVectorMacro::execute(Callback<> callback) {
    if (_isRestoredCommand && !_backup)
        takeBackup();
    if (isRunning())
        stopExecution();
    if (auto* own = brush(); own && _brushSettings)
        own->restoreFromMemento(_brushSettings);
    if (auto* vector = dynamic_cast<VectorRenderCanvas*>(canvas())) {
        if (_renderStates)
            vector->drawFromRenderStates(*_renderStates);
        else if (const auto after = as<CanvasMemento>(_final); after && after->renderStates)
            vector->restoreFromMemento(_final);
    } else if (auto* other = canvas(); other && _final) {
        other->restoreFromMemento(_final);
    }
    if (_timelineController) {
        initTimelineControllerIfNeeded();
        _timelineController->setAsfinished();
    }
    callback();
}

void DrawVectorMacro::prepareForDrawing() {
    if (auto* own = brush(); own && _brushSettings)
        own->restoreFromMemento(_brushSettings);
    if (auto* target = canvas(); target && !target->isDrawing() && !target->isErasing())
        target->startVectorDrawing(_startPosition.value_or(QPointF()));
}

void DrawVectorMacro::run(Callback<> callback) {
    if (_isRestoredCommand && !_backup)
        takeBackup();
    initTimelineControllerIfNeeded();
    if (position() == 0ms)
        prepareForDrawing();
    _runCallback = callback;
    TimedMacro::run(callback);
}

void DrawVectorMacro::resumeExecution() {
    initTimelineControllerIfNeeded();
    TimedMacro::resumeExecution();
}

void DrawVectorMacro::onRunEnd() {
    setIsRunning(false);
    _runCallback();
}

Millis DrawVectorMacro::position() const {
    return _timelineController ? _timelineController->position() : 0ms;
}

void DrawVectorMacro::setPosition(Millis position) {
    if (!_timelineController)
        return;
    if (this->position() == 0ms && position > 0ms)
        prepareForDrawing();
    _timelineController->setPosition(position);
}

Value DrawVectorMacro::serialize() {
    auto commands = std::make_shared<ValueList>();
    auto stamps = std::make_shared<ValueList>();
    for (const auto& stamp : timeStamps()) {
        const auto remote = std::dynamic_pointer_cast<IRemoteObject>(stamp.command);
        if (!remote || !stamp.command || stamp.command->isDisposed())
            continue;
        commands->items.push_back(remote->serialize());
        stamps->items.push_back(
            Value::map({{"offset", double(stamp.offset.count())}, {"startTime", double(stamp.startTime.count())}}));
    }
    auto positions = std::make_shared<ValueList>();
    for (const double number : _positions)
        positions->items.emplace_back(number);
    return Value::map({{"type", "DrawVectorMacro"},
                       {"commands", Value(commands)},
                       {"timeStamps", Value(stamps)},
                       {"canvasId", _canvasId},
                       {"brushControllerId", _brushControllerId},
                       {"brushSettings", _brushSettings ? _brushSettings->toStoredObject() : Value(nullptr)},
                       {"totalTime", double(totalTime().count())},
                       {"drawedBounds", _drawedBounds ? rectValue(*_drawedBounds) : Value(nullptr)},
                       {"startPosition", _startPosition ? pointValue(*_startPosition) : Value(nullptr)},
                       {"positions", Value(positions)},
                       {"id", _id}});
}

namespace {

Millis millisFrom(const Value& value) {
    const double number = value.toNumber();
    return Millis(std::isfinite(number) && number >= 0 ? std::min(std::floor(number), 4294967295.0) : 0);
}

constexpr std::size_t MaxSegments = 100'000;

} // namespace

void DrawVectorMacro::deserialize(const Value& form) {
    const QString id = form["id"].toString();
    if (!id.isEmpty())
        setId(id);
    _isRestoredCommand = true;
    _canvasId = form["canvasId"].toString();
    _brushControllerId = form["brushControllerId"].toString();
    setTotalTime(millisFrom(form["totalTime"]));
    _points.clear();
    _positions.clear();
    if (const auto points = form["points"].asList(); points && points->items.size() <= MaxSegments)
        for (const auto& item : points->items)
            if (const auto point = pointFrom(item))
                _points.push_back(*point);
    if (const auto positions = form["positions"].asList(); positions && positions->items.size() <= 2 * MaxSegments) {
        for (const auto& item : positions->items) {
            const double number = item.toNumber();
            _positions.push_back(std::isfinite(number) ? number : 0);
        }
        if (_positions.size() % 2)
            _positions.pop_back();
    } else {
        for (const auto point : _points)
            _positions.insert(_positions.end(), {point.x(), point.y()});
    }
    if (const auto start = pointFrom(form["startPosition"]))
        _startPosition = *start;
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
        if (entry["type"].toString() != "CMDDrawVector")
            continue;
        const auto segment =
            as<CMDDrawVector>(RemoteManager::createRemoteInstance("CMDDrawVector", {RemoteManager::Kind::Segment}));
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

void DrawVectorMacro::onDispose() {
    RemoteManager::removeRemoteObject(*this);
    disposeAndClear(_backup);
    disposeAndClear(_final);
    disposeAndClear(_brushSettings);
    _timelineController = nullptr;
    _renderStates.reset();
    _runCallback = nullptr;
    TimedMacro::onDispose();
}

} // namespace lm::drawcanvas
