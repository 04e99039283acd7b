/*
 * Draws a button from four cells, one each for the up, over, down and hit-test states, and lets it
 * be dragged with the pointer. Each cell owns a shape, a label and a hidden mask that lends the
 * shape's outline to clip the label. The button's setters hand their values to the cells, which
 * construct() creates, so it has to run first. A cell's redraw() formats the label, fits the
 * shape, aligns the text and then renews the clip, each step relying on the one before. A drag
 * runs on frame events from startDrag() until the mouse is released or stopDrag() is called.
 */
#include "nembrel/components/x_button.h"

#include "platform/core/errors.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"

namespace lm::nembrel {

using display::MouseEvent;

ButtonCell::ButtonCell(XButton& button, Rgb background, Rgb line, unsigned width, unsigned height, unsigned radius,
                       const TextFormat& format)
    : _button(&button), _width(width), _height(height),
      _shape(make<Box>(width, height, 0, line, 1, background, 1, radius)), _mask(make<display::VectorSprite>()),
      _label(make<display::TextField>(QString(), format.over())), _format(format) {}

void ButtonCell::construct() {
    VectorSprite::construct();
    addChild(_mask);
    // The mask is never shown; only its graphics are read, as the outline for the label's clip
    // path.
    _mask->setVisible(false);
    addChild(_label);
}

// In text-only mode the stored size is ignored but kept, and fractions are rounded up so that no
// edge is cut: a label of 41.3 by 14.2 gives a shape of 42 by 15. A cell whose button is gone uses
// the stored size.
void ButtonCell::sizeShape() {
    XButton* button = _button.get();
    if (button && button->onlyText()) {
        // The label's own size: its bounds are cut by the clip, which follows this size.
        _shape->setWidth(std::ceil(_label->localBounds().width()));
        _shape->setHeight(std::ceil(_label->localBounds().height()));
    } else {
        _shape->setWidth(_width);
        _shape->setHeight(_height);
    }
}

// The shape is sized first because both the clip and the alignment are worked out from it.
void ButtonCell::placeLabel() {
    sizeShape();
    // The clip takes the shape's new size, as the shape does: in text-only mode a label that grows is shown whole,
    // not cut where the text ended when the cell was last drawn.
    if (_mask->hasGraphics()) {
        _mask->clearGraphics();
        _shape->draw(*_mask);
    }
    // The label is clipped to the state's shape.
    _label->setClipRect(
        QRectF(_shape->x() - _label->x(), _shape->y() - _label->y(), _shape->width(), _shape->height()));
    if (_label->text().isEmpty())
        return;
    // No alignment counts as left, and a value other than these three leaves the label where it
    // is. Only "center" also centres vertically: a 40 by 14 label in a 100 by 22 shape goes to
    // (30, 4), while "right" puts it at (60, 0).
    const QString align = _format.align.value_or("left");
    if (align == "center")
        _label->setPosition((_shape->width() - _label->localBounds().width()) / 2,
                            (_shape->height() - _label->localBounds().height()) / 2);
    else if (align == "left")
        _label->setPosition(0, 0);
    else if (align == "right")
        _label->setPosition(_shape->width() - _label->localBounds().width(), 0);
    // The clip is in the label's own coordinates, so it has to be renewed once the label has
    // moved: at (30, 4), with the shape at the origin, it starts at (-30, -4).
    _label->setClipRect(
        QRectF(_shape->x() - _label->x(), _shape->y() - _label->y(), _shape->width(), _shape->height()));
    clipLabelToShape();
}

void ButtonCell::clipLabelToShape() {
    // Within the box, the label also keeps inside the state's drawn shape, so rounded corners cut it too.
    if (_mask->hasGraphics())
        _label->setClipPath(_mask->graphicsArea().translated(_mask->position() - _label->position()));
    else
        _label->setClipPath(std::nullopt);
}

void ButtonCell::redraw() {
    XButton* button = _button.get();
    clearGraphics();
    const bool onlyText = button && button->onlyText();
    // Cells 1 and 2 are the over and down states, which underline the label in text-only mode.
    const bool isHoverState = button && (this == &button->cell(1) || this == &button->cell(2));
    // The shape turns transparent but still supplies the size and the clip.
    if (onlyText) {
        _shape->getInfos().backgroundAlpha = 0;
        _shape->getInfos().lineAlpha = 0;
    }
    // The underline goes into a copy, so the stored format keeps its own value, though a redraw
    // overrides it on the label.
    TextFormat format = _format;
    format.underline = onlyText && isHoverState;
    _label->setFormat(format.over());
    placeLabel();
    _shape->draw(*this);
    // On the first redraw the mask is still empty and placeLabel() leaves it so. It is filled
    // here, before the clip path is taken from it.
    _mask->clearGraphics();
    _shape->draw(*_mask);
    clipLabelToShape();
}

void ButtonCell::setLabel(const QString& text) {
    _label->setText(text);
    placeLabel();
}

// Does not lay the cell out again; the label's place and the shape follow at the next placeLabel()
// or redraw().
void ButtonCell::applyFormat(const TextFormat& format) {
    _format = format;
    _label->setFormat(format.over());
}

XButton::XButton(const QString& label, unsigned width, unsigned height, unsigned radius)
    : _label(label), _initialWidth(width), _initialHeight(height), _radius(radius) {}

void XButton::construct() {
    SimpleButton::construct();
    // Each pair is background, then line; the hit-test cell repeats the up colours.
    const std::array<std::pair<Rgb, Rgb>, 4> colours{{{*BACKGROUND_COLOR_UP, *LINE_COLOR_UP},
                                                      {*BACKGROUND_COLOR_OVER, *LINE_COLOR_OVER},
                                                      {*BACKGROUND_COLOR_DOWN, *LINE_COLOR_DOWN},
                                                      {*BACKGROUND_COLOR_UP, *LINE_COLOR_UP}}};
    for (int i = 0; i < 4; ++i)
        _cells[i] = make<ButtonCell>(*this, colours[i].first, colours[i].second, _initialWidth, _initialHeight, _radius,
                                     textformat);
    // The base class is named because this class's own setters of these names take a shape, not a
    // cell.
    display::SimpleButton::setUpState(_cells[0]);
    display::SimpleButton::setOverState(_cells[1]);
    display::SimpleButton::setDownState(_cells[2]);
    display::SimpleButton::setHitTestState(_cells[3]);
    // Redrawing compares a cell with cells 1 and 2, so it has to wait until all four exist.
    for (const auto& cell : _cells)
        cell->redraw();
    setUseHandCursor(false);
    setLabel(_label);
}

void XButton::setLabel(const QString& text) {
    _label = text;
    for (const auto& cell : _cells)
        cell->setLabel(text);
}

void XButton::redraw() {
    for (const auto& cell : _cells)
        cell->redraw();
}

void XButton::setOnlyText(bool onlyText) {
    _onlyText = onlyText;
    redraw();
}

// Measured on the up state alone, with its left and right margins added.
double XButton::textWidth() const {
    return cell(0).labelField()->localBounds().width() + cell(0).format().leftMargin + cell(0).format().rightMargin;
}

double XButton::textHeight() const {
    return cell(0).labelField()->localBounds().height();
}

// The stored size, which in text-only mode differs from the size drawn.
double XButton::width() const {
    return cell(0).storedWidth();
}
double XButton::height() const {
    return cell(0).storedHeight();
}

void XButton::setWidth(double width) {
    for (const auto& cell : _cells)
        cell->setStoredWidth(toUint32(width));
    redraw();
}

void XButton::setHeight(double height) {
    for (const auto& cell : _cells)
        cell->setStoredHeight(toUint32(height));
    redraw();
}

// A value of -1 leaves that dimension as it is, so (-1, 30) changes the height only.
void XButton::setSize(double width, double height) {
    if (width != -1)
        setWidth(width);
    if (height != -1)
        setHeight(height);
}

// Redrawing fits the new shape to the cell's size, so the size it came with is lost. The hit-test
// cell keeps its own shape.
void XButton::setUpState(Ref<FilledGraphic> shape) {
    cell(0).setShape(std::move(shape));
    cell(0).redraw();
}
void XButton::setOverState(Ref<FilledGraphic> shape) {
    cell(1).setShape(std::move(shape));
    cell(1).redraw();
}
void XButton::setDownState(Ref<FilledGraphic> shape) {
    cell(2).setShape(std::move(shape));
    cell(2).redraw();
}

// Each of the three visible states changes a copy of its own format, so other differences between
// the states survive.
void XButton::setFont(const QString& font) {
    for (int i = 0; i < 3; ++i) {
        TextFormat format = cell(i).format();
        format.font = font;
        cell(i).applyFormat(format);
    }
}
void XButton::setFontSize(double size) {
    for (int i = 0; i < 3; ++i) {
        TextFormat format = cell(i).format();
        format.size = size;
        cell(i).applyFormat(format);
    }
}
void XButton::setFontColor(Rgb color) {
    for (int i = 0; i < 3; ++i) {
        TextFormat format = cell(i).format();
        format.color = color;
        cell(i).applyFormat(format);
    }
}

void XButton::setStateLine(int index, Rgb color) {
    cell(index).shape()->setLineColor(color);
    cell(index).redraw();
}
void XButton::setStateBackground(int index, Rgb color) {
    cell(index).shape()->setBackgroundColor(color);
    cell(index).redraw();
}
void XButton::setLineColor(Rgb color) {
    for (int i = 0; i < 3; ++i)
        setStateLine(i, color);
}
void XButton::setBackgroundColor(Rgb color) {
    for (int i = 0; i < 3; ++i)
        setStateBackground(i, color);
}

// All four shapes, the hit-test one included, are checked before the first is changed, so a throw
// leaves every radius as it was.
void XButton::setCornerRadius(double radius) {
    for (const auto& cell : _cells)
        if (!as<Box>(cell->shape()))
            throw Error("XButton::cornerRadius: every state must be a Box");
    for (const auto& cell : _cells)
        as<Box>(cell->shape())->setRadius(radius);
    redraw();
}

void XButton::startDrag(bool lockCenter, const std::optional<QRectF>& bounds) {
    // Ending a running drag first keeps its listeners from being left behind when the new ones are
    // stored.
    stopDrag();
    display::Stage* onStage = stage();
    if (!onStage)
        throw Error("XButton::startDrag: the button must be on the stage");
    // The grab point is where the pointer sits inside the button. Grabbed at (12, 8), the button
    // goes to (188, 92) when the pointer is at (200, 100) in the parent; with lockCenter its
    // origin goes to the pointer itself.
    _grab = lockCenter ? QPointF() : globalToLocal(onStage->nativeStage().mousePosition());
    _limits = bounds;
    _isDragging = true;
    _frameListener = on(ENTER_FRAME, this, &XButton::followPointer);
    // Listening on the native stage ends the drag even when the release happens away from the
    // button.
    _releaseListener = onStage->nativeStage().on(MouseEvent::MOUSE_UP, this, &XButton::stopDrag);
}

void XButton::stopDrag() {
    if (!_isDragging)
        return;
    _isDragging = false;
    off(ENTER_FRAME, _frameListener);
    if (display::Stage* onStage = stage())
        onStage->nativeStage().off(MouseEvent::MOUSE_UP, _releaseListener);
    _grab = {};
}

void XButton::followPointer() {
    display::Container* container = parent();
    display::Stage* onStage = stage();
    if (!container || !onStage)
        return;
    // The position is set in the parent's coordinates, so the pointer is converted to those.
    // Without a parent or stage the frame is skipped.
    const QPointF pointer = container->globalToLocal(onStage->nativeStage().mousePosition());
    double x = pointer.x() - _grab.x(), y = pointer.y() - _grab.y();
    // The limits hold the button's position, not its far edges. std::clamp needs its upper bound
    // to be no less than the lower, hence the max: a left of 50 with a width of -20 pins x to 50.
    if (_limits) {
        x = std::clamp(x, _limits->left(), std::max(_limits->left(), _limits->right()));
        y = std::clamp(y, _limits->top(), std::max(_limits->top(), _limits->bottom()));
    }
    setPosition(x, y);
}

} // namespace lm::nembrel
