#pragma once

#include "platform/display/input/touch_event.h"
#include "platform/kit/base/control.h"

namespace lm::kit {

class Callout;

/// Where all callouts announce themselves, for native views that must give way to them.
class CalloutEvents final : public EventDispatcher {
public:
    static constexpr EventType<Callout*> OPENED{"calloutOpened"};
    static constexpr EventType<Callout*> CLOSED{"calloutClosed"};
};

CalloutEvents& calloutEvents();

/// A pop-up bubble that points at an object, follows it, and stays on the stage. A touch outside it, Escape, or the
/// origin leaving the stage closes it; a closed callout is disposed.
class Callout : public Control {
public:
    static constexpr EventType<> CLOSE{"close"};
    /// The style name of a callout whose content draws its own frame: no background, arrow or padding.
    static inline const QString NON_SKINNED_STYLE = QStringLiteral("nonSkinnedCallout");

    /// The sides of the origin on which it may stand: the first with room enough, else the one that lacks least.
    using Sides = std::vector<Side>;
    static inline const Sides AnySide{Side::Bottom, Side::Top, Side::Right, Side::Left};

    /// Named for the way they point.
    struct Arrows {
        Ref<DisplayObject> up, right, down, left;
        /// How far each reaches into the background, to cover its border.
        double overlap = 0;
    };

    static Ref<Callout> show(Ref<DisplayObject> content, DisplayObject& origin, Sides sides = AnySide,
                             bool isModal = true);

    /// Use `show`.
    Callout(Ref<DisplayObject> content, DisplayObject& origin, Sides sides);

    const Ref<DisplayObject>& content() const { return _content; }
    /// Raises CLOSE, once.
    void close() { dispose(); }
    /// When false, Escape is left to the callout's owner too.
    void setCloseOnTouchOutside(bool closes) { _closeOnTouchOutside = closes; }
    /// True by default; otherwise the content is only taken out.
    void setDisposeContent(bool disposes) { _disposeContent = disposes; }
    /// From now on the callout stands where its owner puts it: it neither follows its origin nor closes when the
    /// origin leaves the stage, and it shows no arrow.
    void detachFromOrigin();

    void setBackgroundSkin(Ref<DisplayObject> skin);
    void setArrows(Arrows arrows);
    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding, Invalid::Style); }
    /// The least distance from the stage's edges.
    void setStageMargin(double margin) { update(_stageMargin, margin, Invalid::Style); }

protected:
    void initialize() override;
    void draw() override;
    DisplayObject* hitContent(QPointF localPoint) override;
    void onDispose() override;

private:
    void followOrigin();
    void onStageTouch(display::TouchEvent& event);
    void onStageKey(display::KeyboardEvent& event);
    Ref<DisplayObject> arrowFor(Side side) const;
    double reach(Side side) const;
    double room(Side side) const;
    QSizeF measureContent(QSizeF limit);
    void moveBeside(Side side);

    Ref<DisplayObject> _content;
    Weak<DisplayObject> _origin;
    QRectF _originBounds;
    Sides _sides;
    Ref<DisplayObject> _background;
    Ref<DisplayObject> _arrow;
    Arrows _arrows;
    Insets _padding;
    QSizeF _contentMaximum{Infinity, Infinity};
    double _stageMargin = 0;
    int _outsideTouch = -1;
    bool _closeOnTouchOutside = true;
    bool _disposeContent = true;
    bool _isDetached = false;
};

} // namespace lm::kit
