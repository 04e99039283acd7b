/*
 * Runs the drawing panel's side of a link to a peer. The layout decides the role: with the
 * controller layout the panel keeps its tools and sends a brush sync, while with another layout it
 * is locked and its toolbar closed until the link ends. Outgoing messages travel as sender
 * commands through the command manager.
 */
#include "drawing/canvas_panel.h"

#include "dialogs/modals/modal.h"
#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/draw_canvas.h"
#include "drawing/cmd/shape_commands.h"
#include "drawing/drawings_toolbar.h"
#include "drawing/screen_blocker.h"
#include "services/lang/message.h"

namespace lm::drawing {

// --- remote control ---

void CanvasPanel::sendCanvasMessage(const Value& message) {
    const auto command = make<CMDCanvasMessage>();
    command->message = message;
    command->setIsSender(true);
    drawcanvas::CanvasCommandManager::execute(command);
}

void CanvasPanel::onRemoteMessage(const Value& message) {
    if (!message.isMap())
        return;
    const QString text = message["message"].toString();
    // These three texts end the wait in the same way, whether the save went well or not. Other
    // texts change nothing.
    if (text != "onSavedLPL" && text != "onLPLSaveError" && text != "onCanceledSave")
        return;
    removeScreenBlocker();
    setPlaybackState(false);
}

void CanvasPanel::onConnected() {
    _isConnectedToPeer = true;
    _canvas->clear(true);
    if (_layout != DrawingsToolbar::CONTROLLER_DRAWING_TOOLS) {
        lockCanvas(true);
        _isRemoteControlled = true;
        _toolbar->close();
        return;
    }
    _isRemoteControlled = false;
    const auto sync = make<CMDSyncPeers>();
    sync->canvasId = _canvas->remoteId();
    sync->setIsSender(true);
    drawcanvas::CanvasCommandManager::execute(sync);
}

void CanvasPanel::onDisconnected() {
    _isConnectedToPeer = false;
    if (_layout != DrawingsToolbar::CONTROLLER_DRAWING_TOOLS) {
        // Playback outlives the link: while it runs, the canvas stays locked and the toolbar is
        // not opened.
        lockCanvas(_playbackState);
        if (!_playbackState)
            _toolbar->open();
        _isRemoteControlled = false;
        return;
    }
    setPlaybackState(false);
    removeScreenBlocker();
}

void CanvasPanel::onConnectionLost() {
    Modal::alert(Message::REMOTE_CONNECTION_LOST());
    onDisconnected();
}

void CanvasPanel::addScreenBlocker() {
    if (_screenBlocker)
        return;
    _screenBlocker = addChild(make<ScreenBlocker>());
}

void CanvasPanel::removeScreenBlocker() {
    // The member is emptied before the blocker is disposed, so a repeated call does nothing and
    // addScreenBlocker can make a new one.
    if (const auto blocker = std::exchange(_screenBlocker, nullptr)) {
        blocker->removeFromParent();
        blocker->dispose();
    }
}

} // namespace lm::drawing
