#include "platform/kit/base/focus_manager.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/native_stage.h"
#include "platform/display/stage.h"
#include "platform/kit/scrolling/scroller.h"

#include <QScopeGuard>

#include <limits>

namespace lm::kit {

using display::KeyboardEvent;
using display::TouchEvent;

namespace {

Global<FocusPolicy> policy;
Global<std::vector<Ref<FocusManager>>> stack;
Global<std::vector<Key>> keysWithinReach;
/// Whether the latest press came from the keyboard rather than a pointer or a touch.
Global<bool> keyPressedLast;

bool isWithinReach(Key key) {
    return std::ranges::find(*keysWithinReach, key) != keysWithinReach->end();
}

bool canTakeFocus(Control& control) {
    return control.isFocusEnabled() && control.isEnabled() && (!policy->accepts || policy->accepts(control));
}

/// Whether something drawn above the control, and not part of it, takes the touches at each of a few points of it: its
/// middle and a point near each corner. A control that lets only some of them through still shows.
bool isCovered(Control& control, const QRectF& bounds) {
    display::Stage& stage = *control.stage();
    const QRectF area = bounds & QRectF({}, stage.stageSize());
    if (area.isEmpty())
        return false;
    const QPointF inset(area.width() / 8, area.height() / 8);
    const QPointF points[] = {area.center(), area.topLeft() + inset, area.topRight() + QPointF(-inset.x(), inset.y()),
                              area.bottomLeft() + QPointF(inset.x(), -inset.y()), area.bottomRight() - inset};
    return std::ranges::all_of(points, [&](QPointF point) {
        const DisplayObject* top = stage.hitTest(stage.globalToLocal(point));
        return top && !top->isWithin(&control) && !control.isWithin(top);
    });
}

/// False for a control in a panel that has slid off the stage, or that another panel covers.
bool canBeSeen(Control& control) {
    const DisplayObject* frame = &control;
    for (const DisplayObject* above = control.parent(); above; above = above->parent())
        if (dynamic_cast<const Scroller*>(above))
            frame = above;
    const QRectF bounds = frame->boundsIn(nullptr);
    if (bounds.isEmpty())
        return true;
    return bounds.intersects({{}, control.stage()->stageSize()}) && !isCovered(control, control.boundsIn(nullptr));
}

/// Whether it and everything above it is visible.
bool isShown(const DisplayObject& object) {
    for (const DisplayObject* step = &object; step; step = step->parent())
        if (!step->visible())
            return false;
    return true;
}

/// The controls below a container that have the focus, in the order of the tree.
std::vector<Ref<Control>> focusedWithin(display::Container& container) {
    std::vector<Ref<Control>> found;
    for (const auto& child : container.children()) {
        auto* branch = dynamic_cast<display::Container*>(child.get());
        if (!branch)
            continue;
        if (auto* control = dynamic_cast<Control*>(branch); control && control->hasFocus())
            found.push_back(ref(control));
        std::ranges::move(focusedWithin(*branch), std::back_inserter(found));
    }
    return found;
}

/// The places of the children that lead from an ancestor down to an object.
std::vector<int> pathTo(const DisplayObject& object, const DisplayObject& ancestor) {
    std::vector<int> path;
    for (const DisplayObject* step = &object; step != &ancestor; step = step->parent())
        path.insert(path.begin(), step->parent()->childIndex(step));
    return path;
}

void reveal(Control& control) {
    if (policy->reveal)
        return policy->reveal(control);
    for (DisplayObject* above = control.parent(); above; above = above->parent())
        if (auto* scroller = dynamic_cast<Scroller*>(above); scroller && control.isWithin(&scroller->viewPort()))
            scroller->scrollIntoView(control.boundsIn(&scroller->viewPort()));
}

} // namespace

FocusPolicy& focusPolicy() {
    return *policy;
}

FocusManager::FocusManager(display::Container& root) : _root(&root) {}

void FocusManager::enable(display::Stage& stage) {
    if (isEnabled())
        return;
    stack->push_back(make<FocusManager>(stage));
    stack->back()->listenTo(stage);
}

bool FocusManager::isEnabled() {
    return active() != nullptr;
}

Ref<FocusManager> FocusManager::push(display::Container& root, bool holdsKeyboard) {
    const auto below = ref(active());
    if (!below)
        return nullptr;
    const auto manager = make<FocusManager>(root);
    manager->_holdsKeyboard = holdsKeyboard;
    stack->push_back(manager);
    below->_suspendedFocus = below->focus();
    below->_suspendedShowsFocus = below->focus() && below->focus()->showsFocus();
    below->setFocus(nullptr);
    // A text field beneath would otherwise still take what is typed, or composed, straight from the window.
    if (display::Stage* stage = root.stage(); holdsKeyboard && stage)
        if (const auto editor = ref(stage->nativeStage().focus()); editor && !editor->isWithin(&root))
            stage->nativeStage().setFocus(nullptr);
    if (!holdsKeyboard) {
        // A pop-up joins its layer only after its manager is made, and a dialog chooses its own first focus meanwhile.
        // One opened by a key is the keyboard's, even when nothing had the focus yet.
        const bool keyboardWasHere = below->_suspendedShowsFocus || *keyPressedLast;
        manager->after(0ms, [manager = manager.get(), keyboardWasHere] {
            if (!manager->_root || !manager->_root->stage())
                return;
            policy->opened(*manager->_root);
            // Its first control, though it may still be sliding or fading in.
            if (const auto first =
                    ref(keyboardWasHere && !manager->focus() ? manager->firstIn(*manager->_root, true) : nullptr))
                manager->setFocus(first.get(), FocusCause::Keyboard);
        });
    }
    return manager;
}

bool FocusManager::isKeyboardHeld() {
    return active() && std::ranges::any_of(*stack, [](const auto& manager) { return manager->_holdsKeyboard; });
}

FocusManager* FocusManager::active() {
    while (!stack->empty() && (!stack->back()->_root || stack->back()->_root->isDisposed()))
        Ref<FocusManager>(stack->back())->dispose();
    return stack->empty() ? nullptr : stack->back().get();
}

void FocusManager::keepWithinReach(Key key) {
    if (!isWithinReach(key))
        keysWithinReach->push_back(key);
}

FocusManager* FocusManager::of(const DisplayObject& object) {
    for (const DisplayObject* above = &object; above; above = above->parent())
        for (auto manager = stack->rbegin(); manager != stack->rend(); ++manager)
            if ((*manager)->_root.get() == above)
                return manager->get();
    return nullptr;
}

Control* FocusManager::focusedControl() {
    return active() ? active()->focus() : nullptr;
}

Control* FocusManager::focus() const {
    return _focus && _focus->hasFocus() ? _focus.get() : nullptr;
}

void FocusManager::setFocus(Control* control, FocusCause cause) {
    const auto keptAlive = ref(this);
    const auto next = ref(control);
    if (control != focus()) {
        if (const auto former = std::exchange(_focus, next).lock())
            former->focusOut();
        // A listener may have moved the focus on.
        if (!next || _focus != control)
            return;
        next->focusIn(cause);
        if (focus() != control)
            return;
        std::erase_if(_history, [&](const Weak<Control>& held) { return !held || held == control; });
        _history.emplace_back(next);
        policy->focused(*next, cause);
    }
    if (!next || focus() != control)
        return;
    if (cause == FocusCause::Keyboard)
        next->showFocus();
    else if (cause == FocusCause::Pointer)
        next->hideFocus();
}

void FocusManager::carryFocus(const display::Container& former, display::Container& twin) {
    FocusManager* manager = of(former);
    Control* held = manager ? manager->focus() : nullptr;
    if (!held || !held->isWithin(&former))
        return;
    DisplayObject* found = &twin;
    for (const int index : pathTo(*held, former)) {
        auto* branch = dynamic_cast<display::Container*>(found);
        if (!branch || index >= branch->numChildren())
            return;
        found = branch->childAt(index).get();
    }
    if (auto* control = dynamic_cast<Control*>(found); control && canTakeFocus(*control))
        manager->setFocus(control, held->showsFocus() ? FocusCause::Keyboard : FocusCause::Code);
}

void FocusManager::enterFocus(display::Container& panel) {
    FocusManager* manager = of(panel);
    const Control* held = manager ? manager->focus() : nullptr;
    if (!held || !held->showsFocus() || held->isWithin(&panel))
        return;
    // Though it may still be sliding in from beneath what it opened from.
    if (const auto first = ref(manager->firstIn(panel, true)))
        manager->setFocus(first.get(), FocusCause::Keyboard);
}

bool FocusManager::returnFocus(const display::Container& panel) {
    FocusManager* manager = of(panel);
    const Control* held = manager ? manager->focus() : nullptr;
    if (!held || !held->isWithin(&panel))
        return false;
    const FocusCause cause = held->showsFocus() ? FocusCause::Keyboard : FocusCause::Code;
    const auto& history = manager->_history;
    const auto opener = std::find_if(history.rbegin(), history.rend(),
                                     [&](const Weak<Control>& former) { return former && !former->isWithin(&panel); });
    if (const auto control = opener != history.rend() ? opener->lock() : nullptr;
        control && control->stage() && control->isWithin(manager->_root.get()) && isShown(*control) &&
        canTakeFocus(*control) && canBeSeen(*control)) {
        manager->setFocus(control.get(), cause);
        return false;
    }
    manager->setFocus(nullptr);
    return cause == FocusCause::Keyboard;
}

Control* FocusManager::firstIn(display::Container& container, bool evenUnseen) const {
    std::vector<Control*> order;
    collect(container, order, evenUnseen);
    return order.empty() ? nullptr : order.front();
}

void FocusManager::moveFocus(bool backwards) {
    if (!_root || !_root->stage())
        return;
    std::vector<Control*> order;
    collect(*_root, order);
    if (order.empty())
        return;
    if (backwards)
        std::ranges::reverse(order);

    auto next = std::ranges::find(order, focus());
    if (next == order.end() || ++next == order.end())
        next = order.begin();
    const auto target = ref(*next);
    setFocus(target.get(), FocusCause::Keyboard);
    if (target->hasFocus())
        reveal(*target);
}

void FocusManager::collect(display::Container& container, std::vector<Control*>& found, bool evenUnseen) const {
    for (const auto& child : container.children()) {
        auto* branch = dynamic_cast<display::Container*>(child.get());
        if (!branch || !branch->visible())
            continue;
        auto* control = dynamic_cast<Control*>(branch);
        if (control && canTakeFocus(*control) && (evenUnseen || canBeSeen(*control)))
            found.push_back(control);
        if (!control || (control->isEnabled() && !control->isFocusGroup()))
            collect(*branch, found, evenUnseen);
    }
}

void FocusManager::listenTo(display::Stage& stage) {
    for (const auto& type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP}) {
        stage.nativeStage().on(type, this, &FocusManager::holdKey, {.priority = std::numeric_limits<int>::max()});
        stage.nativeStage().on(type, this, &FocusManager::keepKeyAbove, {.priority = 1});
    }
    stage.on(KeyboardEvent::KEY_DOWN, this, [](KeyboardEvent& event) {
        if (const auto manager = ref(active()))
            manager->onKeyDown(event);
    });
    // On its way down to whatever the pointer pressed, and on the stage itself.
    for (const bool capture : {true, false})
        stage.nativeStage().on(display::MouseEvent::MOUSE_DOWN, this, [] { keyPressedLast = false; },
                               {.capture = capture});
    stage.on(TouchEvent::TOUCH, this, [](TouchEvent& event) {
        if (event.touchOn(event.targetObject(), display::TouchPhase::Began))
            keyPressedLast = false;
        if (const auto manager = ref(active()))
            manager->onTouch(event);
    });
}

