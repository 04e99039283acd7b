/*
 * Keeps a native web view aligned with a rectangle of the display tree. The view gets its area
 * only while it is wanted and a page has loaded; otherwise the rectangle stands in for it, with
 * the last snapshot if there is one. Changes of size, visibility and load state all pass through
 * attach and detach.
 */
#include "periodic_table/view/side/stelk_web_view.h"

#include "dialogs/feedback/spinner.h"
#include "foundation/globals/globals.h"
#include "platform/display/image.h"
#include "platform/runtime/desktop.h"
#include "platform/runtime/web_view.h"

namespace lm::kelvorn {

using runtime::WebView;

StelkWebView::StelkWebView()
    : _loadArea(addChild(make<display::Image>(display::Texture::fromColor(1, 1, 0xEEEEEE)))),
      _spinner(addChild(make<Spinner>())) {
    _loadArea->setAlpha(0.5);
    _spinner->alignPivot();
    _spinner->setAlpha(0);
    _spinner->setVisible(false);
}

double StelkWebView::width() const {
    return _loadArea->width();
}

double StelkWebView::height() const {
    return _loadArea->height();
}

void StelkWebView::setSize(double width, double height) {
    // An unchanged size must not take the page away for a second.
    if (QSizeF(width, height) == QSizeF(this->width(), this->height()))
        return;
    _loadArea->setSize(width, height);
    _spinner->setPosition(width / 2, height / 2);
    detach();
    _reattach.cancel();
    // Each new size restarts the wait, so the native view returns one second after the last
    // change.
    _reattach = after(1s, &StelkWebView::attach);
}

void StelkWebView::setIsVisible(bool isVisible) {
    // Turning visible does not attach anything by itself; loadURL does so, at once if the same
    // page is already loaded.
    _isVisible = isVisible;
    if (!isVisible)
        detach();
}

void StelkWebView::loadURL(const QString& targetURL) {
    if (targetURL == _url && _isLoaded)
        return attach();
    if (!_native)
        createNativeView();
    _url = targetURL;
    _isLoaded = false;
    _isOwnNavigation = true;
    _spinner->show();
    // The view loads on the stage but with an empty area, so the page does not show before it is
    // complete.
    _native->setViewPort({});
    _native->setIsOnStage(true);
    _native->loadUrl(targetURL);
}

void StelkWebView::openExternally(const QString& url) const {
    const QString location = _native ? _native->location() : QString();
    if (const QString address = url.isEmpty() ? location : url; !address.isEmpty())
        runtime::desktop().openUrl(address, {});
}

void StelkWebView::createNativeView() {
    _native = runtime::createWebView();
    _native->on(WebView::COMPLETE, this, [this] { onLoadEnd(true); });
    _native->on(WebView::LOAD_ERROR, this, [this] { onLoadEnd(false); });
    _native->on(WebView::LOCATION_CHANGING, this, &StelkWebView::onLocationChanging);
}

void StelkWebView::onLoadEnd(bool isLoaded) {
    _isLoaded = isLoaded;
    // Cleared here too, in case the load ended without a change of location. Otherwise the next
    // link would pass as the view's own navigation.
    _isOwnNavigation = false;
    _spinner->hide();
    isLoaded ? attach() : detach();
}

void StelkWebView::onLocationChanging(const QString& location, Event& event) {
    // The exchange comes first, so the flag is used up by one navigation even if links may open
    // inside the view.
    if (std::exchange(_isOwnNavigation, false) || !linkTargetExternal)
        return;
    event.preventDefault();
    openExternally(location);
}

void StelkWebView::attach() {
    // Only events of the native view set _isLoaded, so _native exists past this check.
    if (!_isVisible || !_isLoaded)
        return;
    _native->setViewPort(_loadArea->boundsIn(nullptr));
    _native->setIsOnStage(true);
}

void StelkWebView::detach() {
    if (!_native)
        return;
    // The snapshot is taken before the view leaves the stage. If there is none, the rectangle
    // keeps its former picture.
    if (const QImage still = _isLoaded ? _native->snapshot() : QImage(); !still.isNull())
        _loadArea->setTexture(display::Texture::fromImage(still));
    _native->setIsOnStage(false);
    _native->setViewPort({});
}

void StelkWebView::onDispose() {
    disposeAndClear(_native);
    _spinner->destroy();
    Sprite::onDispose();
}

} // namespace lm::kelvorn
