/*
 * Shows a web page through a back end that is picked once, in the constructor, and kept until the
 * view is disposed. Commands and questions go straight to it, and its events come back through the
 * handlers that the constructor registers, to be raised again by the facade. The stage is the one
 * thing remembered here, since the back end learns only whether there is one.
 */
#include "services/kiln_zephyr_wrappers/web_view.h"

#include "platform/display/native_stage.h"
#include "platform/runtime/web_view.h"
#include "services/kiln_zephyr_wrappers/wrappers_info.h"

#include <QPainter>

namespace lm {
namespace {

// The runtime's own view has the shape that the facade needs, so it serves as the primary back end as it is.
using IWebView = runtime::WebView;

// Overrides just the loading and placing calls with empty bodies; everything else is the base
// class's own behaviour.
class ZephyrWebView final : public IWebView {
public:
    void loadUrl(const QString&) override {}
    void loadString(const QString&, const QString&) override {}
    void setIsOnStage(bool) override {}
    void setViewPort(const QRectF&) override {}
};

} // namespace

WebView::WebView()
    : _backEnd(KILN_ZEPHYR_WRAPPERS_INFO::USING_ZEPHYR() ? make<ZephyrWebView>() : runtime::createWebView()) {
    // Dispatches a copy, so the back end's own event object is left as it was.
    const auto relay = [this](const Event& event) { dispatchEvent(Event(event)); };
    for (const auto& type : {IWebView::COMPLETE, IWebView::ACTIVATE, IWebView::DEACTIVATE})
        _backEnd->on(type, this, relay);
    for (const auto& type : {IWebView::LOAD_ERROR, IWebView::FOCUS_IN, IWebView::FOCUS_OUT})
        _backEnd->on(type, this, relay);
    // The back end hands over a bare address, which is wrapped here in the event type that the
    // facade's listeners expect.
    _backEnd->on(IWebView::LOCATION_CHANGING, this, [this](const QString& location) {
        dispatchEvent(WebViewEvent(WebViewEvent::LOCATION_CHANGING, location));
    });
    _backEnd->on(IWebView::LOCATION_CHANGE, this, [this](const QString& location) {
        dispatchEvent(WebViewEvent(WebViewEvent::LOCATION_CHANGE, location));
    });
}

void WebView::assignFocus(const QString& direction) {
    _backEnd->assignFocus(direction);
}

void WebView::drawViewPortToBitmapData(QImage& bitmap) const {
    // Without a snapshot, or with a null bitmap, nothing is painted. Proportions are not kept: an
    // 800 by 600 snapshot is squeezed to fill a 400 by 400 bitmap.
    if (const QImage picture = _backEnd->snapshot(); !picture.isNull() && !bitmap.isNull())
        QPainter(&bitmap).drawImage(bitmap.rect(), picture);
}

void WebView::historyBack() {
    _backEnd->historyBack();
}

void WebView::historyForward() {
    _backEnd->historyForward();
}

bool WebView::isHistoryBackEnabled() const {
    return _backEnd->isHistoryBackEnabled();
}

bool WebView::isHistoryForwardEnabled() const {
    return _backEnd->isHistoryForwardEnabled();
}

void WebView::loadString(const QString& text, const QString& mimeType) {
    _backEnd->loadString(text, mimeType);
}

void WebView::loadURL(const QString& url) {
    _backEnd->loadUrl(url);
}

void WebView::reload() {
    _backEnd->reload();
}

QString WebView::location() const {
    return _backEnd->location();
}

QString WebView::title() const {
    return _backEnd->title();
}

display::NativeStage* WebView::stage() const {
    // The reference is weak, so the answer is also null once the stage itself has gone.
    return _backEnd->isOnStage() ? _stage.get() : nullptr;
}

void WebView::setStage(display::NativeStage* stage) {
    _stage = stage;
    _backEnd->setIsOnStage(stage != nullptr);
}

QRectF WebView::viewPort() const {
    return _backEnd->viewPort();
}

void WebView::setViewPort(const QRectF& viewPort) {
    _backEnd->setViewPort(viewPort);
}

void WebView::onDispose() {
    _backEnd->dispose();
    EventDispatcher::onDispose();
}

} // namespace lm
