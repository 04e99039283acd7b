/*
 * Builds the connect address anew at each call, from the user's current token and the system's
 * name, and sets up the web view for such pages.
 */
#include "lists/share/connect_page.h"

#include "foundation/globals/path.h"
#include "foundation/util/system.h"
#include "html_panel/webview.h"
#include "model/records/user.h"

namespace lm {

QString connectPageAddress() {
    return Path::DOMAIN_SERVICES() + "/connect/api/" + User::getInstance().apiToken() + "/" + System::OS();
}

Ref<Webview> makeConnectWebview() {
    auto webview = make<Webview>();
    webview->expectsKTBridge = false;
    webview->opensExternalLinks = false;
    webview->setDebugWebView(false);
    return webview;
}

} // namespace lm
