/*
 * Draws boxes, ellipses, circles and lines as Qt paths on a vector sprite or a shape. The settings
 * live in one parameter block, `_p`, which constructors fill directly and setters change
 * afterwards. A figure's `draw` first checks the kind of target, builds a path from `_p`, and
 * passes it to `drawOn` with a brush from `fill` and a pen from `stroke`. Changes are announced by
 * name through `informListeners`, so that an owner can draw again.
 */
#include "nembrel/graphics/graphic.h"

#include "platform/core/property_table.h"
#include "platform/display/pixels.h"
#include "platform/display/shape.h"
#include "platform/display/vector_sprite.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtDebug>

namespace lm::nembrel {
namespace {

// Keeps the low 24 bits, so 0xFF336699 gives 0x336699. Opacity comes from the separate alpha
// setting.
Rgb rgbOf(double color) {
    return toUint32(color) & 0xFFFFFF;
}

// NaN needs its own test, because `std::clamp` would hand it back unchanged. Other values are
// limited, so 1.5 gives 1.
double alphaOf(double alpha) {
    return std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
}

} // namespace

int Graphic::whole(double value) {
    return toInt(value);
}

// A target of another kind is logged and refused, not thrown on, so the `draw` that asked simply
// leaves it untouched.
bool Graphic::checkObject(const display::DisplayObject& target) {
    if (dynamic_cast<const display::VectorSprite*>(&target) || dynamic_cast<const display::Shape*>(&target))
        return true;
    qDebug().noquote() << "The object is not type of Sprite nor Shape!";
    return false;
}

namespace {

/// The path with every point on a whole pixel, or on a pixel's centre for an odd or hairline stroke, so that thin
/// outlines cover whole pixels instead of smearing over two.
QPainterPath snappedToPixels(const QPainterPath& path, double thickness) {
    // Thickness 2 gives offset 0, with edges on whole pixels. Thickness 1 or 0 gives 0.5, the
    // pixel's centre.
    const double offset = roundToInt(thickness) % 2 == 0 && thickness > 0 ? 0 : 0.5;
    // With offset 0.5, both 10 and 10.2 become 10.5, and 9.9 becomes 9.5. With offset 0, 10.4
    // becomes 10 and 10.5 becomes 11.
    const auto snap = [offset](double value) { return std::floor(value + 0.5 - offset) + offset; };
    QPainterPath snapped = path;
    // The elements include the control points of curves, so rounded corners and ellipses are
    // snapped as well and may change shape slightly.
    for (int i = 0; i < snapped.elementCount(); ++i) {
        const QPainterPath::Element element = snapped.elementAt(i);
        snapped.setElementPositionAt(i, snap(element.x), snap(element.y));
    }
    return snapped;
}

} // namespace

void Graphic::drawOn(display::DisplayObject& target, const QPainterPath& unhinted, const QBrush& brush,
                     const QPen& pen) const {
    // A figure without an outline keeps its exact edges, since snapping serves the stroke alone.
    const bool hints = _p.pixelHinting && pen.style() != Qt::NoPen;
    const QPainterPath path = hints ? snappedToPixels(unhinted, pen.widthF()) : unhinted;
    if (auto* sprite = dynamic_cast<display::VectorSprite*>(&target)) {
        sprite->drawPath(path, brush, pen);
    } else if (auto* shape = dynamic_cast<display::Shape*>(&target)) {
        // A shape takes fill and stroke as separate calls. The fill goes first, so that the inner
        // half of the outline is not covered by it.
        if (brush.style() != Qt::NoBrush)
            shape->fill(path, brush);
        if (pen.style() != Qt::NoPen)
            shape->stroke(path, pen);
    }
}

// The base class has no geometry, so drawing it does nothing.
void Graphic::draw(display::DisplayObject&) {}

// `evenWithoutLines` overrides a `showLines` of false, for a figure that would otherwise have
// nothing to show. The thickness is rounded, and a negative one counts as 0.
QPen Graphic::stroke(bool evenWithoutLines) const {
    if (!_p.showLines && !evenWithoutLines)
        return Qt::NoPen;
    // Qt draws a pen of width 0 as a hairline, as thin as the device allows.
    return QPen(display::toColor(rgbOf(_p.lineColor), alphaOf(_p.lineAlpha)), std::max(0, roundToInt(_p.lineThickness)),
                Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QBrush Graphic::fill() const {
    if (!_p.showBackground)
        return Qt::NoBrush;
    const double alpha = alphaOf(_p.backgroundAlpha);
    if (!_p.drawGradient)
        return display::toColor(rgbOf(_p.backgroundColor), alpha);
    // A value of -1 means that no gradient colour is set: the first falls back to the background
    // colour, the second to the complement of the first. A first colour of 0x336699 gives
    // 0xCC9966.
    const Rgb first = _p.gradientColor1 == -1 ? rgbOf(_p.backgroundColor) : Rgb(_p.gradientColor1) & 0xFFFFFF;
    const Rgb second = _p.gradientColor2 == -1 ? (first ^ 0xFFFFFF) : Rgb(_p.gradientColor2) & 0xFFFFFF;
    // The two offsets alone place this box; the figure's `x` and `y` are not added. A width or
    // height of -1 takes that of the figure.
    const QRectF box(_p.gradientXOffset, _p.gradientYOffset, _p.gradientWidth == -1 ? _p.width : _p.gradientWidth,
                     _p.gradientHeight == -1 ? _p.height : _p.gradientHeight);
    // Qt's gradient subclasses add no data of their own, so assigning one to a plain `QGradient`
    // loses nothing.
    QGradient gradient;
    // Any type other than "radial" gives a linear gradient. The radius is half the longer side, so
    // a box of 100 by 20 gets 50 and its short sides cut the circle off.
    if (_p.gradientFillType == "radial") {
        gradient = QRadialGradient(box.center(), std::max(box.width(), box.height()) / 2);
    } else {
        // Across the box's centre in the direction of the rotation.
        const double angle = toRadians(_p.gradientRotation);
        // For a box of 100 by 20 at the origin, rotation 0 runs from (0, 10) to (100, 10), and 90
        // degrees from (50, 0) to (50, 20).
        const QPointF half(std::cos(angle) * box.width() / 2, std::sin(angle) * box.height() / 2);
        gradient = QLinearGradient(box.center() - half, box.center() + half);
    }
    // Beyond either end the nearest end colour goes on, which matters when the gradient box is
    // smaller than the figure.
    gradient.setSpread(QGradient::PadSpread);
    gradient.setColorAt(0, display::toColor(first, alpha));
    gradient.setColorAt(1, display::toColor(second, alpha));
    return gradient;
}

void Graphic::informListeners(const QString& name) {
    dispatchEvent(GraphicEvent(name));
}

void Graphic::showLines(bool show) {
    restyle(_p.showLines, show, "showLines");
}
void Graphic::showBackground(bool show) {
    restyle(_p.showBackground, show, "showBackground");
}
void Graphic::setLineThickness(double thickness) {
    restyle(_p.lineThickness, whole(thickness), "_lineThickness");
}
void Graphic::setLineColor(double color) {
    restyle(_p.lineColor, color, "_lineColor");
}
void Graphic::setLineAlpha(double alpha) {
    restyle(_p.lineAlpha, alpha, "_lineAlpha");
}
void Graphic::setPixelHinting(bool hinting) {
    restyle(_p.pixelHinting, hinting, "pixelHinting");
}

void FilledGraphic::setWidth(double width) {
    restyle(_p.width, whole(width), "width");
}
void FilledGraphic::setHeight(double height) {
    restyle(_p.height, whole(height), "height");
}
void FilledGraphic::setBackgroundColor(double color) {
    restyle(_p.backgroundColor, color, "_backgroundColor");
}
void FilledGraphic::setBackgroundAlpha(double alpha) {
    restyle(_p.backgroundAlpha, alpha, "_backgroundAlpha");
}

// `showLines` and `showBackground` are not listed here and are reached through their own methods.
const PropertyTable& FilledGraphic::properties() const {
    static const PropertyTable table{
        Object::properties(),
        {property("x", &Graphic::x, &Graphic::setX), property("y", &Graphic::y, &Graphic::setY),
         property("width", &FilledGraphic::width, &FilledGraphic::setWidth),
         property("height", &FilledGraphic::height, &FilledGraphic::setHeight),
         property("lineThickness", &Graphic::lineThickness, &Graphic::setLineThickness),
         property("lineColor", &Graphic::lineColor, &Graphic::setLineColor),
         property("lineAlpha", &Graphic::lineAlpha, &Graphic::setLineAlpha),
         property("pixelHinting", &Graphic::pixelHinting, &Graphic::setPixelHinting),
         property("backgroundColor", &FilledGraphic::backgroundColor, &FilledGraphic::setBackgroundColor),
         property("backgroundAlpha", &FilledGraphic::backgroundAlpha, &FilledGraphic::setBackgroundAlpha),
         property("drawGradient", &FilledGraphic::drawGradient, &FilledGraphic::setDrawGradient),
         property("gradientFillType", &FilledGraphic::gradientFillType, &FilledGraphic::setGradientFillType),
         property("gradientColor1", &FilledGraphic::gradientColor1, &FilledGraphic::setGradientColor1),
         property("gradientColor2", &FilledGraphic::gradientColor2, &FilledGraphic::setGradientColor2),
         property("gradientRotation", &FilledGraphic::gradientRotation, &FilledGraphic::setGradientRotation),
         property("gradientXOffset", &FilledGraphic::gradientXOffset, &FilledGraphic::setGradientXOffset),
         property("gradientYOffset", &FilledGraphic::gradientYOffset, &FilledGraphic::setGradientYOffset),
         property("gradientWidth", &FilledGraphic::gradientWidth, &FilledGraphic::setGradientWidth),
         property("gradientHeight", &FilledGraphic::gradientHeight, &FilledGraphic::setGradientHeight)}};
    return table;
}

// Writes the fields directly instead of using the setters, so building a figure announces no
// changes.
FilledGraphic::FilledGraphic(const QString& type, double width, double height, double lineThickness, double lineColor,
                             double lineAlpha, double backgroundColor, double backgroundAlpha) {
    _p.type = type;
    _p.width = whole(width);
    _p.height = whole(height);
    _p.lineThickness = whole(lineThickness);
    _p.lineColor = lineColor;
    _p.lineAlpha = lineAlpha;
    _p.backgroundColor = backgroundColor;
    _p.backgroundAlpha = backgroundAlpha;
}

Box::Box(double width, double height, double lineThickness, double lineColor, double lineAlpha, double backgroundColor,
         double backgroundAlpha, double radius)
    : FilledGraphic("Box", width, height, lineThickness, lineColor, lineAlpha, backgroundColor, backgroundAlpha) {
    // One radius goes to all four corners, and the separate corner setters can then change them
    // one by one.
    _p.radius = _p.topLeftRadius = _p.topRightRadius = _p.bottomLeftRadius = _p.bottomRightRadius = whole(radius);
}

Ref<Box> Box::fromRectangle(const QRectF& rect) {
    // The size passes through `whole` in the constructor, so a fractional rectangle is not kept
    // exactly.
    auto box = make<Box>(rect.width(), rect.height());
    box->setX(rect.x());
    box->setY(rect.y());
    return box;
}

// Overwrites corners that were set one by one, and announces the change even when the radius is
// the same as before.
void Box::setRadius(double radius) {
    _p.radius = _p.topLeftRadius = _p.topRightRadius = _p.bottomLeftRadius = _p.bottomRightRadius = whole(radius);
    // The announced name has an underscore, while the property table says `radius`. A listener
    // that compares names needs this form.
    informListeners("_radius");
}
// A corner setter leaves `radius` as it is: after `setRadius(5)` and a top left corner of 0,
// `radius` still reads 5.
void Box::setTopLeftRadius(double radius) {
    restyle(_p.topLeftRadius, whole(radius), "topLeftRadius");
}
void Box::setTopRightRadius(double radius) {
    restyle(_p.topRightRadius, whole(radius), "topRightRadius");
}
void Box::setBottomLeftRadius(double radius) {
    restyle(_p.bottomLeftRadius, whole(radius), "bottomLeftRadius");
}
void Box::setBottomRightRadius(double radius) {
    restyle(_p.bottomRightRadius, whole(radius), "bottomRightRadius");
}

// All values are stored before the first announcement, so a listener that redraws at once sees the
// complete new box and not a mix of old and new. Such a listener is called three times.
void Box::setDimension(const Dimension& dimension) {
    _p.width = dimension.width;
    _p.height = dimension.height;
    _p.radius = _p.topLeftRadius = _p.topRightRadius = _p.bottomLeftRadius = _p.bottomRightRadius = dimension.radius;
    informListeners("width");
    informListeners("height");
    informListeners("_radius");
}

const PropertyTable& Box::properties() const {
    static const PropertyTable table{
        FilledGraphic::properties(),
        {property("radius", &Box::radius, &Box::setRadius),
         property("topLeftRadius", &Box::topLeftRadius, &Box::setTopLeftRadius),
         property("topRightRadius", &Box::topRightRadius, &Box::setTopRightRadius),
         property("bottomLeftRadius", &Box::bottomLeftRadius, &Box::setBottomLeftRadius),
         property("bottomRightRadius", &Box::bottomRightRadius, &Box::setBottomRightRadius)}};
    return table;
}

void Box::draw(display::DisplayObject& target) {
    if (!checkObject(target))
        return;
    const QRectF rect(_p.x, _p.y, _p.width, _p.height);
    QPainterPath path;
    // The corner fields decide, not `radius`. `draw` takes the plain rectangle only when all four
    // are 0.
    if (_p.topLeftRadius == 0 && _p.topRightRadius == 0 && _p.bottomLeftRadius == 0 && _p.bottomRightRadius == 0)
        path.addRect(rect);
    else
        path = display::roundedRectPath(rect, {double(_p.topLeftRadius), double(_p.topRightRadius),
                                               double(_p.bottomLeftRadius), double(_p.bottomRightRadius)});
    drawOn(target, path, fill(), stroke());
}

Ellipse::Ellipse(double width, double height, double lineThickness, double lineColor, double lineAlpha,
                 double backgroundColor, double backgroundAlpha)
    : FilledGraphic("Ellipse", width, height, lineThickness, lineColor, lineAlpha, backgroundColor, backgroundAlpha) {}

void Ellipse::draw(display::DisplayObject& target) {
    if (!checkObject(target))
        return;
    QPainterPath path;
    // The rectangle is the ellipse's bounding box, so `x` and `y` give its top left corner, not
    // its centre.
    path.addEllipse(QRectF(_p.x, _p.y, _p.width, _p.height));
    drawOn(target, path, fill(), stroke());
}

Circle::Circle(double radius, double lineThickness, double lineColor, double lineAlpha, double backgroundColor,
               double backgroundAlpha)
    : Ellipse(radius, radius, lineThickness, lineColor, lineAlpha, backgroundColor, backgroundAlpha) {}

void Circle::setRadius(double radius) {
    _p.width = _p.height = whole(radius);
}

Line::Line(double x1, double y1, double x2, double y2, double lineThickness, double lineColor, double lineAlpha,
           double dashWidth, double dashSpace) {
    _p.type = "Line";
    _p.x1 = whole(x1);
    _p.y1 = whole(y1);
    _p.x2 = whole(x2);
    _p.y2 = whole(y2);
    _p.lineThickness = whole(lineThickness);
    _p.lineColor = lineColor;
    _p.lineAlpha = lineAlpha;
    _p.dashWidth = whole(dashWidth);
    _p.dashSpace = whole(dashSpace);
}

// The field's name serves twice, as the member to write and, through `#field`, as the name passed
// to `restyle`, so renaming a field also changes that string.
#define NEMBREL_LINE_SETTER(Name, field)                                                                               \
    void Line::Name(double value) {                                                                                    \
        restyle(_p.field, whole(value), #field);                                                                       \
    }
NEMBREL_LINE_SETTER(setX1, x1)
NEMBREL_LINE_SETTER(setY1, y1)
NEMBREL_LINE_SETTER(setX2, x2)
NEMBREL_LINE_SETTER(setY2, y2)
NEMBREL_LINE_SETTER(setDashWidth, dashWidth)
NEMBREL_LINE_SETTER(setDashSpace, dashSpace)
#undef NEMBREL_LINE_SETTER

std::vector<std::pair<QPointF, QPointF>> Line::dashes() const {
    const QPointF start(_p.x1, _p.y1), end(_p.x2, _p.y2);
    const double period = _p.dashWidth + _p.dashSpace;
    // A pattern that does not advance (a dash value of 0, or negative ones) would never end: the line is solid.
    if (_p.dashWidth <= 0 || _p.dashSpace <= 0 || period <= 0)
        return {{start, end}};
    // From (0, 0) to (28, 0) with dash 5 and space 5, the period is 10 and two full periods fit,
    // giving dashes at 0–5 and 10–15. The loop ends at 20 with 8 left, so a full dash 20–25
    // follows. With an end at 23, only 3 are left and the last dash is cut to 20–23.
    const double dx = _p.x2 - _p.x1, dy = _p.y2 - _p.y1;
    const double length = std::hypot(dx, dy);
    const int count = int(std::floor(std::abs(length / period)));
    const double angle = std::atan2(dy, dx);
    // The unit vector along the line turns lengths into offsets, so slanted lines get dashes of
    // the same length as level ones.
    const QPointF step(std::cos(angle), std::sin(angle));
    std::vector<std::pair<QPointF, QPointF>> dashes;
    QPointF at = start;
    for (int i = 0; i < count; ++i) {
        dashes.emplace_back(at, at + step * _p.dashWidth);
        at += step * period;
    }
    // Measured from where the loop stopped, this is less than one period. A remainder of 0 adds no
    // dash.
    const double rest = std::hypot(end.x() - at.x(), end.y() - at.y());
    if (rest > _p.dashWidth)
        dashes.emplace_back(at, at + step * _p.dashWidth);
    else if (rest > 0)
        dashes.emplace_back(at, at + step * rest);
    return dashes;
}

void Line::draw(display::DisplayObject& target) {
    if (!checkObject(target))
        return;
    const bool isSolid = _p.dashWidth == 0 || _p.dashSpace == 0;
    // A solid line takes its stroke whether lines are shown or not.
    const QPen pen = stroke(isSolid);
    // A dashed line with lines switched off ends here, before any path is built.
    if (pen.style() == Qt::NoPen)
        return;
    QPainterPath path;
    // Each dash is a subpath of its own. The pen's round caps reach half the thickness past both
    // ends, so with a space of 5 and a thickness of 4 only about 1 stays open.
    for (const auto& [from, to] : dashes()) {
        path.moveTo(from);
        path.lineTo(to);
    }
    // No brush is passed, because a line encloses no area to fill.
    drawOn(target, path, Qt::NoBrush, pen);
}

} // namespace lm::nembrel