void FocusManager::onKeyDown(KeyboardEvent& event) {
    if (event.key != Key::Tab || event.isDefaultPrevented() || event.modifiers.control || event.modifiers.alt)
        return;
    event.preventDefault();
    moveFocus(event.modifiers.shift);
}

void FocusManager::holdKey(KeyboardEvent& event) {
    const bool isDown = event.is(KeyboardEvent::KEY_DOWN);
    if (isDown)
        keyPressedLast = true;
    const auto taken = std::ranges::find(_takenKeys, event.key);
    if (!isDown && taken == _takenKeys.end())
        return;
    if (isDown && (!isKeyboardHeld() || topDialog() || isWithinReach(event.key)))
        return;
    if (isDown && taken == _takenKeys.end())
        _takenKeys.push_back(event.key);
    else if (!isDown)
        _takenKeys.erase(taken);
    event.preventDefault();
    event.stopImmediatePropagation();
}

void FocusManager::keepKeyAbove(KeyboardEvent& event) {
    const auto dialog = ref(topDialog());
    // The listeners above have had it; what stands beneath the dialog or the hold must not.
    if (isWithinReach(event.key)) {
        if (dialog || isKeyboardHeld())
            event.stopImmediatePropagation();
        return;
    }
    // A text field that has the native focus takes what is typed: a dialog that is no holder leaves it alone, since it
    // may be the dialog's own field, such as the one that its keypad types into.
    if (!dialog || (!isKeyboardHeld() && event.target() != event.currentTarget()))
        return;
    // What the stage would pass on, for the dialog alone: its focused control, while no holder lies above it, and
    // its objects that listen. The event stops only then, since a stopped one would reach none of them.
    const auto stop = qScopeGuard([&] { event.stopImmediatePropagation(); });
    const auto root = dialog->_root.lock();
    const bool bubbles = event.bubbles();
    event.setBubbles(false);
    if (event.is(KeyboardEvent::KEY_DOWN) && dialog.get() == active())
        dialog->onKeyDown(event);
    // The focused control, and those inside it that have the focus of their own, such as a list's row.
    if (dialog->focus() && root)
        for (const auto& control : focusedWithin(*root))
            guarded([&] { control->passKey(event); });
    if (root && !root->isDisposed())
        root->broadcast(event);
    event.setBubbles(bubbles);
}

