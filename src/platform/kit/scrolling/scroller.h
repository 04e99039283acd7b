#pragma once

#include "platform/kit/scrolling/scroll_axis.h"
#include "platform/kit/scrolling/scroll_bar.h"

namespace lm::kit {

enum class ScrollPolicy {
    /// Scrolls when the content does not fit.
    Auto,
    /// Follows a drag even when it fits.
    On,
    /// The user cannot scroll; code still can.
    Off,
};

enum class ScrollBarDisplay {
    /// Over the content, while it does not fit.
    Float,
    /// Beside the content, which gets less room.
    Fixed,
    None,
};

/// The base of everything that scrolls: by drag with inertia, wheel, bars, keys and code. Children added to it directly
/// lie over the content and do not scroll.
class Scroller : public Control {
public:
    /// The position changed, for any reason.
    static constexpr EventType<> SCROLL{"scroll"};
    /// Around a drag with its coasting, and around an animated scroll.
    static constexpr EventType<> SCROLL_START{"scrollStart"};
    static constexpr EventType<> SCROLL_COMPLETE{"scrollComplete"};

    /// Whether a scroller around an object is following a drag, in which case the touch is no tap.
    static bool isDraggingAround(const DisplayObject& object);

    QPointF scrollPosition() const;
    double horizontalScrollPosition() const { return scrollPosition().x(); }
    void setHorizontalScrollPosition(double position) { scrollToPosition(position, Unset); }
    double verticalScrollPosition() const { return scrollPosition().y(); }
    void setVerticalScrollPosition(double position) { scrollToPosition(Unset, position); }
    /// As of the last draw.
    double maxHorizontalScrollPosition() const { return _horizontal.maximum(); }
    double maxVerticalScrollPosition() const { return _vertical.maximum(); }
    /// Keeps within the range; an unset coordinate stays.
    void scrollToPosition(double horizontal, double vertical, double seconds = 0);
    /// Moves as little as it takes to show an area of the content.
    void scrollIntoView(const QRectF& area, double seconds = 0);
    void stopScrolling();
    bool isScrolling() const { return _isScrolling; }
    bool isDragging() const { return _horizontal.isDragged() || _vertical.isDragged(); }
    /// From the press to the release, whether or not it becomes a drag.
    bool isTrackingTouch() const { return _touchId >= 0; }

    void setHorizontalScrollPolicy(ScrollPolicy policy) { update(_horizontalPolicy, policy, Invalid::Style); }
    void setVerticalScrollPolicy(ScrollPolicy policy) { update(_verticalPolicy, policy, Invalid::Style); }
    /// How far a wheel notch or an arrow key goes; unset until the theme or a caller sets it.
    double horizontalScrollStep() const { return _horizontalStep; }
    void setHorizontalScrollStep(double step) { _horizontalStep = step; }
    double verticalScrollStep() const { return _verticalStep; }
    void setVerticalScrollStep(double step) { _verticalStep = step; }
    void setHasElasticEdges(bool isElastic);
    bool isWheelEnabled() const { return _isWheelEnabled; }
    void setIsWheelEnabled(bool isEnabled) { _isWheelEnabled = isEnabled; }

    ScrollBar& horizontalScrollBar() const { return *_horizontalBar; }
    ScrollBar& verticalScrollBar() const { return *_verticalBar; }
    void setScrollBarDisplay(ScrollBarDisplay display) { update(_barDisplay, display, Invalid::Style); }
    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding, Invalid::Style); }
    Insets& editPadding() { return edit(_padding, Invalid::Style); }
    const Ref<DisplayObject>& backgroundSkin() const { return _background; }
    void setBackgroundSkin(Ref<DisplayObject> skin);

    /// The scrolled content: as large as all of it, and moved by whole pixels.
    Control& viewPort() const { return *_viewPort; }
    /// The part of the content that shows, in its space.
    QRectF visibleArea() const { return {scrollPosition(), _viewSize}; }

protected:
    explicit Scroller(Ref<Control> viewPort);

    /// Lays the content out for a view within these bounds, and answers its size.
    virtual QSizeF layOutContent(const SizeBounds& view) = 0;
    /// Room along the edges, outside the padding, that a subclass keeps for parts of its own.
    virtual Insets reservedRoom() { return {}; }
    /// Takes the sizes at once, for a subclass that scrolls while it lays out.
    void setExtent(QSizeF content, QSizeF view);
    /// The user or a caller has sent the content somewhere else.
    virtual void onRedirected() {}
    ScrollAxis& axis(Direction direction) { return direction == Direction::Horizontal ? _horizontal : _vertical; }

    void draw() override;
    virtual void onTouch(display::TouchEvent& event);
    void onKeyDown(display::KeyboardEvent& event) override;
    DisplayObject* hitContent(QPointF localPoint) override;

private:
    bool canScroll(Direction direction) const;
    void beginTouch(const display::Touch& touch);
    void moveTouch(const display::Touch& touch);
    void endTouch(Millis time);
    void onWheel(Event& event);
    void onEnterFrame(double seconds);
    void followBar(ScrollBar& bar);
    void afterMotion();
    QSizeF barRoom() const;
    void showBars();
    void layOutBars(const QRectF& frame);

    Ref<Control> _viewPort;
    Ref<ScrollBar> _horizontalBar;
    Ref<ScrollBar> _verticalBar;
    Ref<DisplayObject> _background;
    ScrollAxis _horizontal;
    ScrollAxis _vertical;
    QSizeF _viewSize{0, 0};
    QPointF _announcedPosition;
    QPointF _pressPosition;
    Insets _padding;
    ScrollPolicy _horizontalPolicy = ScrollPolicy::Auto;
    ScrollPolicy _verticalPolicy = ScrollPolicy::Auto;
    ScrollBarDisplay _barDisplay = ScrollBarDisplay::Float;
    double _horizontalStep = Unset;
    double _verticalStep = Unset;
    int _touchId = -1;
    bool _isWheelEnabled = true;
    bool _isScrolling = false;
    bool _isBarHeld = false;
};

} // namespace lm::kit
