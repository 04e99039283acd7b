#pragma once

#include "platform/display/input/keyboard_event.h"
#include "platform/display/sprite.h"
#include "platform/kit/base/geometry.h"

namespace lm::kit {

using display::DisplayObject;

class FocusManager;
struct AnchorData;

/// What a control must bring up to date at its next `draw`. Combine with `|`.
enum class Invalid : unsigned {
    None = 0,
    Size = 1,
    Data = 2,
    State = 4,
    Style = 8,
    Layout = 16,
    Selection = 32,
    Scroll = 64,
    Focus = 128,
    All = 255,
};
constexpr Invalid operator|(Invalid a, Invalid b) {
    return Invalid{static_cast<unsigned>(a) | static_cast<unsigned>(b)};
}

enum class FocusCause { Code, Keyboard, Pointer };

/// The base of the kit: a sprite with a size of its own that collects changes and redraws once, before the next frame.
///
/// When a control first reaches a stage it is styled (see `styles.h`), then `initialize()` runs, and from then on
/// `validate()` works. Before that it measures 0 × 0, so add it to the stage before you ask for its size.
class Control : public display::Sprite {
public:
    static constexpr EventType<> INITIALIZE{"initialize"};
    /// After the first `draw`.
    static constexpr EventType<> CREATION_COMPLETE{"creationComplete"};
    static constexpr EventType<> RESIZE{"resize"};
    /// The value or selection changed: at once, whoever changed it, and only when it really differs.
    static constexpr EventType<> CHANGE{"change"};
    static constexpr EventType<FocusCause> FOCUS_IN{"focusIn"};
    static constexpr EventType<> FOCUS_OUT{"focusOut"};
    /// Around a drag by the user, on sliders, scroll bars and scrollers.
    static constexpr EventType<> BEGIN_INTERACTION{"beginInteraction"};
    static constexpr EventType<> END_INTERACTION{"endInteraction"};

    Control();
    ~Control() override;

    /// The explicit size, else the one last measured, times the scale. Set `Unset` to have it measured again.
    double width() const override;
    void setWidth(double width) override;
    double height() const override;
    void setHeight(double height) override;
    void setSize(double width, double height) override;
    /// Without the scale: what `draw` lays out in.
    QSizeF actualSize() const { return _actualSize; }
    double actualWidth() const { return _actualSize.width(); }
    double actualHeight() const { return _actualSize.height(); }
    double explicitWidth() const { return _sizeBounds.fixed.width(); }
    double explicitHeight() const { return _sizeBounds.fixed.height(); }

    /// The limits hold for a measured size only.
    const SizeBounds& sizeBounds() const { return _sizeBounds; }
    double minWidth() const { return _sizeBounds.minimum.width(); }
    void setMinWidth(double width) { setMinSize(width, minHeight()); }
    double minHeight() const { return _sizeBounds.minimum.height(); }
    void setMinHeight(double height) { setMinSize(minWidth(), height); }
    void setMinSize(double width, double height);
    double maxWidth() const { return _sizeBounds.maximum.width(); }
    void setMaxWidth(double width) { setMaxSize(width, maxHeight()); }
    double maxHeight() const { return _sizeBounds.maximum.height(); }
    void setMaxHeight(double height) { setMaxSize(maxWidth(), height); }
    void setMaxSize(double width, double height);

    /// A smaller control takes touches in an area of this size around its centre.
    QSizeF minTouchSize() const { return _minTouchSize; }
    void setMinTouchSize(double width, double height) { _minTouchSize = {width, height}; }
    /// When true the control is hit anywhere in its area and its children never are; when false, only they are.
    void setIsQuickHitAreaEnabled(bool isEnabled) { _isQuickHitAreaEnabled = isEnabled; }
    /// Whether a drag that starts here is the control's own, so that no scroller around it follows.
    virtual bool keepsDrags() const { return false; }

    void setX(double x) override;
    void setY(double y) override;

    bool isEnabled() const { return _isEnabled; }
    virtual void setIsEnabled(bool isEnabled) { update(_isEnabled, isEnabled, Invalid::State); }
    bool includeInLayout() const { return _includeInLayout; }
    virtual void setIncludeInLayout(bool include);
    /// Null when there is none; see `anchor_layout.h`.
    const AnchorData* anchors() const { return _anchors.get(); }
    void setAnchors(const AnchorData& anchors);

    /// Names by which styles single the control out. Add them before it reaches the stage.
    const QStringList& styleNames() const { return _styleNames; }
    void addStyleName(const QString& name);
    bool hasStyleName(const QString& name) const { return _styleNames.contains(name); }

    bool isInitialized() const { return _isInitialized; }
    void invalidate(Invalid what = Invalid::All);
    /// Whether any of these is pending; inside `draw`, whether it is why `draw` runs.
    bool isInvalid(Invalid what = Invalid::All) const;
    /// Draws now if anything is pending.
    virtual void validate();

