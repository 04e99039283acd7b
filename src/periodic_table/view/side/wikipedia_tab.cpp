/*
 * Shows a web page under a caption and two buttons, one opening it externally and one asking the
 * owner to close the panel. The owner sets the addresses first, since they are read only when the
 * content is shown. Hiding leaves them untouched.
 */
#include "periodic_table/view/side/wikipedia_tab.h"

#include "periodic_table/assets/app_assets.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/side/panel_controls.h"
#include "periodic_table/view/side/stelk_web_view.h"
#include "platform/display/image.h"
#include "platform/display/native_stage.h"

namespace lm::kelvorn {

QString WikipediaTab::mobileAddress(QString address) {
    static const QRegularExpression firstLabel(R"(//[A-Za-z]*\.)");
    const auto match = firstLabel.match(address);
    return match.hasMatch() ? address.insert(match.capturedEnd(), "m.") : address;
}

double WikipediaTab::contentWidth() {
    return nativeStage().stageWidth() - px(200);
}

WikipediaTab::WikipediaTab()
    : _caption(addChild(make<PanelLabel>("Wikipedia"))),
      _externalButton(addChild(make<BlankButton>(AppAssets::getImage(AppAssets::Icon_ExternalClass, uiScale())))),
      _closeButton(addChild(make<BlankButton>(AppAssets::getImage(AppAssets::Icon_SidebarCloseClass, uiScale())))),
      _webView(addChild(make<StelkWebView>())) {
    _webView->linkTargetExternal = true;
    _externalButton->on(kit::Button::TRIGGERED, this, [this] { _webView->openExternally(); });
    _closeButton->on(kit::Button::TRIGGERED, this, [this] { dispatch(CLOSE_PANEL); });
}

void WikipediaTab::showContent() {
    _webView->setIsVisible(true);
    _webView->loadURL(mobileAddress(targetURL.isEmpty() ? tableLink : targetURL));
}

void WikipediaTab::hideContent() {
    _webView->setIsVisible(false);
}

void WikipediaTab::draw() {
    const double margin = px(40);
    double left = actualWidth();
    // Placed from the right edge inwards: with width 1000, margin 40 and buttons 50 wide, they
    // stand at 910 and 820, leaving the caption 780.
    for (const auto& button : {_closeButton, _externalButton}) {
        left -= margin + kit::measure(button.get()).width();
        button->setX(left);
    }
    const double top = stack(*_caption, 0, left - margin) + px(20);
    _webView->setY(top);
    _webView->setSize(actualWidth(), std::max(1.0, actualHeight() - top));
}

} // namespace lm::kelvorn
