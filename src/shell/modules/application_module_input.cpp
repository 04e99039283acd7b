/*
 * Turns the native stage's keys into command hooks and passes the user's camera moves on to
 * overridable methods. A key-down updates `keyModifier`, is looked up in a table and then either
 * runs a hook or adds to `keyboardInputCache`; a key-up only updates the modifiers. Camera moves
 * enter through the `internal_` methods, and the base handlers apply them to the controller they
 * were given. The auto-pan setters and `resetCamera()` instead use the root layer's controller,
 * which is there only between `construct()` and disposal.
 */
#include "platform/display/native_stage.h"
#include "platform/kit/base/focus_manager.h"
#include "shell/modules/application_module.h"
#include "viewmanager/view_3d_layer.h"

namespace lm {
namespace {

using Self = ApplicationModule;

enum class Needs { AnyModifiers, ControlAlone, NoModifier };

struct KeyCommand {
    Key key;
    Needs needs;
    // A pointer to a virtual method, so calling it through `this` runs the module's override.
    void (Self::*hook)(Self::KeyEvent, int);
};

// A held Command key is not reported here; `COMMAND` appears only for the press of that key
// itself. Control with Shift gives 1 | 2 = 3.
int bitsOf(const Modifiers& held) {
    return (held.control ? Self::CONTROL : 0) | (held.shift ? Self::SHIFT : 0) | (held.alt ? Self::ALT : 0);
}

// Gives 0 for a key that is no modifier.
int bitOf(Key key) {
    return key == Key::Command ? Self::COMMAND : bitsOf({key == Key::Control, key == Key::Shift, key == Key::Alt});
}

// The bits must match exactly: Ctrl+S gives 1 and saves, while Ctrl+Shift+S gives 3 and does not.
bool isMet(Needs needs, int bits) {
    return needs == Needs::AnyModifiers || bits == (needs == Needs::ControlAlone ? Self::CONTROL : 0);
}

bool endsTyping(Key key) {
    return key == Key::Enter || key == Key::Delete || key == Key::Backspace || key == Key::Space;
}

} // namespace

void ApplicationModule::onKeyEvent(const display::KeyboardEvent& event) {
    // The search stops at the first row with the key, so a second row for the same key would never
    // be reached.
    static constexpr KeyCommand Commands[] = {
        {Key::Right, Needs::AnyModifiers, &Self::onKeyboardRightCommand},
        {Key::Left, Needs::AnyModifiers, &Self::onKeyboardLeftCommand},
        {Key::Up, Needs::AnyModifiers, &Self::onKeyboardUpCommand},
        {Key::Down, Needs::AnyModifiers, &Self::onKeyboardDownCommand},
        {Key::S, Needs::ControlAlone, &Self::onKeyboardSaveCommand},
        {Key::N, Needs::ControlAlone, &Self::onKeyboardNewCommand},
        {Key::O, Needs::ControlAlone, &Self::onKeyboardOpenCommand},
        {Key::P, Needs::ControlAlone, &Self::onKeyboardPrintScreenCommand},
        {Key::Z, Needs::ControlAlone, &Self::onKeyboardUndoCommand},
        {Key::Y, Needs::ControlAlone, &Self::onKeyboardRedoCommand},
        {Key::Enter, Needs::NoModifier, &Self::onKeyboardEnterCommand},
        {Key::Delete, Needs::NoModifier, &Self::onKeyboardDeleteCommand},
        {Key::Backspace, Needs::NoModifier, &Self::onKeyboardBackspaceCommand},
        {Key::Space, Needs::NoModifier, &Self::onKeyboardSpaceCommand},
        {Key::F1, Needs::NoModifier, &Self::onKeyboardF1Command},
        {Key::F2, Needs::NoModifier, &Self::onKeyboardF2Command},
        {Key::F3, Needs::NoModifier, &Self::onKeyboardF3Command},
        {Key::F4, Needs::NoModifier, &Self::onKeyboardF4Command},
        {Key::F5, Needs::NoModifier, &Self::onKeyboardF5Command},
        {Key::F6, Needs::NoModifier, &Self::onKeyboardF6Command},
        {Key::F7, Needs::NoModifier, &Self::onKeyboardF7Command},
        {Key::F8, Needs::NoModifier, &Self::onKeyboardF8Command},
    };
    if (display::nativeStage().isEditingText())
        return;
    // The key's own bit is added, so pressing a modifier counts even if the event does not list it
    // as held yet.
    keyModifier = bitsOf(event.modifiers) | bitOf(event.key);
    // Shift counts too: after typing "ab", pressing Shift empties the cache.
    if (keyModifier != 0)
        keyboardInputCache.clear();

    const auto* command = std::ranges::find(Commands, event.key, &KeyCommand::key);
    // A plain S finds its row but has bits 0 instead of 1, so it is added as typed text.
    // Ctrl+Enter fails as well and adds nothing.
    if (command == std::end(Commands) || !isMet(command->needs, keyModifier)) {
        if (keyModifier == 0)
            keyboardInputCache += event.character();
        return;
    }
    // Space presses the control that has the focus.
    if (event.key != Key::Space || !kit::FocusManager::focusedControl())
        (this->*command->hook)(&event, keyModifier);
    // Comes after the hook, which may read the cache. Space clears it even when a focused control
    // took the key.
    if (endsTyping(event.key))
        keyboardInputCache.clear();
}

void ApplicationModule::onKeyboardSaveCommand(KeyEvent, int) {
    // As the menus' "save": also a project without changes, such as one just opened, which `saveProject` leaves.
    if (!isRecording() && hasUnsavedRecording())
        saveRecording();
    else if (_appInfo && _appInfo->createsProjects && (needsSaveBeforeExit() || offersSave()))
        runSaveFlow(false, {});
}

void ApplicationModule::onKeyUp(const display::KeyboardEvent& event) {
    // The released key is masked out in case the event still lists it: with 3 held and Shift
    // released, 3 & ~2 leaves 1.
    keyModifier = bitsOf(event.modifiers) & ~bitOf(event.key);
}

// Null before `construct()` sets the layer and again after `releaseViews()`; the methods below do
// not check for it.
Ref<LMCameraController> ApplicationModule::cameraController() const {
    return viewLayer ? viewLayer->controller() : nullptr;
}

void ApplicationModule::resetCamera() {
    cameraController()->reset();
}

void ApplicationModule::setCameraIsAutopanning(bool isAutopanning) {
    _cameraIsAutopanning = isAutopanning;
    cameraController()->setAutoPan(isAutopanning ? _autoPanVelocity : 0);
}

// While auto-pan is off the value is only stored: after `setAutoPanVelocity(4)` the controller
// stays at 0 until `setCameraIsAutopanning(true)` passes it 4.
void ApplicationModule::setAutoPanVelocity(double velocity) {
    _autoPanVelocity = velocity;
    if (_cameraIsAutopanning)
        cameraController()->setAutoPan(velocity);
}

// The `internal_` methods are final, so a module changes or blocks a camera move by overriding the
// protected handler each one calls.
void ApplicationModule::internal_onCameraZoom(double value, LMCameraController& controller) {
    onCameraZoom(value, controller);
}

void ApplicationModule::internal_onCameraPan(const engine::Vector3& offset, LMCameraController& controller,
                                             bool keepInterest) {
    onCameraPan(offset, controller, keepInterest);
}

void ApplicationModule::internal_onCameraRotate(const engine::Vector3& offset, LMCameraController& controller,
                                                double factor) {
    onCameraRotate(offset, controller, factor);
}

void ApplicationModule::internal_onCameraPanAngle(double angle, LMCameraController& controller) {
    onCameraPanAngle(angle, controller);
}

void ApplicationModule::internal_onCameraTiltAngle(double angle, LMCameraController& controller) {
    onCameraTiltAngle(angle, controller);
}

void ApplicationModule::onCameraZoom(double value, LMCameraController& controller) {
    controller.forceZoom(value);
}

void ApplicationModule::onCameraPan(const engine::Vector3& offset, LMCameraController& controller, bool keepInterest) {
    controller.translateBy(offset, keepInterest);
}

void ApplicationModule::onCameraRotate(const engine::Vector3& offset, LMCameraController& controller, double factor) {
    controller.rotateBy(offset, factor);
}

void ApplicationModule::onCameraPanAngle(double angle, LMCameraController& controller) {
    controller.forcePanAngle(angle);
}

void ApplicationModule::onCameraTiltAngle(double angle, LMCameraController& controller) {
    controller.forceTiltAngle(angle);
}

} // namespace lm
