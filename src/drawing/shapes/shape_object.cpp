/*
 * Turns touches on a shape into moves, turns and scalings of it, and passes the resulting states
 * on as commands. `onTouch` changes the position, rotation or size at once and calls `onMove`,
 * `onRotate` or `onScale`, which notify listeners and commit a step that cannot be undone; the
 * lifted finger commits an undoable one. These commits meet in `applyTransformation`, which
 * compares an undoable state with the baseline in `_actualSettings` before it runs a command. The
 * base class has no memento, type name or drawing of its own, so a concrete shape has to supply
 * them. The drag dot and the two buttons are the parts from which a shape's controls are made.
 */
#include "drawing/shapes/shape_object.h"

#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/mementos/events.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawcanvas/shape_container.h"
#include "drawing/cmd/shape_commands.h"
#include "drawing/toolbar/color_picker.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/core/errors.h"
#include "platform/display/image.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/stage.h"

namespace lm::drawing {

using display::TouchEvent;
using display::TouchPhase;
using drawcanvas::CanvasCommandManager;
using drawcanvas::DrawCanvasNotificationType;
using drawcanvas::RemoteManager;

// Worked out on each call from the current scale, whereas a shape's own limits are fixed when it
// is constructed: at a scale of 2 both give 200.
double ShapeObject::MIN_WIDTH() {
    return 100 * uiScale();
}

double ShapeObject::MIN_HEIGHT() {
    return 100 * uiScale();
}

ShapeObject::ShapeObject()
    : _lineThickness(2 * uiScale()), _shapeHeight(400 * uiScale()), _shapeWidth(600 * uiScale()),
      _minWidth(100 * uiScale()), _maxWidth(2000 * uiScale()), _minHeight(100 * uiScale()),
      _maxHeight(2000 * uiScale()) {
    // This is a static member, so the newest shape sets the value for all shapes.
    MAX_LINE_THICKNESS = 20 * uiScale();
}

void ShapeObject::construct() {
    Sprite::construct();
    _textureManager = make<TextureManager>();
    _shape = addChild(make<display::Shape>());
    _shape->setUseHandCursor(true);
    _shape->on(TouchEvent::TOUCH, this, &ShapeObject::onTouch);
    // Draws when the shape first reaches the stage; later additions do not trigger it again.
    once(ADDED_TO_STAGE, this, &ShapeObject::onStage);
    // Comes last, so that listeners receive a shape that already has its textures and body. The id
    // is normally still empty at this point, as `setId` can only follow.
    NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_SHAPE_CREATED, this);
}

void ShapeObject::setId(const QString& id) {
    // Whatever holds the new id is unregistered first, then this shape's old entry, which must go
    // while `_id` still names it. Setting the same id again thus removes the entry and adds it
    // back.
    RemoteManager::removeRemoteObjectById(id);
    if (!_id.isEmpty())
        RemoteManager::removeRemoteObjectById(_id);
    _id = id;
    if (const auto self = ref(this))
        RemoteManager::addRemoteObject(self);
}

// `serialize`, `deserialize`, `deleteMe` and the commits all ask for the type name, so a shape
// that does not override this throws there.
QString ShapeObject::type() const {
    throw Error("Please override ShapeObject::type getter!");
}

Ref<ShapeMemento> ShapeObject::actualSettings() const {
    // Handing out a clone keeps callers from altering the baseline. The clone's `id` and `type`
    // are empty.
    return _actualSettings ? _actualSettings->clone() : nullptr;
}

// With no memento, `shapeMemento` is null as well, and `applyTransformation` then returns without
// a command.
Ref<IMemento> ShapeObject::getMemento(std::optional<QRectF>) {
    return nullptr;
}

Value ShapeObject::serialize() {
    const auto memento = shapeMemento();
    return Value::map({{"type", type()}, {"id", _id}, {"memento", memento ? memento->toObject() : Value(nullptr)}});
}

void ShapeObject::deserialize(const Value& form) {
    const QString id = form["id"].toString();
    // An id that is already registered is not taken over, unlike in a direct `setId`; the shape
    // then keeps the id it has.
    if (!id.isEmpty() && !RemoteManager::getRemoteObjectById(id))
        setId(id);
    // The kind comes from this shape's own `type()`; the form's "type" is not read. Fields missing
    // from the form reach `restoreFromMemento` as the memento's defaults, which for a box's
    // numbers is NaN.
    auto memento = ShapeMemento::forType(type());
    memento->restoreFromObject(form["memento"]);
    restoreFromMemento(memento);
}