    /// Whether Tab and taps give it the focus. False by default; true for buttons, inputs, sliders and lists.
    bool isFocusEnabled() const { return _isFocusEnabled; }
    void setIsFocusEnabled(bool isEnabled) { _isFocusEnabled = isEnabled; }
    /// A focus group moves the focus among its children itself: Tab and taps stop at the group.
    virtual bool isFocusGroup() const { return false; }
    /// The manager of the nearest root above, or null.
    FocusManager* focusManager() const;
    bool hasFocus() const { return _hasFocus; }
    /// For focus managers and focus groups; others call `FocusManager::setFocus`. They raise FOCUS_IN and FOCUS_OUT.
    void focusIn(FocusCause cause);
    void focusOut();
    /// The indicator shows only while the control has the focus, and until it loses it.
    virtual void showFocus() { update(_showsFocus, true, Invalid::Focus); }
    virtual void hideFocus() { update(_showsFocus, false, Invalid::Focus); }
    bool showsFocus() const { return _showsFocus; }

    QRectF localBounds() const override { return {{}, _actualSize}; }

protected:
    /// Runs once, on the stage and after the styles; the control cannot validate itself yet. Overrides call their base
    /// first.
    virtual void initialize() {}
    /// Commits the changes, calls `setMeasuredSize`, and lays the children out. What it invalidates is drawn
    /// afterwards.
    virtual void draw() {}
    /// Reports the content's size, which counts where there is no explicit one. True when the actual size changed.
    bool setMeasuredSize(QSizeF size);
    bool setMeasuredSize(double width, double height) { return setMeasuredSize({width, height}); }
    /// For a `draw` that is about to cover everything: what it has invalidated so far needs no further draw.
    void absorbInvalidation();
    /// Makes every change of a child control outside `draw` invalidate this control's layout.
    void followChildren() { _followsChildren = true; }

    /// Stores a value; when it differs, invalidates and answers true.
    template <class T>
    bool update(T& field, const std::type_identity_t<T>& value, Invalid what) {
        if (field == value)
            return false;
        field = value;
        invalidate(what);
        return true;
    }
    /// Hands out a field for editing in place.
    template <class T>
    T& edit(T& field, Invalid what) {
        invalidate(what);
        return field;
    }
    /// Puts a child at the bottom in place of the one in `slot`; either may be null.
    void replaceBackground(Ref<DisplayObject>& slot, Ref<DisplayObject> replacement);

    virtual void onFocusIn(FocusCause) {}
    virtual void onFocusOut() {}
    /// Every key on the stage while the control has the focus and is enabled.
    virtual void onKeyDown(display::KeyboardEvent&) {}
    virtual void onKeyUp(display::KeyboardEvent&) {}
    /// A child while it shows.
    const DisplayObject* focusIndicator() const { return _focusIndicator.get(); }
    /// Where the focus indicator lies.
    virtual QRectF focusBounds() const { return localBounds(); }
    /// The child that the focus indicator lies just beneath, so that what it shows stays clear; null, the default,
    /// lays the indicator over everything.
    virtual const DisplayObject* focusIndicatorBeneath() const { return nullptr; }

    virtual QRectF hitArea() const;
    DisplayObject* hitContent(QPointF localPoint) override;
    void onDispose() override;

private:
    void onAddedToStage();
    void initializeOnce();
    void enqueue();
    void notifyParent();
    void setExplicitSize(QSizeF size);
    bool setActualSize(QSizeF size);
    void drawFocus();
    void passKey(display::KeyboardEvent& event);

    SizeBounds _sizeBounds;
    QSizeF _actualSize{0, 0};
    QSizeF _minTouchSize{0, 0};
    std::unique_ptr<AnchorData> _anchors;
    QStringList _styleNames;
    Weak<EventDispatcher> _keySource;
    Ref<DisplayObject> _focusIndicator;
    Invalid _pending = Invalid::All;
    Invalid _drawing = Invalid::None;
    bool _isEnabled = true;
    bool _includeInLayout = true;
    bool _isQuickHitAreaEnabled = false;
    bool _isFocusEnabled = false;
    bool _hasFocus = false;
    bool _showsFocus = false;
    bool _followsChildren = false;
    bool _isInitializing = false;
    bool _isInitialized = false;
    bool _isCreated = false;
    bool _isValidating = false;
    bool _isQueued = false;

    friend class ValidationQueue;
    friend class FocusManager;
};

/// Makes a child control, such as a tab or a list row. Its user keeps it, so capture only what outlives that user.
template <class T>
using Factory = std::function<Ref<T>()>;

/// The size of any object, validated first when it is a control; 0 × 0 for null.
QSizeF measure(DisplayObject* object);
/// Moves and sizes any object, and validates a control. Null is ignored.
void place(DisplayObject* object, const QRectF& rect);

} // namespace lm::kit
