/*
 * Collects what has changed on a control as flags and turns them into one draw when the stage
 * sends VALIDATE. Setters store a value and call invalidate, which adds to _pending and queues the
 * control; the queue later calls validate, which moves _pending to _drawing, draws, and places the
 * focus indicator. Off the stage the flags only pile up, and onAddedToStage queues them after
 * styling and initializing. Size and position changes also travel up through notifyParent, to a
 * parent that follows its children.
 */
#include "platform/kit/base/control.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/stage.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/base/styles.h"
#include "platform/kit/layout/anchor_layout.h"

#include <QScopeGuard>

namespace lm::kit {

using display::KeyboardEvent;

/// The controls on stages that have something to draw.
class ValidationQueue final : public Object {
public:
    void add(Control& control) {
        _waiting.emplace_back(&control);
        control.stage()->on(display::Stage::VALIDATE, this, &ValidationQueue::flush);
    }

private:
    /// Controls that keep invalidating each other must not hang the frame.
    static constexpr int MostRounds = 8;

    static int depthOf(const DisplayObject& object) { return object.parent() ? depthOf(*object.parent()) + 1 : 0; }

    // Each round takes the whole list, so controls invalidated while it runs wait for the next
    // round. What remains after the last round stays in _waiting for a later VALIDATE.
    void flush() {
        for (int round = 0; round < MostRounds && !_waiting.empty(); ++round) {
            // Parents go first, since they size their children and mostly validate them on the way.
            std::multimap<int, Ref<Control>> byDepth;
            for (const auto& waiting : std::exchange(_waiting, {}))
                if (auto control = waiting.lock())
                    byDepth.emplace(depthOf(*control), control);
            for (const auto& [depth, control] : byDepth) {
                // Cleared before validating, so that a change made during the draw can queue the
                // control again. It is cleared off the stage too, or the control could not queue
                // when it returns.
                control->_isQueued = false;
                // A child that its parent has already validated on the way has nothing pending and
                // is skipped.
                if (control->stage() && control->isInvalid())
                    guarded([&] { control->validate(); });
            }
        }
    }