void ShapeObject::setFillColor(const Color& color) {
    _fillColor = color;
    redraw();
}

void ShapeObject::setLineColor(const Color& color) {
    _lineColor = color;
    redraw();
}

void ShapeObject::setLineThickness(double thickness) {
    _lineThickness = thickness;
    redraw();
}

int ShapeObject::shapeWidth() const {
    // 149.9 reads as 149 while the field keeps its fraction, so writing this result back through
    // the setter would lose it.
    return toInt(std::trunc(_shapeWidth));
}

void ShapeObject::setShapeWidth(double width) {
    // The value is stored as given; the size limits are applied to the pinch gesture in `onTouch`,
    // not here.
    _shapeWidth = width;
    redraw();
}

int ShapeObject::shapeHeight() const {
    return toInt(std::trunc(_shapeHeight));
}

void ShapeObject::setShapeHeight(double height) {
    _shapeHeight = height;
    redraw();
}

void ShapeObject::setShapeRotation(double radians) {
    _shapeRotation = radians;
    redraw();
}

void ShapeObject::setSizeLimits(double minWidth, double maxWidth, double minHeight, double maxHeight) {
    // New limits do not resize the shape. A size outside them stays until a pinch step lands
    // inside.
    _minWidth = minWidth;
    _maxWidth = maxWidth;
    _minHeight = minHeight;
    _maxHeight = maxHeight;
    redraw();
}

void ShapeObject::destroy() {
    // Leaving the parent may drop the last reference, so this one keeps the object alive until
    // `dispose` has run.
    const auto self = ref(this);
    removeFromParent();
    dispose();
}

void ShapeObject::deleteMe() {
    const auto command = make<CMDDeleteShape>();
    command->setCanvasId(_canvasId);
    command->setShapeId(_id);
    command->setShapeType(type());
    // The memento is taken before the command runs, so it holds the shape's state at the moment of
    // deletion.
    command->setSettings(shapeMemento());
    // A peer that mirrors this canvas learns of deletions as it learns of new shapes.
    command->setIsSender(true);
    CanvasCommandManager::execute(command);
}

void ShapeObject::applyTransformation(const Ref<ShapeMemento>& settings, bool undoable) {
    // A tap that changes nothing gives a state equal to the baseline and leaves no undo step.
    // Steps that cannot be undone skip the comparison, and without a baseline an undoable state
    // always goes through.
    if (!settings || (undoable && _actualSettings && settings->equals(*_actualSettings)))
        return;
    // The command or a listener may let go of the shape, yet it is still needed for the
    // notification below.
    const auto self = ref(this);
    const auto command = make<CMDShapeSettings>();
    command->setShapeId(_id);
    command->setShapeType(type());
    command->setIsSender(true);
    command->setIsUndoable(undoable);
    command->setSettings(settings);
    CanvasCommandManager::execute(command);
    NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_SHAPE_TRANFORM, settings);
}

void ShapeObject::onStage() {
    redraw();
}

