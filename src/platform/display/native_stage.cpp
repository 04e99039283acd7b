/*
 * Turns one window's input into events on display objects. The listener set up in construct()
 * sends each kind of input to the handle() overload for its type: keys and text go to the focused
 * object, the mouse to the MouseRouter, and fingers out as touch events, the first of them to the
 * router as well. Pointer positions are moved from window to stage space by alignOffset() on the
 * way. Moving the focus also ends text entry and composition, so the key and text handlers depend
 * on what setFocus() leaves behind.
 */
#include "platform/display/native_stage.h"

#include "platform/core/errors.h"
#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/display/input/mouse_router.h"
#include "platform/runtime/window/window.h"

namespace lm::display {

using runtime::KeyInput;
using runtime::MouseInput;
using runtime::TouchInput;
using runtime::Window;

namespace {

KeyboardEvent keyEvent(const EventName& type, const KeyInput& input) {
    KeyboardEvent event(type, input.key, input.charCode, input.modifiers);
    event.location = input.location;
    event.isRepeat = input.isRepeat;
    return event;
}

} // namespace

NativeStage::NativeStage() : NativeStage(ref(&runtime::mainWindow())) {}

NativeStage::NativeStage(Ref<Window> window)
    : Stage(std::move(window), runtime::PaintLayer::Depth::NativeStage), _mouse(std::make_unique<MouseRouter>(*this)) {}

NativeStage::~NativeStage() = default;

void NativeStage::construct() {
    Stage::construct();
    frames().on(Frames::ENTER_FRAME, this, [this] { enterFrame(takeElapsedSeconds()); });
    window().on(Window::RESIZE, this, [this] { resize(window().size()); });
    window().on(Window::DEACTIVATE, this, &NativeStage::releaseHeldKeys);
    window().on(Window::SOFT_KEYBOARD, this, &NativeStage::followSoftKeyboard);
    // The overload is chosen by the type held in the variant, so a new kind of input does not
    // compile until it has a handle() of its own.
    window().on(Window::INPUT, this,
                [this](const runtime::Input& input) { std::visit([this](const auto& kind) { handle(kind); }, input); });
}

void NativeStage::onDispose() {
    // The focus goes first, so that its holder hears FOCUS_LOST before the base class disposes of
    // the stage.
    setFocus(nullptr);
    Stage::onDispose();
}

void NativeStage::setColor(Rgb color) {
    Stage::setColor(color);
    window().setBackgroundColor(color);
}

QPointF NativeStage::mousePosition() const {
    return _mouse->position();
}

DisplayObject* NativeStage::focus() const {
    // An object can be disposed while others still hold a reference to it; it then counts as no
    // focus.
    return _focus && !_focus->isDisposed() ? _focus.get() : nullptr;
}

void NativeStage::setFocus(DisplayObject* object) {
    // Focusing the holder again keeps its text entry and composition. Null always goes through, so
    // that text entry ends even when the former holder is already gone.
    if (object && _focus == object)
        return;
    // Both objects are held strongly, because a listener called below may drop the last other
    // reference to them.
    const auto former = _focus.lock();
    const auto next = ref(object);
    _focus = object;
    _isComposing = false;
    window().setTextEntry({});
    // With the old watch left on, the former object leaving its stage would take the focus from
    // the new one.
    if (former)
        former->off(REMOVED_FROM_STAGE, _focusWatch);
    if (next) {
        _focusWatch = next->on(REMOVED_FROM_STAGE, this, [this] { setFocus(nullptr); });
        window().takeKeyboardFocus();
    }
    if (former)
        former->dispatch(TextEvents::FOCUS_LOST);
    // A FOCUS_LOST listener may have moved the focus on; this object then no longer has it and
    // must not be told that it does.
    if (next && _focus == object)
        next->dispatch(TextEvents::FOCUS_GAINED);
}

void NativeStage::setTextCaret(const QRectF& caret, bool isSecret) {
    // Adding alignOffset() undoes what the pointer handlers subtract, which turns a stage position
    // back into a window position.
    if (focus())
        window().setTextEntry(
            Window::TextEntry{focus()->transformTo(nullptr).mapRect(caret).translated(alignOffset()), isSecret});
}

bool NativeStage::isEditingText() const {
    // Only setTextCaret() makes a text entry and setFocus() clears it, so a focused object counts
    // as an editor once it has reported a caret.
    return focus() && window().textEntry();
}
QRectF NativeStage::softKeyboardRect() const {
    return window().softKeyboardRect();
}

void NativeStage::followSoftKeyboard() {
    const bool isShown = !softKeyboardRect().isEmpty();
    // Stores the new state and compares it with the old, so a keyboard that only changes its size
    // raises nothing.
    if (std::exchange(_hasSoftKeyboard, isShown) != isShown)
        dispatch(isShown ? SOFT_KEYBOARD_ACTIVATE : SOFT_KEYBOARD_DEACTIVATE);
}

void NativeStage::handle(const KeyInput& input) {
    // Removing the key before adding it keeps one entry per key, also when auto-repeat sends
    // several downs.
    std::erase_if(_heldKeys, [&](const KeyInput& held) { return held.key == input.key; });
    if (input.isDown)
        _heldKeys.push_back(input);

    // The key belongs to whoever had the focus when it went down: the Tab that enters a field is not typed into it.
    const auto editor = ref(focus());
    // A focus outside this stage's tree does not get the key event; the stage does. EDIT_KEY and
    // the text still go to the editor.
    DisplayObject& target = contains(editor) ? *editor : *this;
    const bool isAllowed =
        target.dispatchEvent(keyEvent(input.isDown ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, input));
    // Asked again after each dispatch, since a listener may move the focus, and the rest of the
    // key must not reach the old editor.
    const auto isStillFocused = [&] { return editor && editor.get() == focus(); };
    if (!input.isDown || !isAllowed || !isStillFocused())
        return;
    if (editor->dispatchEvent(keyEvent(KeyboardEvent::EDIT_KEY, input)) && !input.text.isEmpty() && isStillFocused())
        editor->dispatch(TextEvents::TEXT_INPUT, input.text);
}

// Their release will go to another window.
void NativeStage::releaseHeldKeys() {
    // The list is emptied before the loop because handle() edits it. Each entry comes back as a
    // key-up, which ends after KEY_UP and types nothing.
    for (const KeyInput& held : std::exchange(_heldKeys, {}))
        handle(KeyInput{.isDown = false, .key = held.key, .charCode = held.charCode, .location = held.location});
}

void NativeStage::handle(const runtime::TextInput& input) {
    const auto editor = ref(focus());
    if (!editor)
        return;
    const bool isComposing = !input.composition.isEmpty();
    // An empty COMPOSITION clears the unfinished text before the committed text arrives.
    // Committing "ni" with no new composition sends COMPOSITION "" and then TEXT_INPUT "ni"; a
    // plain update from "n" to "ni" skips this step.
    if (std::exchange(_isComposing, isComposing) && (!isComposing || !input.committed.isEmpty()))
        editor->dispatch(TextEvents::COMPOSITION, QString());
    if (!input.committed.isEmpty())
        editor->dispatch(TextEvents::TEXT_INPUT, input.committed);
    if (isComposing)
        editor->dispatch(TextEvents::COMPOSITION, input.composition);
}

void NativeStage::handle(const MouseInput& input) {
    MouseInput placed = input;
    placed.position -= alignOffset();
    _mouse->handle(placed, false);
}

void NativeStage::handle(const TouchInput& windowInput) {
    TouchInput input = windowInput;
    input.position -= alignOffset();
    using Kind = TouchInput::Kind;
    const bool begins = input.kind == Kind::Begin, moves = input.kind == Kind::Move;
    // A finger becomes the mouse only when no other is down. If 1 and 2 are down, 1 lifts and 3
    // lands, neither 2 nor 3 takes over until all have lifted.
    if (begins && _fingers.empty())
        _firstFinger = input.id;
    // Also done for a begin, so that an id that begins twice is listed once.
    if (!moves)
        std::erase(_fingers, input.id);
    if (begins)
        _fingers.push_back(input.id);

    // The mouse's events go first, so that touch listeners find `mousePosition()` at the finger.
    if (input.id == _firstFinger) {
        // A cancelled touch still reaches the router as an Up below, so the click has to be called
        // off before that.
        if (input.kind == Kind::Cancel || _fingers.size() > 1)
            _mouse->cancelClick();
        if (!begins && !moves)
            _firstFinger = 0;
        _mouse->handle({begins  ? MouseInput::Kind::Down
                        : moves ? MouseInput::Kind::Move
                                : MouseInput::Kind::Up,
                        input.position},
                       true);
    }
    TouchPointEvent event(begins  ? TouchPointEvent::TOUCH_BEGIN
                          : moves ? TouchPointEvent::TOUCH_MOVE
                                  : TouchPointEvent::TOUCH_END,
                          input.id, input.position);
    event.isCancelled = input.kind == Kind::Cancel;
    // The target is looked up anew for each event: a moving finger's events go to what is under it
    // now, not to where it began.
    targetAt(input.position)->dispatchEvent(event);
}

NativeStage& nativeStage() {
    return singleton<NativeStage>();
}

} // namespace lm::display
