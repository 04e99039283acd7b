/*
 * Places, measures, hit-tests and draws one node of the 2D tree. Setters for placement and look
 * store a value through `changePlacement` or `changeLook`, which send a redraw request up the
 * parents and drop the filter pictures it makes stale. Drawing runs downwards: `render` sets the
 * painter's transform, opacity and mode, then `paintClipped` or `paintFiltered` leads to the
 * subclass's `paint`. Matrices and bounds are worked out afresh on each call, so only the filtered
 * picture can go out of date.
 */
#include "platform/display/display_object.h"

#include "platform/core/property_table.h"
#include "platform/display/filters.h"
#include "platform/display/pixels.h"
#include "platform/display/stage.h"
#include "platform/runtime/painted_area.h"
#include "platform/runtime/window/cursors.h"

#include <QPainter>

namespace lm::display {
namespace {

/// Above this, nobody can tell an object from an opaque one, and opaque fills are cheaper.
constexpr double NearlyOpaque = 0.998;

// `render` calls this only for a mode other than Inherit, so the default case stands for Normal.
QPainter::CompositionMode compositionMode(BlendMode mode) {
    switch (mode) {
    case BlendMode::Erase: return QPainter::CompositionMode_DestinationOut;
    case BlendMode::Add: return QPainter::CompositionMode_Plus;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

/// From the object's space up to that of an ancestor, or of the root for null.
QTransform transformUp(const DisplayObject* object, const DisplayObject* ancestor) {
    QTransform result;
    // Qt maps row vectors, so multiplying on the right applies the object's own transform first
    // and its ancestors' after it. A stage ends the walk, and its own transform is left out.
    for (; object != ancestor && !dynamic_cast<const Stage*>(object); object = object->parent())
        result *= object->transform();
    return result;
}

/// The overlap, which unlike `QRectF::intersected` stays in place when it is empty.
QRectF clamped(const QRectF& rect, const QRectF& limit) {
    // Clamps each corner on its own: x from 0 to 10 against a limit of 20 to 30 gives zero width
    // at 20. `std::clamp` needs ordered limits, which `setClipRect` ensures by raising negative
    // sizes to 0.
    const auto inside = [&](QPointF point) {
        return QPointF(std::clamp(point.x(), limit.left(), limit.right()),
                       std::clamp(point.y(), limit.top(), limit.bottom()));
    };
    return {inside(rect.topLeft()), inside(rect.bottomRight())};
}

// The right and bottom edges are outside, so of two neighbours spanning 0–10 and 10–20, only the
// second is hit at 10.
bool covers(const QRectF& rect, QPointF point) {
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

} // namespace

struct DisplayObject::FilterCache {
    QImage image;
    QRectF area;
    // The scale that was asked for, before the cap on image size. Storing the capped one would
    // make a large object miss its cache in every frame.
    double scale;
};

// Both are defined here because `FilterCache` is incomplete in the header, and destroying its
// `unique_ptr` needs the full type.
DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::changePlacement(double& field, double value) {
    // The finite test also stops NaN, which is unequal to everything and would pass the first one.
    // NaN survives the clamp in `setAlpha` and the remainder in `setRotation`, so it is caught
    // here for them too.
    if (field == value || !std::isfinite(value))
        return;
    field = value;
    requestRedrawAround();
}

void DisplayObject::setX(double x) {
    changePlacement(_x, x);
}
void DisplayObject::setY(double y) {
    changePlacement(_y, y);
}
void DisplayObject::setScaleX(double scale) {
    changePlacement(_scaleX, scale);
}
void DisplayObject::setScaleY(double scale) {
    changePlacement(_scaleY, scale);
}
void DisplayObject::setPivotX(double x) {
    changePlacement(_pivotX, x);
}
void DisplayObject::setPivotY(double y) {
    changePlacement(_pivotY, y);
}
void DisplayObject::setAlpha(double alpha) {
    changePlacement(_alpha, std::clamp(alpha, 0.0, 1.0));
}
void DisplayObject::setRotation(double radians) {
    // Takes the nearest equivalent angle: 3π/2 is stored as −π/2.
    changePlacement(_rotation, std::remainder(radians, 2 * std::numbers::pi));
}

void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}

void DisplayObject::setScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
}

// Bounds of x 10 and width 40 give a pivot x of 30 for `across` 0.5. As x and y stay the same, the
// object shifts on screen.
void DisplayObject::alignPivot(double across, double down) {
    const QRectF area = clippedBounds();
    setPivotX(area.x() + area.width() * across);
    setPivotY(area.y() + area.height() * down);
}

double DisplayObject::width() const {
    return bounds().width();
}
double DisplayObject::height() const {
    return bounds().height();
}

void DisplayObject::setWidth(double width) {
    // The width the object would have at a horizontal scale of 1. The current `_scaleX` is left
    // out, so repeated calls do not compound: an unrotated object 50 wide gets scale 2 for a width
    // of 100, whatever its scale was. With no width there is nothing to scale, and the call does
    // nothing.
    const double unscaled = QTransform().rotateRadians(_rotation).scale(1, _scaleY).mapRect(clippedBounds()).width();
    if (unscaled > 0)
        setScaleX(width / unscaled);
}

void DisplayObject::setHeight(double height) {
    const double unscaled = QTransform().rotateRadians(_rotation).scale(_scaleX, 1).mapRect(clippedBounds()).height();
    if (unscaled > 0)
        setScaleY(height / unscaled);
}

void DisplayObject::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void DisplayObject::setVisible(bool visible) {
    // The request starts at the parent, because one started here would stop at this object once it
    // is hidden.
    if (std::exchange(_visible, visible) != visible && _parent)
        _parent->requestRedraw();
}

void DisplayObject::setClipRect(const std::optional<QRectF>& rect) {
    // A rectangle that is not finite counts as no clip, while a negative size becomes 0, an empty
    // clip that hides everything.
    const bool isUsable = rect && std::isfinite(rect->right()) && std::isfinite(rect->bottom());
    changeLook(_clipRect,
               isUsable ? QRectF(rect->topLeft(), rect->size().expandedTo({0, 0})) : std::optional<QRectF>());
}

void DisplayObject::setClipPath(const std::optional<QPainterPath>& path) {
    changeLook(_clipPath, path);
}

void DisplayObject::setFilter(Ref<Filter> filter) {
    changeLook(_filter, filter);
}
void DisplayObject::setBlendMode(BlendMode mode) {
    changeLook(_blendMode, mode);
}
bool DisplayObject::useHandCursor() const {
    return _hoverCursor == runtime::cursors::BUTTON;
}
void DisplayObject::setUseHandCursor(bool use) {
    // Passing false clears whatever cursor was set, not just the hand.
    _hoverCursor = use ? runtime::cursors::BUTTON : QString();
}

Stage* DisplayObject::stage() const {
    auto* root = const_cast<DisplayObject*>(this);
    while (root->_parent)
        root = root->_parent;
    return root->_isStage ? static_cast<Stage*>(root) : nullptr;
}

bool DisplayObject::isWithin(const DisplayObject* ancestor) const {
    for (const DisplayObject* object = this; object; object = object->_parent)
        if (object == ancestor)
            return true;
    return false;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (dispose && !isDisposed()) {
        // The parent may hold the last reference, so this one keeps the object alive between its
        // removal and `dispose()`.
        const auto self = ref(this);
        removeFromParent();
        this->dispose();
    } else if (_parent) {
        // The object may be gone when this returns, so nothing may touch its members afterwards.
        _parent->removeChild(this);
    }
}

QTransform DisplayObject::transform() const {
    // Qt puts each further step in front, so a point meets them from last to first. With x 100,
    // scale 2 and pivot 10, local 15 becomes (15 − 10) · 2 + 100 = 110.
    QTransform result = QTransform::fromTranslate(_x, _y);
    if (_rotation != 0)
        result.rotateRadians(_rotation);
    return result.scale(_scaleX, _scaleY).translate(-_pivotX, -_pivotY);
}

QTransform DisplayObject::transformTo(const DisplayObject* space) const {
    // Finds the nearest ancestor of `space` that also holds this object, goes up to it and back
    // down. For siblings at x 10 and 30, local 5 is 15 in the parent and −15 in the other. In
    // separate trees it ends as null, and both sides go up to their roots.
    const DisplayObject* common = space;
    while (common && !isWithin(common))
        common = common->_parent;
    return transformUp(this, common) * transformUp(space, common).inverted();
}

QPointF DisplayObject::localToGlobal(QPointF point) const {
    return transformTo(nullptr).map(point);
}
QPointF DisplayObject::globalToLocal(QPointF point) const {
    return transformTo(nullptr).inverted().map(point);
}

QRectF DisplayObject::clippedBounds() const {
    QRectF area = _clipRect ? clamped(localBounds(), *_clipRect) : localBounds();
    // A path counts with its bounding rectangle, so the result can be larger than the visible
    // shape.
    return _clipPath ? clamped(area, _clipPath->boundingRect()) : area;
}
QRectF DisplayObject::bounds() const {
    return transform().mapRect(clippedBounds());
}
QRectF DisplayObject::boundsIn(const DisplayObject* space) const {
    return transformTo(space).mapRect(clippedBounds());
}

DisplayObject* DisplayObject::hitTest(QPointF localPoint) {
    if (!_visible || !_touchable || (_clipRect && !covers(*_clipRect, localPoint)) ||
        (_clipPath && !_clipPath->contains(localPoint)))
        return nullptr;
    return hitContent(localPoint);
}

DisplayObject* DisplayObject::hitContent(QPointF localPoint) {
    return covers(localBounds(), localPoint) ? this : nullptr;
}

void DisplayObject::requestRedraw() {
    for (DisplayObject* object = this; object; object = object->_parent) {
        // An ancestor's filtered picture contains this object, so it goes stale as well. The walk
        // ends at a hidden or fully transparent object, which shows nothing above it; `setVisible`
        // and `setAlpha` notify the parent when that changes.
        object->_filterCache.reset();
        object->_hasChanged = true;
        if (!object->_visible || object->_alpha == 0)
            return;
    }
}

void DisplayObject::requestRedrawAround() {
    // Alpha is not tested here: when it has just become 0, the parent must still redraw to remove
    // the old picture.
    if (_visible && _parent)
        _parent->requestRedraw();
    _hasChanged = true;
}

void DisplayObject::render(QPainter& painter) const {
    if (!_visible || _alpha == 0 || _scaleX == 0 || _scaleY == 0)
        return;
    // Saving the whole painter for each object would cost more than drawing it.
    const QTransform outerTransform = painter.worldTransform();
    const double outerOpacity = painter.opacity();
    const auto outerMode = painter.compositionMode();

    painter.setWorldTransform(transform() * outerTransform);
    if (_alpha < NearlyOpaque)
        painter.setOpacity(outerOpacity * _alpha);
    // Descendants that inherit draw with this mode too, until it is put back below.
    if (_blendMode != BlendMode::Inherit)
        painter.setCompositionMode(compositionMode(_blendMode));

    if (_filter)
        paintFiltered(painter);
    else
        paintClipped(painter);

    if (_blendMode != BlendMode::Inherit)
        painter.setCompositionMode(outerMode);
    painter.setOpacity(outerOpacity);
    painter.setWorldTransform(outerTransform);
}

namespace {

// Per thread, so aliased drawing on one thread leaves the others alone.
thread_local bool isDrawingAliased = false;

} // namespace

void markPainted(const QPainter& painter, const QRectF& area) {
    if (runtime::PaintedArea* painted = runtime::PaintedArea::recording())
        painted->add(painter.deviceTransform().mapRect(area));
}

// Remembers the former state, so the end of a nested instance does not switch off the outer one.
AliasedDrawing::AliasedDrawing() : _wasActive(std::exchange(isDrawingAliased, true)) {}

AliasedDrawing::~AliasedDrawing() {
    isDrawingAliased = _wasActive;
}

bool AliasedDrawing::isActive() {
    return isDrawingAliased;
}

void DisplayObject::paintClipped(QPainter& painter) const {
    // Set for each object, because `paint` may change render hints and `render` does not restore
    // them.
    if (isDrawingAliased)
        painter.setRenderHint(QPainter::Antialiasing, false);
    else if (!painter.testRenderHint(QPainter::Antialiasing))
        painter.setRenderHint(QPainter::Antialiasing);
    if (const std::optional<QRectF> area = paintedBounds())
        markPainted(painter, *area);
    if (!_clipRect && !_clipPath)
        return paint(painter);
    if ((_clipRect && _clipRect->isEmpty()) || (_clipPath && _clipPath->isEmpty()))
        return;
    painter.save();
    // Intersecting keeps the ancestors' clips in force; replacing them would let a child draw
    // outside its parent.
    if (_clipRect)
        painter.setClipRect(snapped(painter, *_clipRect), Qt::IntersectClip);
    if (_clipPath)
        painter.setClipPath(*_clipPath, Qt::IntersectClip);
    paint(painter);
    painter.restore();
}

void DisplayObject::paintFiltered(QPainter& painter) const {
    const QSizeF device = deviceScale(painter);
    const double scale = std::max(device.width(), device.height());
    // A soft underlay survives some stretching, so an object that grows need not be filtered again in every frame.
    const double tolerance = _filter->isUnderlay() ? 0.3 : 1e-6;
    // An underlay cached at scale 1 is still used at 1.25, but filtered again at 1.4.
    if (!_filterCache || std::abs(scale / _filterCache->scale - 1) > tolerance) {
        const double reach = _filter->reach();
        const QRectF padded = clippedBounds().adjusted(-reach, -reach, reach, reach);
        // Caps the longer side of the picture at about half of `LargestImageSide`; the 1.0
        // prevents division by zero for empty bounds.
        const double used = std::min(scale, LargestImageSide / 2 / std::max({padded.width(), padded.height(), 1.0}));
        // Moves the corner up and left to a whole pixel: 3.3 at scale 2 becomes 3.0, which is
        // pixel 6.
        const QPointF corner(std::floor(padded.x() * used) / used, std::floor(padded.y() * used) / used);
        // Paints through `paintClipped`, since `paintFiltered` would call itself. Alpha and blend
        // mode are not in the picture, so changing them keeps the cache.
        const QImage image =
            _filter->apply(paintToImage(used, {corner, padded.bottomRight()}, &DisplayObject::paintClipped), used);
        _filterCache = std::make_unique<FilterCache>(FilterCache{image, {corner, QSizeF(image.size()) / used}, scale});
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(snapped(painter, _filterCache->area.topLeft()), _filterCache->area.size());
    markPainted(painter, area);
    painter.drawImage(area, _filterCache->image);
    // An underlay lies beneath the object, which is drawn over it at full sharpness; any other
    // filter's picture replaces the object.
    if (_filter->isUnderlay())
        paintClipped(painter);
}

QImage DisplayObject::toImage(double scale, const std::optional<QRectF>& area) const {
    const double reach = _filter ? _filter->reach() : 0;
    // The object's own transform, alpha, blend mode and visibility play no part, so a hidden
    // object still gives a picture. With a filter, another scale can replace the cached picture.
    return paintToImage(scale, area.value_or(clippedBounds().adjusted(-reach, -reach, reach, reach)),
                        _filter ? &DisplayObject::paintFiltered : &DisplayObject::paintClipped);
}

QImage DisplayObject::paintToImage(double scale, const QRectF& area,
                                   void (DisplayObject::*paint)(QPainter&) const) const {
    QImage image = blankImage(area.size() * scale);
    // A picture of its own, not the frame's.
    const runtime::PaintedArea::Recording apart(nullptr);
    QPainter painter(&image);
    painter.scale(scale, scale);
    // Applied before the scaling: with a corner at 10 and scale 2, local 15 lands on pixel 10.
    painter.translate(-area.topLeft());
    (this->*paint)(painter);
    return image;
}

const PropertyTable& DisplayObject::properties() const {
    using D = DisplayObject;
    // Built once and shared by all objects. Pointers to virtual setters still dispatch to the
    // overrides.
    static const PropertyTable table{
        EventDispatcher::properties(),
        {property("x", &D::x, &D::setX), property("y", &D::y, &D::setY), property("scale", &D::scale, &D::setScale),
         property("scaleX", &D::scaleX, &D::setScaleX), property("scaleY", &D::scaleY, &D::setScaleY),
         property("rotation", &D::rotation, &D::setRotation), property("pivotX", &D::pivotX, &D::setPivotX),
         property("pivotY", &D::pivotY, &D::setPivotY), property("width", &D::width, &D::setWidth),
         property("height", &D::height, &D::setHeight), property("alpha", &D::alpha, &D::setAlpha),
         property("visible", &D::visible, &D::setVisible)}};
    return table;
}

void DisplayObject::onDispose() {
    removeFromParent();
    setFilter(nullptr);
    EventDispatcher::onDispose();
}

EventDispatcher* DisplayObject::eventParent() const {
    return _parent;
}

} // namespace lm::display
