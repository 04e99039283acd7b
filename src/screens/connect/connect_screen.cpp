/*
 * Shows a web page in a web view and turns one kind of page action into opening a project. init()
 * puts a spinner over the background and creates the view, but the page address is loaded only
 * when the enter transition has ended. onReady() then swaps the spinner for the page and slows the
 * frame rate. Page actions come in through the notification center, and fileIdOf() decides which
 * of them name a file. Leaving and disposing both give back the frame rate and drop the view, so
 * each must cope with the other having run.
 */
#include "screens/connect/connect_screen.h"

#include "controls/widgets/fa_spinner.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/path.h"
#include "foundation/util/system.h"
#include "html_panel/webview.h"
#include "lists/share/connect_page.h"
#include "model/records/project_file.h"
#include "platform/core/frames.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "platform/runtime/paths.h"
#include "projects/project_handler.h"
#include "shell/menubar/lumetra_tab_bar.h"

#include <cmath>

namespace lm {

ConnectScreen::ConnectScreen() {
    NotificationCenter::addEventListener(NotificationCenter::ON_HTML_ACTION_EVENT, this, &ConnectScreen::onAction);
}

std::optional<QString> ConnectScreen::fileIdOf(const QString& action) {
    const qsizetype underscore = action.indexOf(u'_');
    if (underscore < 0)
        return std::nullopt;
    // Takes the text between the first and the second underscore: "open_42_x" gives "42_x" and
    // then "42".
    const QString id = action.mid(underscore + 1).section(u'_', 0, 0);
    // The id becomes part of an address: one segment, and not one that climbs.
    const auto segment = runtime::pathSegment(id);
    if (id.isEmpty() || !segment || *segment != id || id == "." || id == ".." || id.contains(u'/') ||
        id.contains(u'\\') || id.contains(u'?') || id.contains(u'#') || id.contains(u'%'))
        return std::nullopt;
    return id;
}

void ConnectScreen::init() {
    _background = addChild(make<display::Quad>(1, 1, 0xFFFFFF));
    _spinner = addChild(make<FaSpinner>());
    _spinner->show();
    _webview = addChild(makeConnectWebview());
    _webview->on(WebviewEvent::ON_READY, this, &ConnectScreen::onReady);
    layOut();
}

void ConnectScreen::onEnterEnd() {
    LumetraScreen::onEnterEnd();
    if (_webview)
        _webview->loadURL(connectPageAddress());
}

void ConnectScreen::onReady() {
    _spinner->hide();
    _isContentLoaded = true;
    // Read before the rate is lowered, or the exit would restore the slow rate.
    _rememberedFrameRate = frames().rate();
    if (!System::isMac())
        frames().setRate(FrameRate);
    // layOut() skips the view until the content flag is set, so it needs a second run here.
    layOut();
}

void ConnectScreen::onAction(const NotificationEvent& event) {
    // Only this page's own view speaks for it.
    if (!_webview || event.target() != _webview.get())
        return;
    const QString* action = event.data<QString>();
    if (!action)
        return;
    if (const auto id = fileIdOf(*action)) {
        const auto file = make<ProjectFile>();
        file->fileURL = Path::DOMAIN_SERVICES() + "/files/" + *id;
        ProjectHandler::loadProject(file);
    }
}

void ConnectScreen::onStageResize() {
    LumetraScreen::onStageResize();
    layOut();
}

void ConnectScreen::layOut() {
    if (!stage())
        return;
    const double width = stage()->stageWidth();
    const double height = stage()->stageHeight();
    _background->setSize(width, height);
    _spinner->setPosition(std::round(width / 2), std::round(height / 2));
    if (_isContentLoaded && _webview) {
        const double top = LumetraTabBar::BOTTOM();
        _webview->setPosition(0, top);
        _webview->setSize(width, height - top);
        _webview->renderWebview();
    }
}

void ConnectScreen::onExitBegin() {
    // The exchange empties the memory, so the rate is restored once even when onDispose() follows
    // onExitBegin().
    if (const auto rate = std::exchange(_rememberedFrameRate, std::nullopt))
        frames().setRate(*rate);
    disposeAndClear(_webview);
    _spinner->show();
    LumetraScreen::onExitBegin();
}

void ConnectScreen::onDispose() {
    if (const auto rate = std::exchange(_rememberedFrameRate, std::nullopt))
        frames().setRate(*rate);
    disposeAndClear(_webview);
    NotificationCenter::removeEventListener(NotificationCenter::ON_HTML_ACTION_EVENT, this);
    LumetraScreen::onDispose();
}

} // namespace lm
