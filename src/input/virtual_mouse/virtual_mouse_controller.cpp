/*
 * Lets the keyboard drive a virtual mouse on the native stage, switched by F9 and remembered in
 * the config. While the mode is on, one `Pointer` joins the visible cursor, the key state and the
 * `VirtualMouse`; each frame it turns held arrow keys into `moveBy`, which leads to `moveTo`,
 * through the filters and back to `placeAt`. Position, speed and filters live in the shared state
 * and so outlast any one `Pointer`. The real mouse moves the same position, so either can take
 * over from the other.
 */
#include "input/virtual_mouse/virtual_mouse_controller.h"

#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "input/accessibility/accessibility_hint.h"
#include "input/keys/key_listener.h"
#include "input/virtual_mouse/virtual_mouse.h"
#include "input/virtual_mouse/virtual_mouse_view.h"
#include "model/config/config.h"
#include "model/records/screen_data.h"
#include "platform/core/frames.h"
#include "platform/kit/base/focus_manager.h"
#include "services/lang/term.h"

namespace lm {

using display::KeyboardEvent;
using display::MouseEvent;
using Controller = VirtualMouseController;

namespace {

constexpr auto StoreKey = "virtualMouse";
constexpr int DefaultSpeed = 4;
constexpr int SpeedGain = 2;
constexpr int FramesPerGain = 10;
constexpr int WheelStep = 5;

/// All that exists only while the mode is on.
class Pointer : public Object {
public:
    Pointer();

    void placeAt(QPointF position);
    void onButtonKey(KeyboardEvent& event);

protected:
    void onDispose() override;

private:
    void onFrame();
    void followRealMouse(const MouseEvent& event);
    void showRealButton(const MouseEvent& event);