void ShapeObject::onTouch(TouchEvent& event) {
    const auto self = ref(this);
    // Movement is measured in the parent's frame, the one in which the position is set, so the
    // body's own rotation does not bend the drag.
    const auto* space = parent();
    const auto moved = event.touchesOn(_shape.get(), TouchPhase::Moved);
    const auto resting = event.touchesOn(_shape.get(), TouchPhase::Stationary);
    // The platform reports one finger at a time: a finger that moves while another rests on the body is a step of the
    // two-finger gesture, or each finger's move would drag the shape as a whole.
    std::vector<const display::Touch*> fingers = moved;
    if (moved.size() == 1 && resting.size() == 1)
        fingers.push_back(resting.front());
    bool turnedOrScaled = false;
    if (fingers.size() == 1 && _moveEnabled) {
        setPosition(position() + moved[0]->movementIn(space));
        _hasMoved = true;
        onMove(x(), y());
    } else if (fingers.size() == 2) {
        // A resting finger has not moved in this event, so its present place also serves as its
        // earlier one.
        const auto before = [&](const display::Touch* touch) {
            return touch->phase == TouchPhase::Moved ? touch->previousLocationIn(space) : touch->locationIn(space);
        };
        const QPointF a = fingers[0]->locationIn(space), b = fingers[1]->locationIn(space);
        const QPointF a0 = before(fingers[0]), b0 = before(fingers[1]);
        if (_moveEnabled) {
            // The shape follows the midpoint of the fingers. If they are at x = 0 and x = 100 and
            // the second moves to 120, the midpoint goes from 50 to 60 and the shape moves by 10.
            setPosition(position() + (a + b) / 2 - (a0 + b0) / 2);
            _hasMoved = true;
            onMove(x(), y());
        }
        if (_rotateEnabled) {
            const QPointF now = a - b, before = a0 - b0;
            // Adds the change in angle of the line between the fingers: from (100, 0) to (0, 100)
            // adds a quarter turn, π/2. The sum is not brought back into one turn, so rotations
            // that look the same can differ by 2π.
            _shapeRotation += std::atan2(now.y(), now.x()) - std::atan2(before.y(), before.x());
            _shape->setRotation(_shapeRotation);
            turnedOrScaled = true;
            onRotate(_shapeRotation);
        }
        if (_scaleEnabled) {
            // The ratio of the finger distances scales both sides: from 200 to 250 apart is 1.25,
            // so 600 by 400 becomes 750 by 500. A starting distance of zero gives infinity or NaN,
            // and the limits below reject both.
            const double s = std::hypot((a - b).x(), (a - b).y()) / std::hypot((a0 - b0).x(), (a0 - b0).y());
            const double w = _shapeWidth * s, h = _shapeHeight * s;
            // The width may reach its limits; the height must stay strictly inside them. NaN fails every test.
            if (w >= _minWidth && w <= _maxWidth && h > _minHeight && h < _maxHeight) {
                // Both sides change together or not at all, which keeps the proportions; a step
                // past a limit is dropped, not cut to the limit.
                _shapeWidth = w;
                _shapeHeight = h;
                turnedOrScaled = true;
                onScale(s, s);
            }
        }
    }
    if (const auto* ended = event.touchOn(_shape.get(), TouchPhase::Ended)) {
        // A lift without a move counts as a tap and opens the controls. The flag is set by moves
        // alone, not by turning or scaling.
        if (!_hasMoved)
            showControls();
        // A double tap brings the shape to the front. Its container is what has siblings on the
        // canvas, so that is what moves: among 4 children it goes to index 3.
        if (ended->tapCount == 2)
            if (const auto container = ref(parent()); container && container->parent())
                container->parent()->setChildIndex(container, container->parent()->numChildren() - 1);
        _hasMoved = false;
        // Commits the end state of the gesture as one undoable step, unless it equals the
        // baseline.
        applyTransformation(shapeMemento(), true);
    }
    // Drawing waits until here so that a turn and a scaling in one event share it. The commands
    // above may have disposed the shape, hence the test. A plain drag needs no drawing, as just
    // the position changes.
    if (turnedOrScaled && !isDisposed())
        redraw();
}

// The arguments serve overrides; the committed state comes from a fresh memento, so the new
// position must be set before this call.
void ShapeObject::onMove(double, double) {
    NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_SHAPE_MOVE, this);
    applyTransformation(shapeMemento(), false);
}

void ShapeObject::onRotate(double) {
    NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_SHAPE_ROTATE, this);
    applyTransformation(shapeMemento(), false);
}

void ShapeObject::onScale(double, double) {
    NotificationCenter::dispatchEvent(this, DrawCanvasNotificationType::ON_SHAPE_SCALE, this);
    applyTransformation(shapeMemento(), false);
}

void ShapeObject::showControls() {
    _editModus = true;
    // Listening on the whole stage lets a touch outside the shape end the editing.
    if (auto* root = stage())
        root->on(TouchEvent::TOUCH, this, &ShapeObject::onStageTouch);
}

void ShapeObject::removeControls() {
    _editModus = false;
    if (auto* root = stage())
        root->off(TouchEvent::TOUCH, this, &ShapeObject::onStageTouch);
}

void ShapeObject::onStageTouch(TouchEvent& event) {
    if (!_editModus)
        return;
    for (const auto& touch : event.touches) {
        // Just a lifted finger can close the controls, so a drag that starts elsewhere does not
        // close them while it is under way.
        if (touch.phase != TouchPhase::Ended)
            continue;
        const QPointF local = touch.locationIn(_shape.get());
        // Three things keep the controls open: a touch on the body, a refusal by the
        // `canRemoveControls` hook, and an open colour callout, whose touches also reach the
        // stage. The point is in the body's own frame, so the hit test allows for its rotation.
        if (!_shape->hitTest(local) && canRemoveControls(touch) && !ToolbarColorPickerComponent::isCalloutOpen()) {
            removeControls();
            return;
        }
    }
}

