#include "lists/share/share_panel.h"

#include "controls/widgets/fa_spinner.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_object.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/system.h"
#include "html_panel/webview.h"
#include "lists/share/connect_page.h"
#include "model/records/lm_file.h"
#include "platform/core/errors.h"
#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/quad.h"
#include "services/lang/term.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lm {
namespace {

Global<Weak<SharePanel>> openPanel;
constexpr SharePanel::Lock key;
constexpr std::array ClosingActions{"closeEditor", "closeConnect", "onRequestEnd"};

} // namespace

void SharePanel::show(const std::vector<Ref<LMFile>>& files, const std::vector<Ref<LMFile>>& images) {
    if (instance())
        return;
    const auto panel = make<SharePanel>(key, files, images);
    openPanel = panel;
    stelkStage().addChild(panel);
    panel->slideIn();
}

Ref<SharePanel> SharePanel::instance() {
    return openPanel.get().lock();
}

const SharePanel::Lock& SharePanel::lockClass() {
    return key;
}

SharePanel::SharePanel(const Lock& lock, const std::vector<Ref<LMFile>>& files, const std::vector<Ref<LMFile>>&) {
    // The key is told by its address. A panel made elsewhere would stand beside the open one, unknown to `show`.
    if (&lock != &key)
        throw Error("SharePanel is a singleton class. Please use SharePanel.show()");
    for (const auto& file : files)
        if (file)
            _fileIds.push_back(file->id);
}

void SharePanel::construct() {
    Sprite::construct();
    _background = addChild(make<display::Quad>(1, 1, 0xFFFFFF));
    _background->setTouchable(true);
    _spinner = addChild(make<FaSpinner>());
    _spinner->show();
    _webview = addChild(makeConnectWebview());
    _webview->setVisible(false);
    _webview->on(WebviewEvent::ON_READY, this, &SharePanel::onReady);
    _webview->on(Webview::LOAD_ERROR, this, &SharePanel::onLoadError);
    layOut();
    setPosition(0, stelkStage().stageHeight());
    stelkStage().on(display::Stage::RESIZE, this, &SharePanel::layOut);
    NotificationCenter::addEventListener(NotificationCenter::ON_HTML_ACTION_EVENT, this, &SharePanel::onAction);
}

QString SharePanel::address() const {
    QStringList ids;
    for (const int id : _fileIds)
        ids << QString::number(id);
    return connectPageAddress() + "?files=" + ids.join(u',');
}

void SharePanel::slideIn() {
    const auto arrived = [this](const Ref<Object>&) {
        _slide = nullptr;
        _isOnStage = true;
        if (_webview)
            _webview->loadURL(address());
    };
    _slide = TweenUtil::moveTo(Weak<Object>(this), 0, 0, SlideSeconds, {this, arrived}, 0ms, "easeInOut");
}

void SharePanel::onReady() {
    // A page that gets ready while the panel leaves changes nothing any more.
    if (_isClosing)
        return;
    if (_spinner) {
        _spinner->hide();
        disposeAndClear(_spinner);
    }
    _isContentLoaded = true;
    layOut();
    _rememberedFrameRate = frames().rate();
    if (!System::isMac())
        frames().setRate(FrameRate);
}

void SharePanel::onLoadError() {
    if (_isClosing)
        return;
    // Only the page could close the panel otherwise, which leaves the user no way out.
    Modal::alert(term("SERVICE_CONNECTION_FAILED"));
    close();
}

void SharePanel::onAction(const NotificationEvent& event) {
    // A page's script that goes to a closing action reaches us with the name in lower case: the engine keeps the host,
    // where the name stands, only so.
    const QString* action = event.data<QString>();
    const auto isAction = [action](const char* name) {
        return action->compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (action && std::ranges::any_of(ClosingActions, isAction))
        close();
}

void SharePanel::close() {
    if (_isClosing)
        return;
    _isClosing = true;
    setTouchable(false);
    if (_slide)
        _slide->destroy();
    // The live page gives way to its still picture only in a frame that draws the picture: the native view leaves the
    // screen as soon as it is frozen, uncovering whatever the window drew last, which at one frame a second is the
    // white page behind it, for as long as the next frame is away. So the rate comes back at once, and the picture,
    // the black and the half fade all begin with the next frame, which is drawn before the view goes.
    if (const auto rate = std::exchange(_rememberedFrameRate, std::nullopt))
        frames().setRate(*rate);
    frames().once(Frames::ENTER_FRAME, this, [this] {
        if (isDisposed())
            return;
        if (_webview) {
            _webview->setFreezed(true);
            _webview->setAlpha(0.5);
        }
        _background->setColor(0x000000);
        after(SlideDelay, [this] {
            const auto gone = [this](const Ref<Object>&) {
                _slide = nullptr;
                dispose();
            };
            _slide = TweenUtil::moveTo(Weak<Object>(this), 0, stelkStage().stageHeight(), SlideSeconds, {this, gone},
                                       0ms, "easeInOut");
        });
    });
}

void SharePanel::layOut() {
    const double width = stelkStage().stageWidth();
    const double height = stelkStage().stageHeight();
    _background->setSize(width, height);
    if (_spinner)
        _spinner->setPosition(std::round(width / 2), std::round(height / 2));
    if (_isContentLoaded && _isOnStage && _webview) {
        _webview->setVisible(true);
        _webview->setPosition(0, 0);
        _webview->setSize(width, height);
        _webview->renderWebview();
    }
}

void SharePanel::onDispose() {
    if (const auto open = openPanel.get().lock(); !open || open.get() == this)
        openPanel = Weak<SharePanel>();
    if (const auto rate = std::exchange(_rememberedFrameRate, std::nullopt))
        frames().setRate(*rate);
    if (_slide)
        _slide->destroy();
    NotificationCenter::removeEventListener(NotificationCenter::ON_HTML_ACTION_EVENT, this);
    disposeAndClear(_webview);
    Sprite::onDispose();
}

} // namespace lm
