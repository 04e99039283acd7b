#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/numbers.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <optional>

class QPainter;

namespace lm {
/// How an object's tooltip looks. The display layer only carries it.
class ToolTipProperties;
} // namespace lm

namespace lm::display {

class Container;
class Filter;
class Stage;

enum class BlendMode {
    /// As the parent; at the root, normal.
    Inherit,
    Normal,
    /// Takes the object's opacity away from what is beneath; for drawing into a render texture.
    Erase,
    Add,
};

/// Tells the frame being painted, where it keeps track of what its 2D layers cover, that an area in the painter's
/// current space is painted over: for what draws beyond its `paintedBounds`, or tells itself what it draws.
void markPainted(const QPainter& painter, const QRectF& area);

/// While one lives, objects draw without anti-aliasing, whatever they would do otherwise: for the draws into render
/// textures that must keep hard, seamless edges.
class AliasedDrawing {
public:
    AliasedDrawing();
    ~AliasedDrawing();
    AliasedDrawing(const AliasedDrawing&) = delete;
    AliasedDrawing& operator=(const AliasedDrawing&) = delete;

    static bool isActive();

private:
    bool _wasActive;
};

/// Anything in the 2D tree, on either stage. Its parent owns it; `dispose()` also takes it out of its parent.
///
/// A point of its own ("local") space goes to the parent's by moving the pivot to the origin, scaling, turning and
/// moving to x, y. "Global" is the space of the tree's root, so the stage's. Setters that change nothing cost nothing,
/// and a position, scale or angle that is not finite is ignored.
class DisplayObject : public EventDispatcher {
public:
    /// Joined or about to leave a parent. Reordering within one parent raises none of these four.
    static constexpr EventType<> ADDED{"added", Bubbles};
    static constexpr EventType<> REMOVED{"removed", Bubbles};
    /// Raised on an object and then on its descendants. During both, `stage()` answers.
    static constexpr EventType<> ADDED_TO_STAGE{"addedToStage"};
    static constexpr EventType<> REMOVED_FROM_STAGE{"removedFromStage"};
    /// Each frame of its stage, with the seconds since the last.
    static constexpr EventType<double> ENTER_FRAME{"enterFrame"};

    DisplayObject();
    ~DisplayObject() override;

    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }

    double x() const { return _x; }
    virtual void setX(double x);
    double y() const { return _y; }
    virtual void setY(double y);
    QPointF position() const { return {_x, _y}; }
    void setPosition(double x, double y);
    void setPosition(QPointF position) { setPosition(position.x(), position.y()); }
    double scaleX() const { return _scaleX; }
    virtual void setScaleX(double scale);
    double scaleY() const { return _scaleY; }
    virtual void setScaleY(double scale);
    double scale() const { return _scaleX; }
    void setScale(double scale);
    /// Radians, clockwise, kept within ±π.
    double rotation() const { return _rotation; }
    void setRotation(double radians);
    double pivotX() const { return _pivotX; }
    void setPivotX(double x);
    double pivotY() const { return _pivotY; }
    void setPivotY(double y);
    /// Puts the pivot at that share of the local bounds; the centre by default.
    void alignPivot(double across = 0.5, double down = 0.5);

    /// The size of `bounds()`. Setting it scales, except in objects with a size of their own (text, sliced images).
    virtual double width() const;
    virtual void setWidth(double width);
    virtual double height() const;
    virtual void setHeight(double height);
    virtual void setSize(double width, double height);

