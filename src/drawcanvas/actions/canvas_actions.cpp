/*
 * Turns requests to a canvas into commands marked as coming from the sender, and runs them through
 * CanvasCommandManager::execute. Actions aimed at a canvas hold it weakly and do nothing once it
 * is gone, while the brush actions start from the settings of the one BrushController and need no
 * canvas. What must be asked of the root goes through a table of function pointers that bind
 * fills, and an empty entry is tested for before it is called. The key handler finds the canvas's
 * actions through that same table and calls them for its shortcuts.
 */
#include "drawcanvas/actions/canvas_actions.h"

#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/mementos/events.h"
#include "platform/core/global.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"

namespace lm::drawcanvas {
namespace {

Global<CanvasActions::RootHooks> actionHooks;

// Without the hook the command carries a null string as its canvas id.
QString remoteIdOf(DrawCanvas& root) {
    return actionHooks->remoteId ? actionHooks->remoteId(root) : QString();
}

template <class T>
Ref<T> senderCommand() {
    auto command = make<T>();
    command->setIsSender(true);
    return command;
}

} // namespace

// Replaces the whole table, which all canvases share: a hook left null here is gone even if an
// earlier call had set it.
void CanvasActions::bind(RootHooks hooks) {
    *actionHooks = hooks;
}

// From here on the actions that need a canvas return early, even if the canvas itself lives on.
void CanvasActions::onDispose() {
    _canvas = nullptr;
    Object::onDispose();
}

// Writes out the actions that differ only in their command type, which must offer setDrawCanvasId.
// The recording and clearing commands have a canvasId field instead, so they are spelled out
// below.
#define LM_CANVAS_STATE_ACTION(name, Command)                                                                          \
    void CanvasActions::name() {                                                                                       \
        if (!_canvas)                                                                                                  \
            return;                                                                                                    \
        const auto command = senderCommand<Command>();                                                                 \
        command->setDrawCanvasId(remoteIdOf(*_canvas));                                                                \
        CanvasCommandManager::execute(command);                                                                        \
    }

LM_CANVAS_STATE_ACTION(setDrawEnabled, CMDCanvasEnabled)
LM_CANVAS_STATE_ACTION(setDrawDisabled, CMDCanvasDisabled)
LM_CANVAS_STATE_ACTION(showBackground, CMDBackgroundShow)
LM_CANVAS_STATE_ACTION(hideBackground, CMDBackgroundHide)
LM_CANVAS_STATE_ACTION(undo, CMDUndo)
LM_CANVAS_STATE_ACTION(redo, CMDRedo)
#undef LM_CANVAS_STATE_ACTION

void CanvasActions::setBackgroundColor(std::uint32_t color) {
    if (!_canvas)
        return;
    const auto command = senderCommand<CMDBackgroundColor>();
    command->setDrawCanvasId(remoteIdOf(*_canvas));
    command->setBackgroundColor(color);
    CanvasCommandManager::execute(command);
}

// The command takes the settings as a whole, so an action that changes one field sends the others
// along as they stand. No canvas id is set.
void CanvasActions::sendSettings(const Ref<BrushSettings>& settings) {
    const auto command = senderCommand<CMDBrushSettings>();
    command->settings = settings;
    CanvasCommandManager::execute(command);
}

void CanvasActions::setColor(std::uint32_t color, double alpha) {
    auto settings = BrushController::getInstance()->settings();
    // Drops anything above the 24 colour bits, so 0xFF336699 becomes 0x336699; opacity travels in
    // alpha alone.
    settings->color = color & 0xFFFFFF;
    settings->alpha = alpha;
    sendSettings(settings);
}

void CanvasActions::setEraseMode() {
    auto settings = BrushController::getInstance()->settings();
    settings->blendMode = "erase";
    sendSettings(settings);
}

void CanvasActions::setBrushMode() {
    auto settings = BrushController::getInstance()->settings();
    settings->blendMode = "normal";
    sendSettings(settings);
}

Ref<BrushSettings> CanvasActions::setBrushSize(double size) {
    auto settings = BrushController::getInstance()->settings();
    settings->size = std::clamp(size, BrushController::MIN_SIZE(), BrushController::MAX_SIZE());
    sendSettings(settings);
    return settings;
}

void CanvasActions::setBrushSizeFactor(double factor) {
    auto settings = BrushController::getInstance()->settings();
    // The factor is a share of the largest size: with a maximum of 200, 0.25 gives 50. No clamp is
    // applied, unlike in setBrushSize, so keeping the factor in range is left to the caller.
    settings->size = factor * BrushController::MAX_SIZE();
    sendSettings(settings);
}

void CanvasActions::record() {
    if (!_canvas)
        return;
    const auto command = senderCommand<CMDStartRecording>();
    command->canvasId = remoteIdOf(*_canvas);
    CanvasCommandManager::execute(command);
}

void CanvasActions::stop() {
    if (!_canvas)
        return;
    const auto command = senderCommand<CMDStopRecord>();
    command->canvasId = remoteIdOf(*_canvas);
    CanvasCommandManager::execute(command);
}

void CanvasActions::pause() {
    if (!_canvas)
        return;
    const auto command = senderCommand<CMDPauseRecord>();
    command->canvasId = remoteIdOf(*_canvas);
    CanvasCommandManager::execute(command);
    // The event follows the command, so listeners hear of the pause after it was carried out. The
    // canvas is locked afresh because running the command may have released it, and the lock keeps
    // it alive during the dispatch.
    if (const auto canvas = _canvas.lock(); canvas && actionHooks->dispatch)
        actionHooks->dispatch(*canvas, DrawCanvasEvent::ON_PLAYBACK_PAUSE);
}

void CanvasActions::play() {
    if (!_canvas)
        return;
    const auto command = senderCommand<CMDPlayRecord>();
    command->canvasId = remoteIdOf(*_canvas);
    CanvasCommandManager::execute(command);
    if (const auto canvas = _canvas.lock(); canvas && actionHooks->dispatch)
        actionHooks->dispatch(*canvas, DrawCanvasEvent::ON_PLAYBACK_START);
}

void CanvasActions::togglePlayState() {
    const auto& hooks = *actionHooks;
    // Without a recording, or without the hook that can tell, the toggle does nothing. A missing
    // isPlaying hook counts as not playing, so the toggle then starts playback.
    if (!_canvas || !hooks.hasRecord || !hooks.hasRecord(*_canvas))
        return;
    if (hooks.isPlaying && hooks.isPlaying(*_canvas))
        pause();
    else
        play();
}

void CanvasActions::clear(bool disposeStoredCommands) {
    if (!_canvas)
        return;
    const auto command = senderCommand<CMDClearCanvas>();
    command->canvasId = remoteIdOf(*_canvas);
    command->disposeStoredCommands = disposeStoredCommands;
    CanvasCommandManager::execute(command);
}

// The flag starts out false, so this call passes the check in setIsEnabled and registers the
// listener: a new handler listens at once.
void CanvasKeyHandler::construct() {
    Object::construct();
    setIsEnabled(true);
}

// The early return keeps registering and removing paired, so enabling twice does not ask for a
// second listener.
void CanvasKeyHandler::setIsEnabled(bool enabled) {
    if (enabled == _isEnabled)
        return;
    _isEnabled = enabled;
    if (enabled)
        display::nativeStage().on(display::KeyboardEvent::KEY_DOWN, this, &CanvasKeyHandler::onKeyDown);
    else
        display::nativeStage().off(display::KeyboardEvent::KEY_DOWN, this);
}

void CanvasKeyHandler::onKeyDown(display::KeyboardEvent& event) {
    // Looked up afresh for each key press, as the canvas may be gone or have no actions by then.
    auto* canvas = _canvas.get();
    auto* found = canvas && actionHooks->actions ? actionHooks->actions(*canvas) : nullptr;
    if (!found)
        return;
    auto& actions = *found;
    const int code = event.keyCode();
    if (enabledControlEvents && event.modifiers.control) {
        const double size = BrushController::getInstance()->size();
        if (code == 221) {
            // At the limit no command is sent at all. Just below it setBrushSize clamps the step:
            // with a maximum of 100, a size of 99 asks for 101 and gets 100.
            if (size < BrushController::MAX_SIZE())
                actions.setBrushSize(size + 2);
        } else if (code == 219) {
            if (size > BrushController::MIN_SIZE())
                actions.setBrushSize(size - 2);
        } else if (code == 89 || (code == 90 && event.modifiers.shift)) {
            actions.redo();
        } else if (code == 90) {
            // The branch above has already taken this key with Shift held. Were the two swapped,
            // Ctrl+Shift+Z would undo, since this test does not look at Shift.
            actions.undo();
        }
    }
    // Stands outside the Control group, so it works with or without Control and has its own
    // switch.
    if (enabledPlayStopEvents && code == 32)
        actions.togglePlayState();
}

void CanvasKeyHandler::onDispose() {
    // Takes the listener off the native stage before the canvas is let go.
    setIsEnabled(false);
    _canvas = nullptr;
    Object::onDispose();
}

} // namespace lm::drawcanvas
