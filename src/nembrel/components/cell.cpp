/*
 * Draws a rectangular background as one of five interchangeable boxes, swaps them on pointer
 * events, and combines the result with a rounded triangle into a button. In a cell, a look reaches
 * the screen through show(), which clears the graphics and draws one box; changing a box by itself
 * draws nothing. The triangle is rebuilt from one fixed outline, then turned and stretched to fit.
 * The button recolours it from the cell's pointer events.
 */
#include "nembrel/components/cell.h"

#include "platform/display/input/mouse_event.h"
#include "platform/display/pixels.h"

namespace lm::nembrel {

using display::MouseEvent;

Cell::Cell(int width, int height) : _width(width), _height(height) {
    const auto look = [&](Rgb background) { return make<Box>(width, height, 0, *LINE_COLOR, 1, background, 1); };
    overBox = look(*BACKGROUND_COLOR_OVER);
    enabledBox = look(*BACKGROUND_COLOR_ENABLED);
    disabledBox = look(*BACKGROUND_COLOR_DISABLED);
    activeBox = look(*BACKGROUND_COLOR_ACTIVE);
    downBox = look(*BACKGROUND_COLOR_DOWN);
}

void Cell::construct() {
    VectorSprite::construct();
    show(enabledBox);
    on(MouseEvent::ROLL_OVER, this, [this] { mouseHandler("over"); });
    on(MouseEvent::ROLL_OUT, this, [this] { mouseHandler("out"); });
    on(MouseEvent::MOUSE_DOWN, this, [this] { mouseHandler("down"); });
    on(MouseEvent::MOUSE_UP, this, [this] { mouseHandler("up"); });
    // Style changes made after construction show once the cell is on the stage.
    once(ADDED_TO_STAGE, this, [this] { showResting(); });
}

Value Cell::getProperty(const QString& name) const {
    const auto found = _params.find(name);
    return found == _params.end() ? Value() : found->second;
}

void Cell::show(const Ref<Box>& look) {
    clearGraphics();
    _shown = look.get();
    look->draw(*this);
}

// An idle cell shows overBox again on up, because the pointer is still on it after the release,
// and enabledBox on out. An active cell ignores over, shows downBox while pressed and returns to
// activeBox on up or out. An unknown kind changes nothing.
void Cell::mouseHandler(const QString& kind) {
    if (!_mouseEnabled)
        return;
    if (kind == "out")
        showResting();
    else if (kind == "over" && !_isActive)
        show(overBox);
    else if (kind == "down")
        show(downBox);
    else if (kind == "up")
        show(_isActive ? activeBox : overBox);
}

void Cell::setActive(bool active) {
    _isActive = active;
    show(active ? activeBox : enabledBox);
}

// Sizes all five boxes, which fits the new one to the cell. The box must not be null, and it
// appears at the next show() of its look.
void Cell::replaceBox(Ref<Box>& slot, Ref<Box> box) {
    slot = std::move(box);
    for (const auto& look : looks()) {
        look->setWidth(_width);
        look->setHeight(_height);
    }
}

void Cell::background(Box& box, Rgb color, double alpha) {
    box.setBackgroundColor(color);
    box.setBackgroundAlpha(alpha);
}

// With −1 the stored thickness stays as it was while colour and alpha are still set; a later call
// with another thickness turns the outline on again.
void Cell::line(Box& box, int thickness, Rgb color, double alpha) {
    box.showLines(thickness != -1);
    if (thickness != -1)
        box.setLineThickness(thickness);
    box.setLineColor(color);
    box.setLineAlpha(alpha);
}

void Cell::setEnabledBackground(Rgb color, double alpha) {
    background(*enabledBox, color, alpha);
    show(enabledBox);
}

void Cell::setEnabledLine(int thickness, Rgb color, double alpha) {
    line(*enabledBox, thickness, color, alpha);
    show(enabledBox);
}

void Cell::setCornerRadius(double radius) {
    for (const auto& look : looks())
        look->setRadius(radius);
    show(enabledBox);
}

// The flag makes mouseHandler() return early, which keeps a pointer event from replacing the
// disabled look. Enabling goes back to the active or the enabled look, whichever the cell rests
// in.
void Cell::setMouseEnabled(bool enabled) {
    _mouseEnabled = enabled;
    setTouchable(enabled);
    if (enabled)
        showResting();
    else
        show(disabledBox);
}

Arrow::Arrow(const QString& side, int width, int height, Rgb color)
    : _shape(make<display::VectorSprite>()), _container(make<display::VectorSprite>()), _color(color), _width(width),
      _height(height) {
    pointToSide(side);
}

void Arrow::construct() {
    VectorSprite::construct();
    _container->setTouchable(false);
    _container->addChild(_shape);
    addChild(_container);
    render();
    on(ADDED_TO_STAGE, this, &Arrow::render);
}

void Arrow::setSize(double width, double height) {
    _width = toInt(width);
    _height = toInt(height);
    render();
}

void Arrow::setColor(Rgb color) {
    _color = color;
    render();
}

// Until construct() has put the container into the arrow there is nothing to render, so the
// constructor's call just stores the angle.
void Arrow::pointToSide(const QString& side) {
    _degrees = side == "right" ? 0 : side == "bottom" ? 90 : side == "left" ? 180 : 270;
    if (_container->parent())
        render();
}

void Arrow::render() {
    // Scale, rotation and position are reset because the bounds measured below must start from the
    // bare outline, not from the previous render's result.
    _shape->clearGraphics();
    _container->setScale(1);
    _container->setRotation(0);
    _container->setPosition(0, 0);
    QPainterPath path(QPointF(6, 5));
    path.lineTo(30, 45);
    path.quadTo(33, 50, 30, 55);
    path.lineTo(6, 95);
    path.quadTo(4, 100, 0, 98);
    path.lineTo(0, 2);
    path.quadTo(4, 0, 6, 5);
    _shape->drawPath(path, display::toColor(_color), Qt::NoPen);
    const QRectF drawn = _shape->graphicsBounds();
    // Puts the middle of the shape on the container's origin, so that the turn goes round the
    // middle.
    _shape->setPosition(-std::floor(drawn.right() / 2), -std::floor(drawn.bottom() / 2));
    _container->setRotation(toRadians(_degrees));
    const QRectF turned = _container->bounds();
    if (turned.width() > 0 && turned.height() > 0) {
        // The container scales along its own axes, which a quarter turn lays across the screen's.
        const bool isAcross = std::lround(_degrees / 90) % 2 != 0;
        // Say a 50 by 30 arrow points to the bottom and its turned bounds are 100 by 30: across is
        // 0.5 and down is 1, so the container's x scale gets 1 and its y scale 0.5.
        const double across = _width / turned.width(), down = _height / turned.height();
        _container->setScaleX(isAcross ? down : across);
        _container->setScaleY(isAcross ? across : down);
    }
    // The centred shape reaches to the negative side of the origin; this moves its top left corner
    // to 0, 0.
    const QRectF placed = _container->bounds();
    _container->setPosition(_container->x() - placed.left(), _container->y() - placed.top());
}

// The arrow's size is cut to whole numbers: a 20 by 15 button gets an 8 by 7 arrow.
ArrowButton::ArrowButton(const QString& dir, int width, int height)
    : _cell(make<Cell>(width, height)), _arrow(make<Arrow>(dir, int(width * 0.4), int(height * 0.5), 0x000000)),
      _width(width), _height(height) {}

void ArrowButton::construct() {
    VectorSprite::construct();
    // The pointer has to pass through the arrow, or the cell beneath would miss its events there.
    _arrow->setTouchable(false);
    for (const auto& look : _cell->looks())
        look->setRadius(4);
    _cell->enabledBox->setBackgroundColor(0xF2F2F2);
    _cell->overBox->setBackgroundColor(0xFFFFFF);
    _cell->downBox->setBackgroundColor(0xFFFFFF);
    for (const auto& look : {_cell->enabledBox, _cell->overBox, _cell->downBox})
        look->setLineColor(0xFFFFFF);
    once(ADDED_TO_STAGE, this, [this] {
        addChild(_cell);
        addChild(_arrow);
        _arrow->setPosition((_width - _arrow->width()) / 2, (_height - _arrow->height()) / 2);
        _cell->on(MouseEvent::ROLL_OVER, this, [this] { _arrow->setColor(0x000000); });
        _cell->on(MouseEvent::MOUSE_UP, this, [this] { _arrow->setColor(0x000000); });
        _cell->on(MouseEvent::ROLL_OUT, this, [this] { _arrow->setColor(0x000000); });
        _cell->on(MouseEvent::MOUSE_DOWN, this, [this] { _arrow->setColor(0x999999); });
    });
}

void ArrowButton::setLineColor(Rgb color) {
    for (const auto& look : _cell->looks())
        look->setLineColor(color);
}

void ArrowButton::setPixelHinting(bool hinting) {
    for (const auto& look : _cell->looks())
        look->setPixelHinting(hinting);
}

} // namespace lm::nembrel
