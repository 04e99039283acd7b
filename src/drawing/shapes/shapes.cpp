/*
 * Creates, draws and edits rectangles, ellipses and lines on a drawing canvas. A drag previews a
 * new shape and, on release, turns its two end points into a memento that a CMDNewShape carries to
 * the command manager. Existing shapes work through mementos too: moving a control dot takes the
 * present state as a memento, changes some fields and applies it, while restoreFromMemento copies
 * the fields back and redraws. Drawing rebuilds the body first and places the controls afterwards,
 * since dots and buttons depend on the new size and angle.
 */
#include "drawing/shapes/shapes.h"

#include "controls/widgets/dashed_line.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/draw_canvas.h"
#include "drawing/cmd/shape_commands.h"
#include "foundation/designpatterns/unique_id.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/image.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/cursors.h"
#include "platform/runtime/window/window.h"

#include <numbers>

namespace lm::drawing {

using display::MouseEvent;

namespace {

constexpr double Pi = std::numbers::pi;

// Turns the point about the origin: (10, 0) turned by Pi / 2 becomes (0, 10).
QPointF rotated(QPointF point, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {point.x() * c - point.y() * s, point.x() * s + point.y() * c};
}

double lengthOf(QPointF point) {
    return std::hypot(point.x(), point.y());
}

/// Each kind's drag in progress; one at a time per kind.
std::map<QString, Weak<ShapeDrag>>& drags() {
    // The entries are weak, so the map keeps no drag alive. A finished drag may leave its entry
    // behind, which is why readers have to expect null.
    static std::map<QString, Weak<ShapeDrag>> running;
    return running;
}

/// The canvas's own scale on the stage, by which a pointer's displacement on the stage becomes one on the canvas.
double stageScaleOf(const display::DisplayObject& object) {
    // The determinant is the factor by which areas grow, so its root is the factor for lengths: a
    // canvas shown at half size in both directions has determinant 0.25 and scale 0.5. Zero and
    // non-finite results become 1 because follow divides by the answer.
    const double scale = std::sqrt(std::abs(object.transformTo(nullptr).determinant()));
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

/// Buttons stand above their point.
void pivotAtBottomCentre(kit::Button& button) {
    // The size is read after validate so that the pivot rests on a laid-out width and height.
    button.validate();
    button.setPivotX(button.width() / 2);
    button.setPivotY(button.height());
}

} // namespace

// --- the creation drag ---

ShapeDrag::ShapeDrag(Kind kind, drawcanvas::DrawCanvas& canvas, const Color& color, QPointF start)
    : _kind(std::move(kind)), _canvas(&canvas), _color(color), _start(start), _current(start) {}

void ShapeDrag::start(const Kind& kind, drawcanvas::DrawCanvas& canvas, const Color& color, QPointF start) {
    // Disposing the earlier drag takes its listeners and preview away, so one pointer movement
    // can't drive two drags of the same type. Drags of different types have separate entries and
    // leave each other alone.
    if (const auto before = drags()[kind.type].lock())
        before->dispose();
    // This local reference ends with the function and the map holds a weak one, so the drag lives
    // by the hold it takes on itself in construct and gives up in onDispose.
    const auto drag = make<ShapeDrag>(kind, canvas, color, start);
    drags()[kind.type] = drag;
}

ShapeDrag* ShapeDrag::running(const QString& type) {
    // A lookup with find adds no empty entry for an unknown type. The pointer answered keeps
    // nothing alive, so it should not be stored.
    const auto found = drags().find(type);
    return found == drags().end() ? nullptr : found->second.get();
}

void ShapeDrag::construct() {
    Object::construct();
    holdSelf();
    // Noted before the first move arrives, so that follow has a position to measure the first
    // displacement from.
    _pointer = display::nativeStage().mousePosition();
    _preview = make<display::Shape>();
    _preview->setTouchable(false);
    if (auto canvas = _canvas.lock())
        canvas->addChild(_preview);
    // Start and current are still the same point here, so the first preview has no extent.
    _kind.drawPreview(*_preview, _start, _current, _color);
    auto& stage = display::nativeStage();
    stage.on(MouseEvent::MOUSE_MOVE, this, &ShapeDrag::onMove);
    stage.on(MouseEvent::MOUSE_UP, this, &ShapeDrag::onRelease);
}

void ShapeDrag::follow(QPointF stagePosition) {
    // The pointer moves in stage pixels; the canvas may be scaled to a recording's viewport.
    const auto canvas = _canvas.lock();
    // With the canvas gone the scale of 1 just keeps the arithmetic defined, as onRelease then
    // creates no shape.
    const double scale = canvas ? stageScaleOf(*canvas) : 1;
    // Displacements are added up, so the start point never has to be mapped to the stage. At a
    // scale of 0.5, a pointer going from 100 to 130 on the stage moves the current point by 60 on
    // the canvas.
    _current += (stagePosition - _pointer) / scale;
    // The next displacement counts from here; without this the distance already covered would be
    // added again.
    _pointer = stagePosition;
}

void ShapeDrag::onMove(MouseEvent& event) {
    follow(event.stagePosition);
    _preview->clear();
    _kind.drawPreview(*_preview, _start, _current, _color);
}

void ShapeDrag::onRelease(MouseEvent& event) {
    // Disposing gives up the drag's hold on itself, so this reference keeps the object alive until
    // the handler returns.
    const auto self = ref(this);
    // The button may come up at a position that no move has reported, so the end point is brought
    // up to date before the memento is made.
    follow(event.stagePosition);
    const auto canvas = _canvas.lock();
    // A drag that is too small gives a null memento. Then, or when the canvas has gone, no command
    // is made and the drag simply ends.
    if (const auto memento = _kind.memento(_start, _current, _color); memento && canvas) {
        const auto command = make<CMDNewShape>();
        command->setShapeType(_kind.type);
        command->setShapeId(UNIQUE_ID::create(_kind.type));
        command->setSettings(memento);
        command->setCanvasId(canvas->remoteId());
        command->setIsSender(true);
        drawcanvas::CanvasCommandManager::execute(command);
    }
    dispose();
}

// Reached both from onRelease and from start when a newer drag takes over, so the preview and the
// stage listeners are removed here for both ways of ending.
void ShapeDrag::onDispose() {
    auto& stage = display::nativeStage();
    stage.off(MouseEvent::MOUSE_MOVE, this);
    stage.off(MouseEvent::MOUSE_UP, this);
    if (_preview) {
        _preview->removeFromParent();
        disposeAndClear(_preview);
    }
    // Both callers in this class hold a reference of their own during dispose, so the object
    // outlasts this line and the base can still finish.
    letGo();
    Object::onDispose();
}

// --- rectangle and ellipse ---

void BoxShape::newColors(const Color& chosen, Color& fill, Color& border) {
    // The fill keeps the chosen colour and loses just its alpha, so raising the alpha later brings
    // that colour out.
    fill = chosen;
    fill.alpha = 0;
    // The border is derived from a colour whose alpha is already 0, so its own alpha is set
    // explicitly.
    border = fill.darken(0.4);
    border.alpha = 1;
}

// Turns two opposite corners, in whichever order, into a box given by its centre. At a ui scale of
// 1 and with both sides above their minimum, a drag from (300, 200) to (100, 80) is 200 by 120
// with its centre at (200, 140).
Ref<ShapeMemento> BoxShape::newMemento(const QString& type, QPointF start, QPointF current, const Color& chosen,
                                       bool addBorder) {
    const double u = uiScale();
    const double minX = std::min(start.x(), current.x()), minY = std::min(start.y(), current.y());
    double w = std::abs(current.x() - start.x()), h = std::abs(current.y() - start.y());
    // Both sides must exceed 50 design pixels, so a long flat drag makes nothing. The negated form
    // also refuses NaN, which fails every such comparison.
    if (!(w > 50 * u && h > 50 * u))
        return nullptr;
    // A side below its minimum becomes 200 design pixels, not the minimum itself. The centre is
    // worked out afterwards, so the box keeps its smaller coordinate and grows towards the larger
    // one.
    if (w < MIN_WIDTH())
        w = 200 * u;
    if (h < MIN_HEIGHT())
        h = 200 * u;
    Color fill, border;
    newColors(chosen, fill, border);
    auto memento = as<BoxMemento>(ShapeMemento::forType(type));
    memento->x = minX + w / 2;
    memento->y = minY + h / 2;
    // The preview's stroke is centred on the box edge and reaches 2 design pixels beyond it on
    // each side. A rectangle draws its border inside its size, so adding 4 keeps the outer edge
    // where the preview showed it; an ellipse centres its outline on its size and needs nothing
    // added.
    memento->width = addBorder ? w + 4 * u : w;
    memento->height = addBorder ? h + 4 * u : h;
    memento->rotation = 0;
    memento->strokeThickness = 4 * u;
    memento->strokeColor = border.rgb();
    memento->strokeAlpha = border.alpha;
    memento->fillColor = fill.rgb();
    memento->fillAlpha = fill.alpha;
    return memento;
}

void BoxShape::construct() {
    ShapeObject::construct();
    const double u = uiScale();
    _centerDot = textures().getImage("dot-20", 0xE3E4E5);
    _centerDot->setSize(10 * u, 10 * u);
    _centerDot->alignPivot();
    _centerDot->setTouchable(false);
    _rotationLine = make<DashedLine>();
    _btnRemove = make<ButtonRemoveShape>();
    _btnFillColor = make<ButtonShapeColor>();
    _btnBorderColor = make<ButtonShapeColor>();
    _buttons = {_btnRemove, _btnBorderColor, _btnFillColor};
    _btnRemove->on(kit::Button::TRIGGERED, this, [this] { deleteMe(); });
    _btnFillColor->on(kit::Button::TRIGGERED, this, [this] {
        // Raised before the callout opens, so that the touch on the button doesn't take the
        // controls away as well.
        guard();
        _pressed = _btnFillColor;
        openColorPickerCallout(*_btnFillColor, _fillColor);
    });
    _btnBorderColor->on(kit::Button::TRIGGERED, this, [this] {
        guard();
        _pressed = _btnBorderColor;
        openColorPickerCallout(*_btnBorderColor, _lineColor, _lineThickness);
    });
}

// Each move starts from a memento of the present state, so the change function writes just the
// fields its dot governs and the others pass through as they are. It gets the dot's position
// relative to the box's centre. Moves are applied with false, the release with true.
Ref<ControlDot> BoxShape::makeDot(std::function<void(BoxMemento&, double x, double y)> change) {
    auto dot =
        make<ControlDot>(ControlDot::MoveHandler{this,
                                                 [this, change = std::move(change)](ControlDot*, double x, double y) {
                                                     const auto memento = as<BoxMemento>(getMemento());
                                                     change(*memento, x, y);
                                                     applyTransformation(memento, false);
                                                 }},
                         ControlDot::ReleaseHandler{this, [this] {
                                                        guard();
                                                        applyTransformation(shapeMemento(), true);
                                                    }});
    // Subclasses address the dots by index in placeDots and controls, so the order of the makeDot
    // calls in their construct must match those indices.
    _dots.push_back(dot);
    return dot;
}

// Makes canRemoveControls answer false for 30 ms, so that a touch ending on a dot or colour button
// isn't also taken as a wish to leave editing.
void BoxShape::guard() {
    _flagDotRelease = true;
    after(30ms, [this] { _flagDotRelease = false; });
}

// The region is ignored and the whole box described. The subclass supplies the object through
// emptyMemento, so the memento has the exact type that restoreFromMemento asks for.
Ref<IMemento> BoxShape::getMemento(std::optional<QRectF>) {
    auto memento = emptyMemento();
    memento->id = _id;
    memento->x = x();
    memento->y = y();
    memento->width = shapeWidth();
    memento->height = shapeHeight();
    memento->rotation = _shapeRotation;
    memento->fillColor = _fillColor.rgb();
    memento->fillAlpha = _fillColor.alpha;
    memento->strokeThickness = _lineThickness;
    memento->strokeColor = _lineColor.rgb();
    memento->strokeAlpha = _lineColor.alpha;
    return memento;
}

void BoxShape::restoreFromMemento(const Ref<IMemento>& memento) {
    const auto box = as<BoxMemento>(memento);
    if (!box)
        return;
    const auto kind = emptyMemento();
    const auto& given = *box;
    const auto& expected = *kind;
    // Rectangle and ellipse mementos share BoxMemento as their base, so the cast above accepts
    // either. Comparing the dynamic types keeps one kind of shape from taking over the state of
    // the other.
    if (typeid(given) != typeid(expected))
        return;
    setPosition(box->x, box->y);
    _shapeWidth = box->width;
    _shapeHeight = box->height;
    _shapeRotation = box->rotation;
    _fillColor.setRgb(box->fillColor);
    _fillColor.alpha = box->fillAlpha;
    _lineColor.setRgb(box->strokeColor);
    _lineColor.alpha = box->strokeAlpha;
    _lineThickness = box->strokeThickness;
    redraw();
}

void BoxShape::showControls() {
    ShapeObject::showControls();
    for (const auto& control : controls())
        addChild(control);
    for (const auto& button : _buttons)
        pivotAtBottomCentre(*button);
    // The remove button stays 6 design pixels above the centre at any rotation; placeButtons moves
    // just the other two.
    _btnRemove->setPosition(0, -6 * uiScale());
    _btnFillColor->setColor(_fillColor.rgb());
    _btnBorderColor->setColor(_lineColor.rgb());
    // Ends in a redraw because the dots and the colour buttons get their positions while the body
    // is drawn.
    redraw();
}

// The controls leave the display list but stay owned by the members, so showControls can add the
// same objects again.
void BoxShape::removeControls() {
    ShapeObject::removeControls();
    for (const auto& control : controls())
        control->removeFromParent();
}

void BoxShape::placeControls() {
    // This check matters beyond saving work: placeButtons adds the buttons as children, which
    // would bring them back on a shape that isn't being edited.
    if (!_editModus)
        return;
    placeDots();
    placeButtons();
}

void BoxShape::placeButtons() {
    // The colour buttons stand on the box's own horizontal axis, at a quarter and a half of the
    // width from the centre. For a width of 200 and no rotation they are at x -50 and -100; after
    // half a turn they are at 50 and 100.
    const double w = _shapeWidth, c = std::cos(_shapeRotation), s = std::sin(_shapeRotation);
    _btnFillColor->setPosition(c * -w / 4, s * -w / 4);
    _btnBorderColor->setPosition(c * -w / 2, s * -w / 2);
    std::vector<Ref<kit::Button>> order = _buttons;
    // Buttons are added from the smallest y to the largest, so one further down covers one further
    // up where they overlap. Without rotation both colour buttons have the same y, and the stable
    // sort keeps the border button before the fill button as in the list. Sorting a copy leaves
    // that list unchanged.
    std::ranges::stable_sort(order, {}, [](const Ref<kit::Button>& button) { return button->y(); });
    for (const auto& button : order)
        addChild(button);
}

bool BoxShape::canRemoveControls(const display::Touch& touch) {
    // The colour buttons aren't tested for hovering; their handlers raise this flag instead.
    if (_flagDotRelease)
        return false;
    return std::ranges::none_of(_dots, [&](const Ref<ControlDot>& dot) { return dot->isHovering(touch); });
}

// The target is compared by identity to tell which button's callout the colour belongs to. For any
// other target no colour changes, though the shape is still redrawn.
void BoxShape::onSelectedColor(display::DisplayObject& target, const Color& color, double lineThickness) {
    if (&target == _btnFillColor.get()) {
        _btnFillColor->setColor(color.rgb());
        _fillColor = color;
    } else if (&target == _btnBorderColor.get()) {
        _btnBorderColor->setColor(color.rgb());
        _lineColor = color;
        // A negative thickness stands for none chosen and leaves the present one as it is; 0 is
        // accepted.
        if (lineThickness >= 0)
            _lineThickness = lineThickness;
    }
    redraw();
}

void BoxShape::onDispose() {
    // The member is emptied before the loop runs, so nothing called during the disposal can find a
    // button that is already disposed of.
    for (const auto& button : std::exchange(_buttons, {})) {
        button->off(kit::Button::TRIGGERED, this);
        button->removeFromParent();
        button->dispose();
    }
    for (const auto& dot : std::exchange(_dots, {})) {
        dot->removeFromParent();
        dot->dispose();
    }
    for (display::DisplayObject* part :
         std::initializer_list<display::DisplayObject*>{_centerDot.get(), _rotationLine.get()})
        if (part) {
            part->removeFromParent();
            part->dispose();
        }
    runtime::mainWindow().setCursor(runtime::cursors::ARROW);
    ShapeObject::onDispose();
}

void RectangleObject::startDrawing(drawcanvas::DrawCanvas& target, const Color& color, QPointF start) {
    ShapeDrag::start({ShapeTypes::RECTANGLE,
                      [](display::Shape& preview, QPointF from, QPointF to, const Color& chosen) {
                          Color fill, border;
                          newColors(chosen, fill, border);
                          // Normalizing orders the corners, so a drag up or to the left still
                          // gives a box of positive size.
                          const QRectF box = QRectF(from, to).normalized();
                          preview.fillRect(box, fill.rgb(), 0);
                          QPainterPath outline;
                          outline.addRect(box);
                          QPen pen(QColor::fromRgb(border.rgb()), 4 * uiScale());
                          // The miter join gives the preview the square corners that the four bars
                          // in draw produce.
                          pen.setJoinStyle(Qt::MiterJoin);
                          preview.stroke(outline, pen);
                      },
                      [](QPointF from, QPointF to, const Color& chosen) {
                          return newMemento(ShapeTypes::RECTANGLE, from, to, chosen, true);
                      }},
                     target, color, start);
}

void RectangleObject::construct() {
    BoxShape::construct();
    // The four corners resize symmetrically about the centre.
    for (int corner = 0; corner < 4; ++corner)
        makeDot([this](BoxMemento& memento, double x, double y) {
            // Turning the dot's direction back by the rotation gives its offset along the box's
            // own axes, and doubling that gives the full side because the centre stays put. A dot
            // at (60, 40) on an unrotated box asks for 120 by 80.
            const double r = std::hypot(x, y), a = std::atan2(y, x);
            const double w = std::abs(2 * std::cos(a - _shapeRotation) * r);
            const double h = std::abs(2 * std::sin(a - _shapeRotation) * r);
            // Each side is checked by itself, so one can go on changing while the other has
            // reached its limit. A value out of range is dropped, not clamped, and the side keeps
            // its last size.
            if (w >= _minWidth && w <= _maxWidth)
                memento.width = w;
            if (h >= _minHeight && h <= _maxHeight)
                memento.height = h;
        });
    makeDot([this](BoxMemento& memento, double x, double y) {
        // The dot's resting place is below the box, a quarter turn from the x axis, so that
        // quarter is taken off: a dot at (0, 150) means no rotation and one at (-150, 0) means Pi
        // / 2.
        memento.rotation = std::atan2(y, x) - Pi / 2;
        // While this is false placeDots leaves the dot alone, so it can be dragged at any distance
        // without jumping back to its place near the box.
        _alignRotationDot = false;
    });
    // The rotation dot stays under the finger during its own commit, and snaps back once it is let go.
    _dots[4]->on(display::TouchEvent::TOUCH, this, [this](display::TouchEvent& event) {
        if (event.touchOn(_dots[4].get(), display::TouchPhase::Ended))
            _alignRotationDot = true;
    });
}

// The rotation line comes before its dot, so the dot is added over the end of the line.
std::vector<Ref<display::DisplayObject>> RectangleObject::controls() {
    return {_dots[0], _dots[1],   _dots[2],   _dots[3],      _rotationLine,
            _dots[4], _centerDot, _btnRemove, _btnFillColor, _btnBorderColor};
}

void RectangleObject::draw() {
    const double w = _shapeWidth, h = _shapeHeight, t = _lineThickness;
    auto& shape = *_shape;
    shape.setRotation(0);
    shape.clear();
    // The fill is inset by the border's thickness, so it doesn't show through a translucent
    // border.
    shape.fillRect({t, t, w - 2 * t, h - 2 * t}, _fillColor.rgb(), _fillColor.alpha);
    // The top and bottom bars span the full width and the side bars fit between them, so no corner
    // is painted twice and a translucent border looks even. For 200 by 100 with a thickness of 4,
    // the side bars are 92 high.
    for (const QRectF& bar :
         {QRectF(0, 0, w, t), QRectF(w - t, t, t, h - 2 * t), QRectF(0, h - t, w, t), QRectF(0, t, t, h - 2 * t)})
        shape.fillRect(bar, _lineColor.rgb(), _lineColor.alpha);
    // The body is drawn from its top left corner; the pivot puts its middle on the shape's origin,
    // so the rotation turns it about the centre.
    shape.setPivotX(w / 2);
    shape.setPivotY(h / 2);
    shape.setRotation(_shapeRotation);
    // Comes after pivot and rotation are set, since placeDots maps through the body's transform.
    // The rotation line follows last because it ends at the dot just placed.
    placeControls();
    if (_editModus)
        _rotationLine->draw(0, 0, _dots[4]->x(), _dots[4]->y());
}

void RectangleObject::placeDots() {
    const double w = _shapeWidth, h = _shapeHeight;
    // Maps points of the body's drawing to the shape's coordinates with pivot and rotation
    // included. On an unrotated 200 by 100 box the corner (0, 0) lands at (-100, -50).
    const QTransform body = _shape->transform();
    const QPointF corners[] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i)
        _dots[i]->setPosition(body.map(corners[i]));
    if (_alignRotationDot)
        _dots[4]->setPosition(body.map(QPointF(w / 2, h + 80 * uiScale())));
}

void EllipseObject::startDrawing(drawcanvas::DrawCanvas& target, const Color& color, QPointF start) {
    ShapeDrag::start({ShapeTypes::ELLIPSE,
                      [](display::Shape& preview, QPointF from, QPointF to, const Color& chosen) {
                          Color fill, border;
                          newColors(chosen, fill, border);
                          QPainterPath ellipse;
                          ellipse.addEllipse(QRectF(from, to).normalized());
                          preview.fill(ellipse, fill.rgb(), 0);
                          preview.stroke(ellipse, 4 * uiScale(), border.rgb());
                      },
                      [](QPointF from, QPointF to, const Color& chosen) {
                          return newMemento(ShapeTypes::ELLIPSE, from, to, chosen, false);
                      }},
                     target, color, start);
}

void EllipseObject::construct() {
    BoxShape::construct();
    _shape->setPreciseHitTest(true);
    // The outline has a shape of its own so that its alpha can differ from the fill's. It takes no
    // touches and leaves them to the body.
    _stroke = addChild(make<display::Shape>());
    _stroke->setTouchable(false);
    // This dot sits at the end of the horizontal axis, so its direction is the rotation and its
    // distance half the width: (0, 80) gives a quarter turn and a width of 160. The rotation
    // follows even when the width is out of range.
    makeDot([this](BoxMemento& memento, double x, double y) {
        memento.rotation = std::atan2(y, x);
        if (const double w = 2 * std::hypot(x, y); w >= _minWidth && w <= _maxWidth)
            memento.width = w;
    });
    // Only the offset across the rotated horizontal axis counts, so sliding the dot sideways
    // changes nothing. Without rotation, a dot at (30, 50) gives a height of 100.
    makeDot([this](BoxMemento& memento, double x, double y) {
        const double r = std::hypot(x, y), a = std::atan2(y, x);
        if (const double h = std::abs(2 * std::sin(a - _shapeRotation) * r); h >= _minHeight && h <= _maxHeight)
            memento.height = h;
    });
    // Both sides become twice the distance from the centre, so this dot turns the ellipse into a
    // circle: (30, 40) gives 100 by 100. Where the limits of width and height differ, one side may
    // change alone.
    makeDot([this](BoxMemento& memento, double x, double y) {
        const double d = 2 * std::hypot(x, y);
        if (d >= _minWidth && d <= _maxWidth)
            memento.width = d;
        if (d >= _minHeight && d <= _maxHeight)
            memento.height = d;
    });
}

std::vector<Ref<display::DisplayObject>> EllipseObject::controls() {
    return {_rotationLine, _dots[0], _dots[1], _dots[2], _centerDot, _btnRemove, _btnFillColor, _btnBorderColor};
}

void EllipseObject::draw() {
    const double w = _shapeWidth, h = _shapeHeight, t = _lineThickness;
    for (auto* shape : {_shape.get(), _stroke.get()}) {
        shape->setScale(1);
        shape->setRotation(0);
        shape->clear();
    }
    QPainterPath fill;
    // The fill ends a quarter of the thickness inside the outline's middle, so its edge is hidden
    // under the stroke and no gap shows. For a width of 200 and a thickness of 4 the fill's radius
    // is 99, while the stroke covers 98 to 102.
    fill.addEllipse(QPointF(0, 0), (w - t / 2) / 2, (h - t / 2) / 2);
    _shape->fill(fill, _fillColor.rgb(), _fillColor.alpha);
    _shape->setRotation(_shapeRotation);
    QPainterPath outline;
    outline.addEllipse(QPointF(0, 0), w / 2, h / 2);
    QPen pen(QColor::fromRgb(_lineColor.rgb()), t);
    _stroke->stroke(outline, pen);
    // The pen's colour is opaque, as QColor::fromRgb ignores alpha; the transparency is applied to
    // the outline as a whole.
    _stroke->setAlpha(_lineColor.alpha);
    _stroke->setRotation(_shapeRotation);
    placeControls();
    if (_editModus)
        _rotationLine->draw(0, 0, _dots[0]->x(), _dots[0]->y());
}

void EllipseObject::placeDots() {
    // The ellipse is drawn around the origin, so its points need just the rotation. Sine and
    // cosine are equal at 45 degrees, so one factor serves both axes: for 200 by 100 the third dot
    // is near (70.7, 35.4), on the outline.
    const double w = _shapeWidth, h = _shapeHeight, c45 = std::cos(Pi / 4);
    _dots[0]->setPosition(rotated({w / 2, 0}, _shapeRotation));
    _dots[1]->setPosition(rotated({0, h / 2}, _shapeRotation));
    _dots[2]->setPosition(rotated({c45 * w / 2, c45 * h / 2}, _shapeRotation));
}

void EllipseObject::onDispose() {
    if (_stroke) {
        _stroke->removeFromParent();
        disposeAndClear(_stroke);
    }
    BoxShape::onDispose();
}

// --- line ---

void LineObject::startDrawing(drawcanvas::DrawCanvas& target, const Color& color, QPointF start) {
    ShapeDrag::start({ShapeTypes::LINE,
                      [](display::Shape& preview, QPointF from, QPointF to, const Color& chosen) {
                          preview.strokeLine(from, to, 4 * uiScale(), chosen.rgb(), chosen.alpha);
                      },
                      [](QPointF from, QPointF to, const Color& chosen) -> Ref<ShapeMemento> {
                          // The length is what counts here, so level and upright lines can be
                          // drawn, unlike boxes, which need both extents. NaN is refused as well.
                          if (!(lengthOf(to - from) > 50 * uiScale()))
                              return nullptr;
                          auto memento = make<LineMemento>();
                          // The end with the larger x comes first, whichever way the line was drawn.
                          const bool currentFirst = to.x() >= from.x();
                          // With equal x, as in an upright line, the release point comes first.
                          memento->from = currentFirst ? to : from;
                          memento->to = currentFirst ? from : to;
                          memento->strokeThickness = 4 * uiScale();
                          memento->strokeColor = chosen.rgb();
                          memento->strokeAlpha = chosen.alpha;
                          return memento;
                      }},
                     target, color, start);
}

void LineObject::construct() {
    ShapeObject::construct();
    _shape->setPreciseHitTest(true);
    // Dots and end points are both relative to the line's origin, so a dot's position goes into
    // the memento unconverted. Either dot changes its own end and leaves the other where it is.
    const auto dragEnd = [this](bool isFrom) {
        return ControlDot::MoveHandler{this, [this, isFrom](ControlDot*, double x, double y) {
                                           const auto memento = as<LineMemento>(getMemento());
                                           (isFrom ? memento->from : memento->to) = QPointF(x, y);
                                           applyTransformation(memento, false);
                                       }};
    };
    // One handler serves both dots, since the moves have already set the ends and what remains is
    // to commit the state.
    const ControlDot::ReleaseHandler release{this, [this] {
                                                 _flagDotRelease = true;
                                                 after(30ms, [this] { _flagDotRelease = false; });
                                                 applyTransformation(shapeMemento(), true);
                                             }};
    _dotFrom = make<ControlDot>(dragEnd(true), release);
    _dotTo = make<ControlDot>(dragEnd(false), release);
    _btnRemove = make<ButtonRemoveShape>();
    _btnBorderColor = make<ButtonShapeColor>();
    _btnRemove->on(kit::Button::TRIGGERED, this, [this] { deleteMe(); });
    _btnBorderColor->on(kit::Button::TRIGGERED, this, [this] {
        _flagDotRelease = true;
        after(30ms, [this] { _flagDotRelease = false; });
        openColorPickerCallout(*_btnBorderColor, _lineColor, _lineThickness);
    });
}

Ref<IMemento> LineObject::getMemento(std::optional<QRectF>) {
    auto memento = make<LineMemento>();
    memento->id = _id;
    memento->x = x();
    memento->y = y();
    // This is the angle that the last draw worked out from the end points.
    memento->rotation = _shapeRotation;
    memento->from = _from;
    memento->to = _to;
    memento->strokeColor = _lineColor.rgb();
    memento->strokeAlpha = _lineColor.alpha;
    memento->strokeThickness = _lineThickness;
    return memento;
}

void LineObject::restoreFromMemento(const Ref<IMemento>& memento) {
    const auto line = as<LineMemento>(memento);
    if (!line)
        return;
    setPosition(line->x, line->y);
    // A memento that lacks an end puts that end at the origin.
    _from = line->from.value_or(QPointF());
    _to = line->to.value_or(QPointF());
    _lineColor.setRgb(line->strokeColor);
    _lineColor.alpha = line->strokeAlpha;
    _lineThickness = line->strokeThickness;
    // This angle is provisional, as draw works it out again from the end points; the check keeps a
    // non-finite one out of the transform.
    _shape->setRotation(std::isfinite(line->rotation) ? line->rotation : 0);
    redraw();
}

void LineObject::draw() {
    const double t = _lineThickness, u = uiScale();
    const QPointF along = _to - _from;
    const double length = lengthOf(along);
    auto& shape = *_shape;
    // The bar is drawn along the x axis from its own origin, then moved to the first end and
    // turned. From (10, 10) to (40, 50) it is 50 long and turned by about 53 degrees.
    shape.setPosition(_from);
    shape.setRotation(0);
    shape.clear();
    shape.fillRect({0, -t / 2, length, t}, _lineColor.rgb(), _lineColor.alpha);
    shape.fillRect({0, -30 * u, length, 60 * u}, _lineColor.rgb(), 0);
    const double angle = std::atan2(along.y(), along.x());
    shape.setRotation(angle);
    _shapeRotation = angle;
    placeControls();
}

void LineObject::placeControls() {
    // Adding the buttons below would bring them back on a line that isn't being edited.
    if (!_editModus)
        return;
    _dotFrom->setPosition(_from);
    _dotTo->setPosition(_to);
    // A quarter of the way along, while the remove button takes the middle, so the two are apart:
    // on a line from (0, 0) to (100, 0) they stand at x 25 and 50.
    _btnBorderColor->setPosition(_from + (_to - _from) / 4);
    _btnRemove->setPosition((_from + _to) / 2);
    // The button with the larger y is added last and covers the other; on a level line that is the
    // colour button.
    if (_btnRemove->y() <= _btnBorderColor->y()) {
        addChild(_btnRemove);
        addChild(_btnBorderColor);
    } else {
        addChild(_btnBorderColor);
        addChild(_btnRemove);
    }
}

void LineObject::showControls() {
    ShapeObject::showControls();
    addChild(_dotFrom);
    addChild(_dotTo);
    addChild(_btnRemove);
    addChild(_btnBorderColor);
    pivotAtBottomCentre(*_btnRemove);
    pivotAtBottomCentre(*_btnBorderColor);
    _btnBorderColor->setColor(_lineColor.rgb());
    redraw();
}

void LineObject::removeControls() {
    ShapeObject::removeControls();
    for (display::DisplayObject* control : std::initializer_list<display::DisplayObject*>{
             _dotFrom.get(), _dotTo.get(), _btnRemove.get(), _btnBorderColor.get()})
        control->removeFromParent();
}

bool LineObject::canRemoveControls(const display::Touch& touch) {
    return !_flagDotRelease && !_dotFrom->isHovering(touch) && !_dotTo->isHovering(touch);
}

void LineObject::onSelectedColor(display::DisplayObject& target, const Color& color, double lineThickness) {
    // A colour for another target is ignored without a redraw.
    if (&target != _btnBorderColor.get())
        return;
    _btnBorderColor->setColor(color.rgb());
    _lineColor = color;
    if (lineThickness >= 0)
        _lineThickness = lineThickness;
    redraw();
}

void LineObject::onDispose() {
    for (kit::Button* button : std::initializer_list<kit::Button*>{_btnRemove.get(), _btnBorderColor.get()})
        if (button) {
            button->off(kit::Button::TRIGGERED, this);
            button->removeFromParent();
            button->dispose();
        }
    for (auto* dot : {_dotFrom.get(), _dotTo.get()})
        if (dot) {
            dot->removeFromParent();
            dot->dispose();
        }
    runtime::mainWindow().setCursor(runtime::cursors::ARROW);
    ShapeObject::onDispose();
}

} // namespace lm::drawing
