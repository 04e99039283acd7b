/*
 * Keeps a single pointer shape on the native stage and redraws or moves it on request. init must
 * run before getInstance returns anything, and it also publishes the pointer through
 * ICanvasPointer::find. Tracked touches do not move the shape directly: onTouch turns them into
 * CMDMousePointerMove commands for CanvasCommandManager. Positions arrive in canvas units and
 * place converts them to stage pixels.
 */
#include "drawcanvas/canvas_mouse_pointer.h"

#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/draw_canvas.h"
#include "foundation/designpatterns/unique_id.h"
#include "foundation/util/color_util.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"

namespace lm::drawcanvas {
namespace {

Global<Ref<CanvasMousePointer>> pointerInstance;
// True just while init constructs the pointer; the constructor throws at any other time.
bool makingPointer = false;

} // namespace

void CanvasMousePointer::init(DrawCanvas& canvas) {
    // A live pointer is kept together with its canvas, whatever canvas is passed now; a disposed
    // one is replaced.
    if (*pointerInstance && !(*pointerInstance)->isDisposed())
        return;
    makingPointer = true;
    *pointerInstance = make<CanvasMousePointer>(canvas);
    makingPointer = false;
    *ICanvasPointer::find = [] { return static_cast<ICanvasPointer*>(getInstance()); };
}

CanvasMousePointer* CanvasMousePointer::getInstance() {
    return *pointerInstance && !(*pointerInstance)->isDisposed() ? (*pointerInstance).get() : nullptr;
}

CanvasMousePointer::CanvasMousePointer(DrawCanvas& canvas) : _shape(make<display::Shape>()), _canvas(&canvas) {
    if (!makingPointer)
        throw Error("MousePointer is a Singleton class. Please use MousePointer.getInstance() to access the instance.");
    // The shape lies where the hand is drawing and would otherwise take the touches meant for the
    // canvas.
    _shape->setTouchable(false);
}

void CanvasMousePointer::construct() {
    Object::construct();
    _id = UNIQUE_ID::create("MousePointer");
    display::nativeStage().addChild(_shape);
}

void CanvasMousePointer::startMouseTracking() {
    setIsRemotePointer(true);
    auto* stage = display::GpuStage::current();
    // The pointer is already switched to its remote look here, even without a stage. Repeated
    // calls on the same stage add no second listener.
    if (!stage || _stage.get() == stage)
        return;
    _stage = stage;
    stage->on(display::TouchEvent::TOUCH, this, &CanvasMousePointer::onTouch);
}

void CanvasMousePointer::stopMouseTracking() {
    if (auto* stage = _stage.get())
        stage->off(display::TouchEvent::TOUCH, this);
    _stage = nullptr;
}

void CanvasMousePointer::onTouch(display::TouchEvent& event) {
    auto* root = _canvas.get();
    if (!root)
        return;
    const auto* touch = event.touchOn(root);
    // Presses and releases are ignored; movement counts with or without a button held.
    if (!touch || (touch->phase != display::TouchPhase::Moved && touch->phase != display::TouchPhase::Hover))
        return;
    // Moves are in canvas units, as the brush sends them: the pointer maps them back through the viewport fit.
    const display::DisplayObject* space =
        root->canvas() ? static_cast<const display::DisplayObject*>(root->canvas()) : root;
    const QPointF now = touch->locationIn(space);
    const QPointF before = touch->previousLocationIn(space);
    if (now == before)
        return;
    const auto move = make<CMDMousePointerMove>();
    move->x = now.x();
    move->y = now.y();
    // As a sender, the command is also handed to the manager's send hook.
    move->setIsSender(true);
    CanvasCommandManager::execute(move);
}

void CanvasMousePointer::setIsRemotePointer(bool remote) {
    if (remote == _isRemotePointer)
        return;
    _isRemotePointer = remote;
    // Redraws with the remembered colour and size, so the rings come back as they were when the
    // remote look ends.
    updateShape(_color, _size);
}

void CanvasMousePointer::hide() {
    _shape->setVisible(false);
}

void CanvasMousePointer::show() {
    _shape->setVisible(true);
}

void CanvasMousePointer::place(double x, double y) {
    const auto* root = _canvas.get();
    const double scale = root ? root->contentScale() : 1;
    const double dx = root ? root->contentXOffset() : 0;
    const double dy = root ? root->contentYOffset() : 0;
    // With a scale of 0.5 and an x offset of 100, canvas x 300 lands at 250. Without a canvas the
    // point is used unchanged.
    _shape->setPosition(x * scale + dx, y * scale + dy);
}

void CanvasMousePointer::move(double x, double y) {
    _position = {x, y};
    place(x, y);
}

void CanvasMousePointer::updateShape(std::uint32_t color, double size) {
    _shape->clear();
    // Stored before the early return below, so a size set during the remote look is there when it
    // ends.
    _color = color;
    _size = size;
    // The size is NaN until one is set, and no ring can be drawn from that, so the disc stands in.
    if (_isRemotePointer || std::isnan(size)) {
        _shape->fillCircle({0, 0}, 40 * *DrawCanvas::UI_SCALE, 0xFFFF00, 0.6);
        return;
    }
    QPainterPath outer, inner;
    // A size of 10 gives an outer ring of radius 10 and an inner one of radius 9, darker and
    // brighter than the brush colour, to stand out on varied backgrounds.
    outer.addEllipse(QPointF(), size, size);
    inner.addEllipse(QPointF(), size - 1, size - 1);
    _shape->stroke(outer, 2, ColorUtil::darkenColor(color, 50), 1);
    _shape->stroke(inner, 1, ColorUtil::brightenColor(color, 80), 1);
}

Ref<IMemento> CanvasMousePointer::getMemento(std::optional<QRectF>) {
    auto memento = make<MouseMemento>();
    memento->x = _position.x();
    memento->y = _position.y();
    memento->color = _color;
    memento->size = _size;
    memento->brushPointerVisible = _shape->visible();
    return memento;
}

void CanvasMousePointer::restoreFromMemento(const Ref<IMemento>& memento) {
    const auto mouse = as<MouseMemento>(memento);
    if (!mouse)
        return;
    place(mouse->x, mouse->y);
    _shape->setVisible(mouse->brushPointerVisible);
    updateShape(mouse->color, mouse->size);
}

void CanvasMousePointer::onDispose() {
    stopMouseTracking();
    // Clears the global only if it still refers to this pointer, so a successor stays in place.
    if (pointerInstance.isCreated() && (*pointerInstance).get() == this)
        *pointerInstance = nullptr;
    _shape->removeFromParent();
    _shape->dispose();
    _canvas = nullptr;
    Object::onDispose();
}

} // namespace lm::drawcanvas