    /// 0 to 1; it multiplies down the tree. An object at alpha 0 still takes touches.
    double alpha() const { return _alpha; }
    virtual void setAlpha(double alpha);
    bool visible() const { return _visible; }
    virtual void setVisible(bool visible);
    /// When false, neither the object nor its descendants are hit by touches or the mouse.
    bool touchable() const { return _touchable; }
    virtual void setTouchable(bool touchable) { _touchable = touchable; }
    /// In local space; it limits drawing, bounds and hit tests.
    const std::optional<QRectF>& clipRect() const { return _clipRect; }
    void setClipRect(const std::optional<QRectF>& rect);
    /// A shape in local space that limits drawing, bounds and hit tests as the clip rectangle does; with both, only
    /// what lies inside both is drawn and hit.
    const std::optional<QPainterPath>& clipPath() const { return _clipPath; }
    void setClipPath(const std::optional<QPainterPath>& path);
    const Ref<Filter>& filter() const { return _filter; }
    void setFilter(Ref<Filter> filter);
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode);

    /// The cursor (a name of `runtime::cursors`) over this object and its descendants; empty for none of its own.
    const QString& hoverCursor() const { return _hoverCursor; }
    void setHoverCursor(const QString& name) { _hoverCursor = name; }
    bool useHandCursor() const;
    void setUseHandCursor(bool use);
    /// On the native stage: a quick second click here or on a descendant is a DOUBLE_CLICK instead of a CLICK.
    bool doubleClickEnabled() const { return _doubleClickEnabled; }
    void setDoubleClickEnabled(bool enabled) { _doubleClickEnabled = enabled; }

    /// What a screen reader says for the object, and whether it may (it may by default).
    const QString& speech() const { return _speech; }
    void setSpeech(const QString& speech) { _speech = speech; }
    bool isSpeechEnabled() const { return _isSpeechEnabled; }
    void setIsSpeechEnabled(bool enabled) { _isSpeechEnabled = enabled; }
    const QString& tooltip() const { return _tooltip; }
    virtual void setTooltip(const QString& text) { _tooltip = text; }
    const Ref<ToolTipProperties>& tooltipProperties() const { return _tooltipProperties; }
    virtual void setTooltipProperties(Ref<ToolTipProperties> properties) { _tooltipProperties = std::move(properties); }

    Container* parent() const { return _parent; }
    /// Null while the object is not on a stage.
    Stage* stage() const;
    /// Whether this is `ancestor` or lies below it.
    bool isWithin(const DisplayObject* ancestor) const;
    /// May drop the last reference to the object.
    void removeFromParent(bool dispose = false);

    /// From local space to the parent's.
    QTransform transform() const;
    /// From local space to that of any other object; null is global space. Separate trees share their global space.
    QTransform transformTo(const DisplayObject* space) const;
    QPointF localToGlobal(QPointF point) const;
    QPointF globalToLocal(QPointF point) const;

    /// What the object covers in its own space, before clipping and without a filter's reach.
    virtual QRectF localBounds() const = 0;
    /// In the parent's space.
    QRectF bounds() const;
    /// In another object's space; null is global space.
    QRectF boundsIn(const DisplayObject* space) const;
    /// The topmost visible, touchable object at a local point: this one, a descendant, or null.
    DisplayObject* hitTest(QPointF localPoint);

    /// Draws the object, placed by its own transform, into the painter's current space.
    void render(QPainter& painter) const;
    /// A picture of a local area (by default all of the object), `scale` pixels to the unit, transparent elsewhere.
    QImage toImage(double scale = 1, const std::optional<QRectF>& area = {}) const;

    /// x, y, scale, scaleX, scaleY, rotation, pivotX, pivotY, width, height, alpha and visible.
    const PropertyTable& properties() const override;

protected:
    /// Draws the content in local space, with the painter's opacity, clip and composition mode, anti-aliased. It may
    /// change pen, brush and render hints, and must not change the tree or raise events.
    virtual void paint(QPainter& painter) const = 0;
    /// What `paint` itself covers in local space, leaving out the children that draw themselves; nothing for an object
    /// that draws nothing of its own. By default its bounds: an object that draws beyond them must say so, or a frame
    /// that puts back only what the 2D layers covered would leave what it drew there behind.
    virtual std::optional<QRectF> paintedBounds() const { return localBounds(); }
    /// `hitTest` once visibility, `touchable` and the clip have been checked. By default: within the local bounds.
    virtual DisplayObject* hitContent(QPointF localPoint);
    /// Call when `paint` would draw something else.
    void requestRedraw();
    /// Stores a value that `paint` uses; when it differs, requests a redraw and answers true.
    template <class T>
    bool changeLook(T& field, const std::type_identity_t<T>& value) {
        if (field == value)
            return false;
        field = value;
        requestRedraw();
        return true;
    }

    void onDispose() override;
    EventDispatcher* eventParent() const override;

private:
    friend class Container;
    friend class Stage;
    struct FilterCache;

    void changePlacement(double& field, double value);
    /// For a change that leaves the object's own picture, and so its filter's, as it is.
    void requestRedrawAround();
    QRectF clippedBounds() const;
    void paintClipped(QPainter& painter) const;
    void paintFiltered(QPainter& painter) const;
    QImage paintToImage(double scale, const QRectF& area, void (DisplayObject::*paint)(QPainter&) const) const;

    Container* _parent = nullptr;
    double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _pivotX = 0, _pivotY = 0, _alpha = 1;
    std::optional<QRectF> _clipRect;
    std::optional<QPainterPath> _clipPath;
    Ref<Filter> _filter;
    mutable std::unique_ptr<FilterCache> _filterCache;
    Ref<ToolTipProperties> _tooltipProperties;
    QString _name, _hoverCursor, _speech, _tooltip;
    BlendMode _blendMode = BlendMode::Inherit;
    bool _visible = true;
    bool _touchable = true;
    bool _doubleClickEnabled = false;
    bool _isSpeechEnabled = true;
    bool _isStage = false;
    /// ADDED_TO_STAGE was raised and REMOVED_FROM_STAGE was not yet; listeners may rearrange the tree meanwhile.
    bool _isAnnounced = false;
    bool _isLeaving = false;
    /// Kept for stages: something visible changed since the last frame.
    bool _hasChanged = true;
};

} // namespace lm::display
