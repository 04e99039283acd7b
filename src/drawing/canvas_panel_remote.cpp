#include "drawing/canvas_panel.h"

#include "dialogs/modals/modal.h"
#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/draw_canvas.h"
#include "drawing/cmd/shape_commands.h"
#include "drawing/drawings_toolbar.h"
#include "foundation/tween/tween_util.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "services/lang/message.h"

namespace lm::drawing {

// --- the veil ---

void ScreenBlocker::construct() {
    Sprite::construct();
    _veil = addChild(make<display::Quad>(10, 10, 0x000000));
    _veil->setAlpha(0.8);
    setAlpha(0);
    once(ADDED_TO_STAGE, this, [this] {
        fit();
        stage()->on(display::Stage::RESIZE, this, &ScreenBlocker::fit);
        TweenUtil::fade(this, 1, 0.15);
    });
}

void ScreenBlocker::fit() {
    if (auto* root = stage())
        _veil->setSize(root->stageSize().width(), root->stageSize().height());
}

void ScreenBlocker::onDispose() {
    if (auto* root = stage())
        root->off(display::Stage::RESIZE, this);
    Sprite::onDispose();
}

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
    if (const auto blocker = std::exchange(_screenBlocker, nullptr)) {
        blocker->removeFromParent();
        blocker->dispose();
    }
}

} // namespace lm::drawing
