/*
 * Runs help mode, from the flag that `startHelpModus` sets to the close button that clears it. The
 * panel is made by the first `showHelp` in that mode, and pages are then loaded into its web view.
 * When a page completes, its address becomes the current one and the former current one becomes
 * the step back.
 */
#include "shell/help/help_html.h"

#include "foundation/globals/path.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/paths.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/kiln_zephyr_wrappers/web_view.h"
#include "services/lang/language.h"
#include "shell/help/help_panel.h"
#include "shell/modules/application_module.h"

namespace lm {
namespace {

/// Empty when the installation lacks the page.
QString addressOf(const QString& page) {
    const ApplicationModule* module = ApplicationModule::instance();
    const auto& language = User::getInstance().language();
    const QString topic = module && module->appInfo() ? module->appInfo()->name : "lumetras";
    // A module named "Atoms" and the tag "pt-br" give "atoms/pt-br/" and then the page, whose case
    // is kept.
    const QString path = (topic + '/' + (language ? language->abbreviation : "en")).toLower() + '/' + page;
    if (!Config::IS_STANDALONE_VERSION())
        return Path::HELP() + '/' + path;
    const auto file = runtime::pathInside(FileHandler::applicationDirectory("help"), path);
    return file && FileHandler::fileExists(*file) ? runtime::fileUrl(*file) : QString();
}

} // namespace

void HelpHTML::showHelp(const QStringList& pages) {
    HelpHTML& self = getInstance();
    if (!self._isInHelpMode)
        return;
    // The panel has to exist before `load`, which does nothing without one.
    if (!self._panel)
        self.openPanel();
    self.dispatch(HelpModusEvent::START);
    if (!pages.isEmpty())
        self.load(addressOf(pages.front()));
}

void HelpHTML::historyBack() {
    // Going back swaps the two addresses once the page completes. After pages A and B it loads A,
    // and a second call loads B again.
    getInstance().load(getInstance()._previousAddress);
}

void HelpHTML::openPanel() {
    _panel = display::nativeStage().addChild(make<LMHelpClip2>());
    _panel->btnClose()->on(display::MouseEvent::CLICK, this, &HelpHTML::close);
    _panel->webView().on(WebView::COMPLETE, this, [this] {
        _previousAddress = std::exchange(_currentAddress, _panel->webView().location());
        _panel->setTitle(_panel->webView().title());
    });
}

void HelpHTML::load(const QString& address) {
    if (_panel && !address.isEmpty() && address != _currentAddress)
        _panel->webView().loadURL(address);
}

void HelpHTML::close() {
    _isInHelpMode = false;
    // Otherwise `load` would take the same page for the one on display and leave the next panel
    // blank.
    _currentAddress.clear();
    disposeAndClear(_panel);
    // Comes last, so that listeners find the mode off and the panel gone.
    dispatch(HelpModusEvent::END);
}

void HelpHTML::onDispose() {
    disposeAndClear(_panel);
    EventDispatcher::onDispose();
}

} // namespace lm