    std::vector<Weak<Control>> _waiting;
};

namespace {

bool overlap(Invalid a, Invalid b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

// Turns an outer length into one without the scale: 200 at a scale of 2 or -2 gives 100. A length
// that is not finite becomes Unset, a negative one 0, and a scale of 0 leaves the length
// undivided.
double unscaled(double length, double scale) {
    if (!std::isfinite(length))
        return Unset;
    return std::max(0.0, scale == 0 ? length : length / std::abs(scale));
}

} // namespace

Control::Control() {
    on(ADDED_TO_STAGE, this, &Control::onAddedToStage);
    on(REMOVED_FROM_STAGE, this, &Control::focusOut);
}

Control::~Control() = default;

double Control::width() const {
    return actualWidth() * std::abs(scaleX());
}

double Control::height() const {
    return actualHeight() * std::abs(scaleY());
}

void Control::setWidth(double width) {
    setExplicitSize({unscaled(width, scaleX()), explicitHeight()});
}

void Control::setHeight(double height) {
    setExplicitSize({explicitWidth(), unscaled(height, scaleY())});
}

void Control::setSize(double width, double height) {
    // Through the setters, which a subclass may have overridden.
    setWidth(width);
    setHeight(height);
}

void Control::setExplicitSize(QSizeF size) {
    // A side left Unset keeps its actual length until a draw measures it: {Unset, 50} on a 120 ×
    // 30 control gives 120 × 50 at once.
    if (update(_sizeBounds, {size, _sizeBounds.minimum, _sizeBounds.maximum}, Invalid::Size))
        setActualSize({valueOr(size.width(), actualWidth()), valueOr(size.height(), actualHeight())});
}

void Control::setMinSize(double width, double height) {
    update(_sizeBounds, {_sizeBounds.fixed, {valueOr(width, 0), valueOr(height, 0)}, _sizeBounds.maximum},
           Invalid::Size);
}

void Control::setMaxSize(double width, double height) {
    const QSizeF maximum(valueOr(width, Infinity), valueOr(height, Infinity));
    update(_sizeBounds, {_sizeBounds.fixed, _sizeBounds.minimum, maximum}, Invalid::Size);
}

bool Control::setMeasuredSize(QSizeF size) {
    return setActualSize(_sizeBounds.resolve({valueOr(size.width(), 0), valueOr(size.height(), 0)}));
}

bool Control::setActualSize(QSizeF size) {
    if (!changeLook(_actualSize, size))
        return false;
    // Lets the rest of the running draw see Size as invalid without asking for another draw.
    if (_isValidating)
        _drawing = _drawing | Invalid::Size;
    notifyParent();
    dispatch(RESIZE);
    return true;
}

void Control::setX(double x) {
    if (x != this->x())
        notifyParent();
    Sprite::setX(x);
}

void Control::setY(double y) {
    if (y != this->y())
        notifyParent();
    Sprite::setY(y);
}

void Control::setIncludeInLayout(bool include) {
    if (std::exchange(_includeInLayout, include) != include)
        notifyParent();
}

void Control::setAnchors(const AnchorData& anchors) {
    _anchors = std::make_unique<AnchorData>(anchors);
    notifyParent();
}

void Control::addStyleName(const QString& name) {
    if (!name.isEmpty() && !hasStyleName(name))
        _styleNames.append(name);
}

void Control::onAddedToStage() {
    initializeOnce();
    if (_pending != Invalid::None)
        enqueue();
}

void Control::initializeOnce() {
    // Never reset, so leaving the stage and coming back does not style the control twice.
    // _isInitialized follows only after initialize(), which keeps validate() out until then.
    if (std::exchange(_isInitializing, true))
        return;
    styles().apply(*this);
    initialize();
    _isInitialized = true;
    dispatch(INITIALIZE);
}

void Control::invalidate(Invalid what) {
    if (isDisposed())
        return;
    _pending = _pending | what;
    enqueue();
    // Scrolling or focus alone does not make the parent lay out again.
    if (what != Invalid::Scroll && what != Invalid::Focus)
        notifyParent();
}

void Control::enqueue() {
    if (_isQueued || !stage())
        return;
    _isQueued = true;
    singleton<ValidationQueue>().add(*this);
}

void Control::notifyParent() {
    auto* owner = dynamic_cast<Control*>(parent());
    // A parent in its own validation is moving and sizing its children itself; reacting to that
    // would request a layout after every layout.
    if (owner && owner->_followsChildren && !owner->_isValidating)
        owner->invalidate(Invalid::Layout);
}

bool Control::isInvalid(Invalid what) const {
    return overlap(_pending | _drawing, what);
}

void Control::absorbInvalidation() {
    _drawing = _drawing | std::exchange(_pending, Invalid::None);
}

void Control::validate() {
    const auto keptAlive = ref(this);
    if (!keptAlive || isDisposed() || _isValidating)
        return;
    // A parent hears that it is on the stage before its children do.
    if (!_isInitialized && stage())
        initializeOnce();
    // Checked again, since initializing runs handlers that may dispose of the control.
    if (!_isInitialized || _pending == Invalid::None || isDisposed())
        return;
    {
        _isValidating = true;
        // Runs even when draw throws, so the control can validate again.
        const auto finish = qScopeGuard([this] {
            _isValidating = false;
            _drawing = Invalid::None;
        });
        // Must come before draw: with Data pending, _drawing takes Data and _pending becomes None,
        // so a State change made inside draw remains pending for the next round.
        absorbInvalidation();
        draw();
        drawFocus();
    }
    // Outside the block above, so a listener may change and validate the control again.
    if (!std::exchange(_isCreated, true))
        dispatch(CREATION_COMPLETE);
}

void Control::replaceBackground(Ref<DisplayObject>& slot, Ref<DisplayObject> replacement) {
    if (slot == replacement)
        return;
    removeChild(slot);
    slot = std::move(replacement);
    if (slot)
        addChildAt(slot, 0);
}

FocusManager* Control::focusManager() const {
    return FocusManager::of(*this);
}

void Control::focusIn(FocusCause cause) {
    if (_hasFocus || !stage())
        return;
    const auto keptAlive = ref(this);
    _hasFocus = true;
    // Remembered so that focusOut takes its listeners off the same stage, whatever stage() returns
    // by then.
    _keySource = stage();
    _keySource->on(KeyboardEvent::KEY_DOWN, this, &Control::passKey);
    _keySource->on(KeyboardEvent::KEY_UP, this, &Control::passKey);
    invalidate(Invalid::Focus);
    onFocusIn(cause);
    dispatch(FOCUS_IN, cause);
}

void Control::focusOut() {
    // Clearing the flag first makes a nested or repeated call do nothing, including the one on
    // leaving the stage.
    if (!std::exchange(_hasFocus, false))
        return;
    const auto keptAlive = ref(this);
    if (_keySource) {
        _keySource->off(KeyboardEvent::KEY_DOWN, this, &Control::passKey);
        _keySource->off(KeyboardEvent::KEY_UP, this, &Control::passKey);
    }
    _showsFocus = false;
    invalidate(Invalid::Focus);
    onFocusOut();
    dispatch(FOCUS_OUT);
}

void Control::passKey(KeyboardEvent& event) {
    // Focus managers also call this directly, and an earlier listener may have moved the focus
    // during the same event.
    if (!_hasFocus || !_isEnabled)
        return;
    if (event.is(KeyboardEvent::KEY_DOWN))
        onKeyDown(event);
    else
        onKeyUp(event);
}

void Control::drawFocus() {
    if (!_hasFocus || !_showsFocus || isDisposed())
        return disposeAndClear(_focusIndicator);
    if (!_focusIndicator && focusPolicy().createIndicator)
        _focusIndicator = focusPolicy().createIndicator(*this);
    if (!_focusIndicator)
        return;
    _focusIndicator->setTouchable(false);
    const DisplayObject* cover = focusIndicatorBeneath();
    // Climbs to the direct child that holds the cover; if the cover lies outside this control, it
    // ends at null and the indicator goes on top.
    while (cover && cover->parent() != this)
        cover = cover->parent();
    if (cover) {
        if (const int index = childIndex(_focusIndicator); index < 0 || index + 1 != childIndex(cover)) {
            // Removed before the cover's index is read, since removal can shift it: with the
            // indicator at 0 and the cover at 3, the cover drops to 2, and inserting at 2 puts the
            // indicator just beneath it.
            removeChild(_focusIndicator);
            addChildAt(_focusIndicator, childIndex(cover));
        }
    } else if (childIndex(_focusIndicator) < std::max(0, numChildren() - 1)) {
        addChild(_focusIndicator);
    }
    place(_focusIndicator.get(), focusBounds());
}

QRectF Control::hitArea() const {
    // Half of what is missing goes on each side: 20 × 60 with a minimum of 44 × 44 gains 12 left
    // and right and nothing in height.
    const QSizeF extra = (_minTouchSize - _actualSize).expandedTo({0, 0}) / 2;
    return localBounds().adjusted(-extra.width(), -extra.height(), extra.width(), extra.height());
}

DisplayObject* Control::hitContent(QPointF localPoint) {
    if (!_isQuickHitAreaEnabled)
        return Sprite::hitContent(localPoint);
    return hitArea().contains(localPoint) ? this : nullptr;
}

void Control::onDispose() {
    // Cleared directly, so disposal sends no FOCUS_OUT.
    _hasFocus = false;
    _focusIndicator = nullptr;
    Sprite::onDispose();
}

QSizeF measure(DisplayObject* object) {
    if (!object)
        return {0, 0};
    if (auto* control = dynamic_cast<Control*>(object))
        control->validate();
    return {object->width(), object->height()};
}

void place(DisplayObject* object, const QRectF& rect) {
    if (!object)
        return;
    object->setPosition(rect.topLeft());
    object->setSize(rect.width(), rect.height());
    // Validated last, so the child is drawn at its new size before the caller goes on.
    measure(object);
}

} // namespace lm::kit