    Ref<VirtualMouseView> _view = nativeStage().addChild(make<VirtualMouseView>());
    Ref<KeyListener> _keys = make<KeyListener>(nativeStage());
    Ref<VirtualMouse> _mouse = make<VirtualMouse>(&nativeStage());
    // Whether the button's key is down, kept apart from the real mouse's button so that releasing
    // one does not hide the other.
    bool _isLeftHeld = false;
    bool _isRightHeld = false;
};

struct State {
    Ref<Pointer> pointer;
    QPointF position;
    int speed = DefaultSpeed;
    int framesAtSpeed = 0;
    std::vector<Controller::Filter> filters;
};

Global<State> state;

Pointer::Pointer() {
    _keys->stopPropagationForKeyCodesAndDownEvent = _keys->stopPropagationForKeyCodesAndUpEvent = {
        Key::Left, Key::Right, Key::Up, Key::Down, Key::NumpadAdd, Key::NumpadSubtract};
    // The cursor picture lies right under the location, so without this it could itself be found
    // as the target.
    _mouse->ignore(*_view);

    auto& stage = nativeStage();
    stage.on(MouseEvent::MOUSE_MOVE, this, &Pointer::followRealMouse);
    for (const auto& type :
         {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP})
        stage.on(type, this, &Pointer::showRealButton);
    // An object added later could cover the cursor, so each addition sends the view back to the
    // top of its parent.
    stage.on(display::DisplayObject::ADDED, this, [this] {
        if (auto* parent = _view->parent())
            parent->setChildIndex(_view, parent->numChildren());
    });
    frames().on(Frames::ENTER_FRAME, this, &Pointer::onFrame);
}

void Pointer::placeAt(QPointF position) {
    _view->setPosition(position);
    _mouse->setLocation(position);
}

// Key repeats are harmless, as `VirtualMouse` updates only when a button's state changes. The two
// button keys go no further than this.
void Pointer::onButtonKey(KeyboardEvent& event) {
    const bool isDown = event.is(KeyboardEvent::KEY_DOWN);
    if (event.key == Controller::LEFT_BUTTON_KEY) {
        event.stopImmediatePropagation();
        _isLeftHeld = isDown;
        _view->showLeftClick(isDown);
        isDown ? _mouse->press() : _mouse->release();
    } else if (event.key == Controller::RIGHT_BUTTON_KEY) {
        event.stopImmediatePropagation();
        _isRightHeld = isDown;
        _view->showRightClick(isDown);
        isDown ? _mouse->rightPress() : _mouse->rightRelease();
    }
}

void Pointer::onDispose() {
    // Released while the mouse still works, so an object under a held button gets its up event.
    _mouse->release();
    _mouse->rightRelease();
    _mouse->dispose();
    _keys->dispose();
    _view->dispose();
    Object::onDispose();
}

void Pointer::onFrame() {
    // Gives -1, 0 or 1. With both keys held the first wins, so Left beats Right and Up beats Down.
    const auto direction = [this](Key less, Key more) { return _keys->isDown(less) ? -1 : _keys->isDown(more); };
    const int dx = direction(Key::Left, Key::Right);
    const int dy = direction(Key::Up, Key::Down);

    // Runs on each frame, so holding the key keeps scrolling.
    if (_keys->isDownByChar("-"))
        _mouse->wheel(-WheelStep);
    else if (_keys->isDownByChar("+"))
        _mouse->wheel(WheelStep);

    if (dx != 0 || dy != 0) {
        Controller::moveBy(dx, dy);
    } else {
        state->framesAtSpeed = 0;
        state->speed = DefaultSpeed;
    }
}

void Pointer::followRealMouse(const MouseEvent& event) {
    // The virtual mouse raises its moves on this same stage; without the check they would come
    // back here as real ones.
    if (IVirtualMouseEvent::marks(event))
        return;
    // The real mouse has already raised its own events, so the location is only recorded. After a
    // real move to 300, an arrow step to 304 raises a single move that covers both.
    _mouse->lock();
    Controller::moveTo(event.stagePosition.x(), event.stagePosition.y());
    _mouse->unlockWithoutUpdate();
}

void Pointer::showRealButton(const MouseEvent& event) {
    if (IVirtualMouseEvent::marks(event))
        return;
    if (event.is(MouseEvent::MOUSE_DOWN) || event.is(MouseEvent::MOUSE_UP))
        _view->showLeftClick(_isLeftHeld || event.is(MouseEvent::MOUSE_DOWN));
    else
        _view->showRightClick(_isRightHeld || event.is(MouseEvent::RIGHT_MOUSE_DOWN));
}

void switchTo(bool enabled, bool announces) {
    // Saved even if the mode stays as it is.
    Config::saveById(StoreKey, Value::map({{"isEnabled", enabled}}));
    if (enabled == Controller::VIRTUALMOUSE_ENABLED())
        return;

    constexpr auto Icon = "accessibility-hint/mouse";
    if (enabled) {
        state->pointer = make<Pointer>();
        if (announces)
            AccessibilityHint::on(term("accessibility_virtual_mouse_on"), Icon);
        // Must follow the creation of the pointer, since `moveTo` places only one that exists. The
        // cursor thus starts at the real mouse.
        Controller::moveTo(nativeStage().mouseX(), nativeStage().mouseY());
    } else {
        disposeAndClear(state->pointer);
        if (announces)
            AccessibilityHint::off(term("accessibility_virtual_mouse_off"), Icon);
    }
}

void onKey(KeyboardEvent& event) {
    if (event.isDefaultPrevented() || shellState().activeScreenID == ScreenData::CONNECT()->id())
        return;
    // Repeats are left out, or holding F9 would switch the mode back and forth.
    if (event.key == Key::F9 && event.is(KeyboardEvent::KEY_DOWN) && !event.isRepeat)
        Controller::setVirtualMouseEnabled(!Controller::VIRTUALMOUSE_ENABLED());
    else if (const auto pointer = state->pointer)
        pointer->onButtonKey(event);
}

// On a stage of 800 by 600, (-5, 700) becomes (0, 600).
void keepOnStage(QPointF& point) {
    point = {std::clamp(point.x(), 0.0, nativeStage().stageWidth()),
             std::clamp(point.y(), 0.0, nativeStage().stageHeight())};
}

} // namespace

void VirtualMouseController::init() {
    // Restores the saved mode without announcing it.
    switchTo(Config::getById(StoreKey)["isEnabled"].toBool(), false);
    kit::FocusManager::keepWithinReach(Key::F9);
    for (const auto& type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
        nativeStage().on(type, Owner::none(), &onKey, {.priority = KeyListener::Priority});
    addFilterHook(&keepOnStage);
}

bool VirtualMouseController::VIRTUALMOUSE_ENABLED() {
    return state->pointer != nullptr;
}

void VirtualMouseController::setVirtualMouseEnabled(bool enabled) {
    switchTo(enabled, true);
}

double VirtualMouseController::mouseX() {
    return state->position.x();
}

double VirtualMouseController::mouseY() {
    return state->position.y();
}

// Speeds up while the calls go on: the first nine steps move by 4, the tenth to nineteenth by 6,
// the twentieth by 8. A frame without an arrow key returns to 4. A diagonal step moves by the full
// speed on both axes.
void VirtualMouseController::moveBy(int dx, int dy) {
    if (++state->framesAtSpeed == FramesPerGain) {
        state->framesAtSpeed = 0;
        state->speed += SpeedGain;
    }
    moveTo(mouseX() + state->speed * dx, mouseY() + state->speed * dy);
}

void VirtualMouseController::moveTo(double x, double y) {
    state->position = {x, y};
    // Filters correct the position in place, in the order they were added, each seeing the result
    // of the one before. The copy lets a filter add or remove filters as it runs.
    for (const auto& filter : std::vector(state->filters))
        filter(state->position);
    // With the mode off the position is still recorded, but nothing is placed. The local reference
    // keeps the pointer alive if a listener turns the mode off during the move.
    if (const auto pointer = state->pointer)
        pointer->placeAt(state->position);
}

// Returns false and changes nothing if the filter is there already, so no filter runs twice for
// one move.
bool VirtualMouseController::addFilterHook(const Filter& filter) {
    if (std::ranges::count(state->filters, filter))
        return false;
    state->filters.push_back(filter);
    return true;
}

void VirtualMouseController::removeFilterHook(const Filter& filter) {
    std::erase(state->filters, filter);
}

} // namespace lm