void ShapeObject::openColorPickerCallout(display::DisplayObject& target, Color& color, double lineThickness) {
    ToolbarColorPickerComponent::open(target, color, lineThickness, this,
                                      {this,
                                       [this](display::DisplayObject* from, const Color& picked, double thickness) {
                                           // A pick that comes without its source object is
                                           // ignored.
                                           if (from)
                                               onSelectedColor(*from, picked, thickness);
                                       }},
                                      {this, [this] { onCloseColorPicker(); }});
}

void ShapeObject::onCloseColorPicker() {
    // The picks made while the callout was open end up in one undoable step, taken when it closes.
    applyTransformation(shapeMemento(), true);
}

void ShapeObject::onDispose() {
    disposeAndClear(_textureManager);
    if (auto* root = stage())
        root->off(TouchEvent::TOUCH, this);
    if (_shape) {
        _shape->removeFromParent();
        disposeAndClear(_shape);
    }
    // Takes the shape out of the registry, so that a lookup by id does not return a disposed
    // object.
    RemoteManager::removeRemoteObject(*this);
    Sprite::onDispose();
}

// --- controls ---

ControlDot::ControlDot(MoveHandler onMove, ReleaseHandler onRelease)
    : _onMove(std::move(onMove)), _onRelease(std::move(onRelease)) {}

void ControlDot::construct() {
    Sprite::construct();
    _textures = make<TextureManager>();
    auto image = addChild(_textures->getImage("drag-dot"));
    image->alignPivot();
    setUseHandCursor(true);
    on(TouchEvent::TOUCH, this, &ControlDot::onTouch);
}

void ControlDot::onTouch(TouchEvent& event) {
    // A handler may remove the dot from its shape, so this reference keeps it alive until the
    // method ends.
    const auto self = ref(this);
    if (const auto moved = event.touchesOn(this, TouchPhase::Moved); moved.size() == 1) {
        // The dot moves first, so the handler receives its new position. When two fingers move at
        // once, the dot stays where it is.
        setPosition(position() + moved[0]->movementIn(parent()));
        _onMove(this, x(), y());
    }
    if (event.touchOn(this, TouchPhase::Ended))
        _onRelease(this);
}

bool ControlDot::isHovering(const display::Touch& touch) const {
    // The bounds and the touch are compared in the same frame, the parent's; a dot without a
    // parent is never hovered. The test uses the bounding box, not the outline of the image.
    return parent() && boundsIn(parent()).contains(touch.locationIn(parent()));
}

void ControlDot::onDispose() {
    // Dropping the handlers ends the dot's hold on whatever they captured.
    _onMove = nullptr;
    _onRelease = nullptr;
    disposeAndClear(_textures);
    Sprite::onDispose();
}

ButtonRemoveShape::ButtonRemoveShape() {
    _textures = make<TextureManager>();
    const double u = uiScale();
    editSkins() = {.normal = _textures->getImage("shape-button"),
                   .hover = _textures->getImage("shape-button-down"),
                   .down = _textures->getImage("shape-button-down")};
    auto up = _textures->getImage("shape-close", 0x7C1D1D);
    editIcons() = {
        .normal = up, .hover = _textures->getImage("shape-close"), .down = _textures->getImage("shape-close")};
    // The vertical offset is half of the sum of half the icon's height and 2 scaled units: a
    // height of 20 at scale 1 gives -(10 + 2) / 2 = -6.
    setIconOffset({0, -(up->height() / 2 + 2 * u) / 2});
    setUseHandCursor(true);
}

void ButtonRemoveShape::onDispose() {
    // The button is torn down before the textures that supplied its skins and icons.
    Button::onDispose();
    disposeAndClear(_textures);
}

ButtonShapeColor::ButtonShapeColor() {
    _textures = make<TextureManager>();
    editSkins() = {.normal = _textures->getImage("shape-button")};
    setUseHandCursor(true);
}

void ButtonShapeColor::construct() {
    Button::construct();
    _dot = _textures->getImage("dot-44");
    _dot->alignPivot();
    // The width is used for both axes, which centres the dot on a square skin: a side of 44 puts
    // it at (22, 22).
    const double side = skins().normal->width();
    _dot->setPosition(side / 2, side / 2);
    // Touches pass through the dot to the button beneath.
    _dot->setTouchable(false);
    addChild(_dot);
}

void ButtonShapeColor::setColor(Rgb color) {
    // The dot exists only between `construct` and disposal; a colour set outside that time is
    // dropped and not remembered.
    if (_dot)
        _dot->setColor(color);
}

void ButtonShapeColor::onDispose() {
    Button::onDispose();
    _dot = nullptr;
    disposeAndClear(_textures);
}

} // namespace lm::drawing