FocusManager* FocusManager::topDialog() {
    if (!active())
        return nullptr;
    for (auto manager = stack->rbegin(); manager + 1 != stack->rend(); ++manager)
        if (!(*manager)->_holdsKeyboard)
            return manager->get();
    return nullptr;
}

void FocusManager::onTouch(TouchEvent& event) {
    const display::Touch* touch = event.touchOn(event.targetObject(), display::TouchPhase::Began);
    if (!touch)
        return;
    Control* taker = nullptr;
    DisplayObject* object = touch->target();
    for (; object && object != _root.get(); object = object->parent()) {
        auto* control = dynamic_cast<Control*>(object);
        if (control && (!taker || control->isFocusGroup()) && canTakeFocus(*control))
            taker = control;
    }
    setFocus(object ? taker : nullptr, FocusCause::Pointer);
}

void FocusManager::resume(bool keyboardWasAbove) {
    const auto control = std::exchange(_suspendedFocus, {}).lock();
    if (control && control->stage() && !focus() && canTakeFocus(*control)) {
        _focus = control;
        control->focusIn(FocusCause::Code);
        // The keyboard's focus comes back to where it was, shows again, and is said.
        if (std::exchange(_suspendedShowsFocus, false) && focus() == control.get()) {
            control->showFocus();
            policy->focused(*control, FocusCause::Keyboard);
        }
    }
    // The keyboard was in the dialog, which opened when nothing here had the focus: it lands where Tab would begin,
    // once the dialog has left the stage, and unless another has opened meanwhile.
    if (keyboardWasAbove && !focus())
        after(0ms, [this] {
            if (active() != this || focus() || !_root || !_root->stage())
                return;
            if (const auto first = ref(firstIn(*_root)))
                setFocus(first.get(), FocusCause::Keyboard);
        });
}

void FocusManager::onDispose() {
    const bool wasActive = !stack->empty() && stack->back().get() == this;
    const bool keyboardWasHere = focus() && focus()->showsFocus();
    std::erase(*stack, ref(this));
    setFocus(nullptr);
    if (const auto below = ref(wasActive ? active() : nullptr))
        below->resume(keyboardWasHere);
    Object::onDispose();
}

} // namespace lm::kit
