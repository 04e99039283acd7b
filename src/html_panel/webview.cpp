/*
 * Places a web page, which lives in a native view outside the display tree, as if it were a
 * sprite. Setters mostly just mark the object dirty, and renderWebview, called on each frame,
 * carries position, size and visibility over to the view. Calls to the page wait in a queue until
 * becomeReady, while messages from the page are decoded in onPageMessage and passed to the
 * callbacks registered under their name. When an overlay opens, the page is frozen: a picture of
 * it takes its place in the tree and the native view leaves the stage until the overlay has
 * closed.
 */
#include "html_panel/webview.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/log.h"
#include "platform/codec/digests.h"
#include "platform/codec/json.h"
#include "platform/core/frames.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/image.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/desktop.h"
#include "platform/runtime/device.h"
#include "platform/runtime/web_view.h"
#include "platform/runtime/window/window.h"

#include <QUrl>

#include <cmath>

namespace lm {
namespace {

// One waiting call is sent per step, so five of them take about 50 ms after the page is ready.
constexpr Millis QueueStep = 10ms;
// The picture is shown first and the native view leaves this much later, so that the place is not
// empty in between.
constexpr Millis ParkDelay = 10ms;
// An overlay that opens within this time after another has closed keeps the page frozen, because
// onOverlay cancels the pending timer.
constexpr Millis UnfreezeDelay = 60ms;

// The steps add up in _overlays, so notifications belong here in pairs: an opening without its
// closing would leave the count above 0 and the page frozen.
const std::pair<Notification, int> Overlays[] = {
    {NotificationCenter::ON_OPENING_TOOLTIP, 1},
    {NotificationCenter::ON_CLOSED_TOOLTIP, -1},
    {NotificationCenter::ON_OPENING_MODAL, 1},
    {NotificationCenter::ON_CLOSED_MODAL, -1},
    {NotificationCenter::ON_OPENING_ACCESSIBILITY_HINT, 1},
    {NotificationCenter::ON_CLOSED_ACCESSIBILITY_HINT, -1},
    {NotificationCenter::ON_OPENED_CALLOUT, 1},
    {NotificationCenter::ON_CLOSED_CALLOUT, -1},
    {NotificationCenter::ON_SCREENSHOT_PANEL_OPENING, 1},
    {NotificationCenter::ON_SCREENSHOT_PANEL_CLOSED, -1},
    {NotificationCenter::ON_OPENED_BUSY_INDICATOR, 1},
    {NotificationCenter::ON_CLOSED_BUSY_INDICATOR, -1},
};

/// Every character but letters, digits and - _ . ! ~ * ' ( ) as escapes of its UTF-8 bytes.
QByteArray encodeUriComponent(const QString& text) {
    // Qt itself spares letters, digits and - . _ ~, and the second argument adds the rest. "ä b"
    // becomes "%C3%A4%20b".
    return QUrl::toPercentEncoding(text, "!*'()");
}

} // namespace

// The marker in front of the messages and action links that a page sends. onPageMessage and
// executeAction both search for it, so the pages must use the same form for the device.
QString Webview::sendingProtocol() {
    const bool isPhoneOrWindows =
        runtime::device().os.contains("iPhone") || runtime::device().version.toUpper().contains("WIN");
    return isPhoneOrWindows ? "#tuoba:" : "tuoba:";
}

// The native view is made later, in construct, and released in onDispose; that is why the methods
// check _view before they use it.
Webview::Webview() {
    _logChannels["webview"] = false;
    for (const auto& [type, step] : Overlays)
        NotificationCenter::addEventListener(type, this,
                                             [this, step](const NotificationEvent& event) { onOverlay(step, event); });
    on(ADDED_TO_STAGE, this, &Webview::onStage);
    on(REMOVED_FROM_STAGE, this, [this] {
        if (std::exchange(_isWatchingPresses, false))
            display::nativeStage().off(display::MouseEvent::MOUSE_DOWN, this);
        // The stage still answers while the object leaves it.
        _isDirty = true;
        _wantsFocus = false;
        // Done directly, because renderWebview would still find a stage at this moment and keep
        // the page shown.
        if (_view)
            _view->setIsOnStage(false);
    });
    // From the frame clock, not from the tree: a hidden branch has no frames, and its page must still be parked.
    frames().on(Frames::ENTER_FRAME, this, &Webview::renderWebview);
}

void Webview::construct() {
    Sprite::construct();
    addCallback("__refresh__", this, [this](const auto&) { refresh(); });
    // Our pages hand a followed link over as the address that the document holds, which the engine may not parse.
    addCallback("__link__", this, [this](const std::vector<Value>& arguments) {
        if (!arguments.empty())
            executeAction(arguments.front().toString());
    });
    _view = runtime::createWebView();
    // The program's file commands and its screenshot: no page of ours has a use for them, and a page busy with a large
    // document would hold them for as long as it is busy.
    constexpr Modifiers Control{.control = true};
    _view->setWindowKeys({{Key::S, Control}, {Key::O, Control}, {Key::N, Control}, {Key::P, Control}});
    _view->on(runtime::WebView::COMPLETE, this, &Webview::onComplete);
    _view->on(runtime::WebView::LOAD_ERROR, this, [this](const QString& error) {
        logger("webview", {"[ERROR]", error});
        dispatch(LOAD_ERROR, error);
    });
    _view->on(runtime::WebView::LOCATION_CHANGING, this, &Webview::onLocationChanging);
    _view->on(runtime::WebView::SCRIPT_MESSAGE, this, &Webview::onPageMessage);
    _view->on(runtime::WebView::FOCUS_IN, this, [this] { _hasFocus = true; });
    _view->on(runtime::WebView::FOCUS_OUT, this, [this] { _hasFocus = false; });
    // A white pixel stands in until takeSnapshot has a first picture to put here.
    _snapshot = addChild(make<display::Image>(display::Texture::fromColor(1, 1, 0xFFFFFF)));
    _snapshot->setVisible(false);
    _snapshot->setSnapToPixels(true);
    _snapshot->setTouchable(true);
}

void Webview::loadURL(const QString& url) {
    // Remembered even without a view, so that reload can load it later.
    _url = url;
    if (_view)
        _view->loadUrl(url);
}

void Webview::loadString(const QString& html, const QString& mimeType) {
    if (_view)
        _view->loadString(html, mimeType);
}

void Webview::reload() {
    // Content given to loadString is not remembered: after it, this goes back to the last address
    // passed to loadURL.
    loadURL(_url);
}

void Webview::callJavascript(const QString& method, std::vector<Value> arguments) {
    Call call{method, std::move(arguments)};
    if (_isReady)
        send(call);
    else
        _queue.push_back(std::move(call));
}

void Webview::send(const Call& call) {
    if (!_view || isDisposed())
        return;
    const QString json =
        codec::jsonText(Value::map({{"method", call.method}, {"arguments", Value::list(call.arguments)}}));
    // Percent escapes reduce the text to ASCII, and Base64 leaves no quote, backslash or line
    // break that could end the script's string literal early. An "é" travels as "%C3%A9" and then
    // as "JUMzJUE5".
    const QString text = codec::encodeBase64(encodeUriComponent(json));
    _view->runScript("KTBridge.fromKT3(\"" + text + "\")");
    logger("webview", {"[OUTGOING]", json, text});
}

void Webview::addCallback(const QString& actionName, const Owner& owner, PageCallback callback) {
    _callbacks[actionName].push_back({owner, std::move(callback)});
}

void Webview::removeCallback(const QString& actionName, const Owner& owner) {
    // Takes away all registrations that this owner has under the name, if it added several; those
    // of other owners keep their order.
    if (const auto found = _callbacks.find(actionName); found != _callbacks.end())
        std::erase_if(found->second, [&](const Registration& r) { return r.owner() == owner; });
}

void Webview::onComplete() {
    _isDirty = true;
    // The first page is placed without waiting for the next frame.
    if (std::exchange(_isFirstLoad, false))
        renderWebview();
    // A listener of PAGE_LOADED may dispose this object or release it, hence the reference and the
    // check that follows.
    const auto self = ref(this);
    dispatch(PAGE_LOADED);
    if (isDisposed() || !_view)
        return;
    // A page with the bridge reports "onReady" by itself, which arrives in onPageMessage; another
    // page counts as ready as soon as it is loaded.
    if (expectsKTBridge)
        _view->runScript("KTBridge.init()");
    else
        becomeReady();
}

void Webview::becomeReady() {
    logger("webview", {"onReady()"});
    _isReady = true;
    // Until now renderWebview has left the view unplaced and cleared the flag; setting it again
    // makes the next frame show the page.
    _isDirty = true;
    if (!_queue.empty())
        _drainTimer = after(QueueStep, &Webview::drainQueue);
    dispatchEvent(WebviewEvent(WebviewEvent::ON_READY));
}

void Webview::drainQueue() {
    if (_queue.empty())
        return onExecutedStoredCommands();
    const Call call = std::move(_queue.front());
    // The call is out of the queue before it is sent, and the timer is set again only while others
    // wait, so one timer at a time drives the queue.
    _queue.pop_front();
    send(call);
    if (!_queue.empty())
        _drainTimer = after(QueueStep, &Webview::drainQueue);
    else
        onExecutedStoredCommands();
}

void Webview::onPageMessage(const QString& text) {
    // Only our pages' scripts write these lines; nothing else of a page can reach the callbacks.
    const QString protocol = sendingProtocol();
    const qsizetype start = text.indexOf(protocol);
    if (start < 0)
        return;
    // The payload runs up to the next marker or the end: with the marker "tuoba:", the text
    // "tuoba:QUJDtuoba:REVG" yields "QUJD".
    const QString encoded = text.mid(start + protocol.size()).section(protocol, 0, 0);
    Value call;
    try {
        // Undoes the steps of send in reverse order: Base64, then the percent escapes, then JSON.
        // Input that fails on the way is logged and dropped.
        const QByteArray escaped = codec::decodeBase64(encoded);
        call = codec::parseJson(QUrl::fromPercentEncoding(escaped).toUtf8());
    } catch (const Error& error) {
        logger("webview", {"[INCOMING]", "undecodable:", error.message()});
        return;
    }
    logger("webview", {"[INCOMING]", codec::jsonText(call)});
    const QString method = call["method"].toString();
    // Taken before the lookup, so a callback registered under "onReady" is not called.
    if (method == "onReady")
        return becomeReady();
    const auto found = _callbacks.find(method);
    if (found == _callbacks.end())
        return;
    const std::vector<Value> arguments = call["arguments"].items();
    const auto self = ref(this);
    // Runs over a copy, since a callback may add or remove registrations, and disposal clears
    // them. One that is removed during the round still gets this message.
    for (const Registration& registration : std::vector(found->second)) {
        if (isDisposed())
            return;
        registration(arguments);
    }
}

void Webview::onLocationChanging(const QString& location, Event& event) {
    const auto* change = dynamic_cast<const runtime::LocationChangingEvent*>(&event);
    // Loads that the program started go ahead. Other changes of location are stopped and treated
    // as actions, so a followed link does not replace the page.
    if (change && change->cause == runtime::LocationChangingEvent::Cause::Program)
        return;
    event.preventDefault();
    if (location == "about:blank")
        return;
    // Put off until the view's event has returned; the lambda holds its own copy of the address.
    after(0ms, [this, location] { executeAction(location); });
}

void Webview::executeAction(const QString& location) {
    const QString marker = sendingProtocol() + "//event$";
    QString action;
    if (const qsizetype at = location.indexOf(marker); at >= 0)
        action = location.mid(at + marker.size());
    else if (location.startsWith("http://event$") || location.startsWith("https://event$"))
        action = location.section(u'$', 1);
    if (!action.isEmpty()) {
        NotificationCenter::dispatchEvent(this, NotificationCenter::ON_HTML_ACTION_EVENT, action);
        return;
    }
    // Only web addresses, as they stand: decoding them would change what they name.
    if (opensExternalLinks && (location.startsWith("http://") || location.startsWith("https://")))
        runtime::desktop().openUrl(location, {});
}

void Webview::setX(double x) {
    // Keeps whole coordinates within the parent: 10.4 becomes 10 and 10.5 becomes 11.
    Sprite::setX(std::round(x));
    _isDirty = true;
}

void Webview::setY(double y) {
    Sprite::setY(std::round(y));
    _isDirty = true;
}

void Webview::setWidth(double width) {
    setSize(width, _height);
}

void Webview::setHeight(double height) {
    setSize(_width, height);
}

void Webview::setSize(double width, double height) {
    // Just stored: the next renderWebview takes the paddings off and hands the result to the view.
    _width = width;
    _height = height;
    _isDirty = true;
}

void Webview::setVisible(bool visible) {
    Sprite::setVisible(visible);
    _isDirty = true;
    // Unlike the other setters this one renders at once, so that a hidden page does not stay on
    // the screen until the next frame.
    renderWebview();
}

void Webview::setWebviewPaddingLeft(int padding) {
    _padding.setLeft(padding);
    _isDirty = true;
}

void Webview::setWebviewPaddingTop(int padding) {
    _padding.setTop(padding);
    _isDirty = true;
}

void Webview::setWebviewPaddingRight(int padding) {
    _padding.setRight(padding);
    _isDirty = true;
}

void Webview::setWebviewPaddingBottom(int padding) {
    _padding.setBottom(padding);
    _isDirty = true;
}

void Webview::setAllowWebViewShow(bool allow) {
    _allowWebViewShow = allow;
    _isDirty = true;
}

bool Webview::isShownOnStage() const {
    if (!stage())
        return false;
    // One hidden ancestor is enough to hide the page, although the page's own flag stays true.
    for (const display::DisplayObject* object = this; object; object = object->parent())
        if (!object->visible())
            return false;
    return true;
}

void Webview::updateWebviewPosition() {
    const QPointF local(_padding.left(), _padding.top());
    // Asked anew on each frame, since no setter here is called when an ancestor moves. The native
    // view needs the global position, while the picture, being a child, keeps the local one.
    const QPointF position = stage() ? localToGlobal(local) : local;
    if (position != _lastStagePosition) {
        _lastStagePosition = position;
        _isDirty = true;
    }
    _bounds.moveTopLeft(position);
    _snapshot->setPosition(local);
}

void Webview::renderWebview() {
    if (isDisposed() || !_view)
        return;
    updateWebviewPosition();
    // A wrapper that is hidden, or lies in a hidden branch, must not leave its page on the screen.
    const bool isShown = isShownOnStage();
    // While the page is frozen but its place is visible, the two states differ, so the steps below
    // repeat on each frame with the view kept off the stage.
    if (!_isDirty && isShown == _view->isOnStage())
        return;
    const double width = _width - _padding.left() - _padding.right();
    const double height = _height - _padding.top() - _padding.bottom();
    // A width of 800 with paddings of 10 on both sides leaves 780. A result below 1, or one that
    // is not finite, becomes 1, so the view never gets an empty or negative size.
    _bounds.setSize(
        {std::isfinite(width) && width >= 1 ? width : 1, std::isfinite(height) && height >= 1 ? height : 1});
    if (!std::isfinite(_bounds.x()) || !std::isfinite(_bounds.y()))
        _bounds.moveTopLeft({-1, -1});
    if (_isReady) {
        const bool isParked = _isFrozen || !isShown || !_allowWebViewShow;
        _view->setViewPort(_bounds);
        _view->setIsOnStage(!isParked);
        // The wish for focus is used up only when the page is really shown; while it is parked,
        // the wish stays for a later frame.
        if (!isParked && std::exchange(_wantsFocus, false))
            _view->assignFocus("none");
    }
    _snapshot->setClipRect(QRectF(QPointF(), _bounds.size()));
    _isDirty = false;
}

void Webview::setFreezed(bool freezed) {
    if (freezed == _isFrozen)
        return;
    if (freezed) {
        // Away from the stage the request is ignored, and _isFrozen stays false.
        if (stage())
            freeze();
        return;
    }
    unfreeze();
}

void Webview::freeze() {
    _isFrozen = true;
    // The keyboard comes back to the page when the overlay has gone, unless the user turns elsewhere meanwhile.
    _wantsFocus = _wantsFocus || _hasFocus;
    _parkTimer.cancel();
    // The picture has to be taken while the page is still on the stage, thus before the timer for
    // park is set.
    takeSnapshot();
    _snapshot->setVisible(true);
    _parkTimer = after(ParkDelay, &Webview::park);
}

void Webview::park() {
    if (_view)
        _view->setIsOnStage(false);
}

void Webview::unfreeze() {
    _isFrozen = false;
    if (!_snapshot->visible())
        return;
    // A park still pending from freeze would otherwise take the page away again just after it came
    // back.
    _parkTimer.cancel();
    _snapshot->setVisible(false);
    _isDirty = true;
    renderWebview();
}

void Webview::takeSnapshot() {
    const QImage picture = _view ? _view->snapshot() : QImage();
    // Without a new picture the previous texture stays in place.
    if (picture.isNull())
        return;
    _snapshot->setTexture(display::Texture::fromImage(picture));
    _snapshot->readjustSize();
}

void Webview::runPageScript(const QString& script) {
    if (_view)
        _view->runScript(script);
}

QImage Webview::pagePicture() const {
    return _view ? _view->snapshot() : QImage();
}

void Webview::refresh() {
    // The picture is visible only while the page is frozen, so at other times taking one would be
    // wasted work.
    if (_isFrozen)
        takeSnapshot();
}

void Webview::updateContent() {
    // A page that lies wholly to the left of the stage is passed over: at x -500 with a width of
    // 400, its right edge is -100.
    if (_isFrozen && _bounds.right() > 0)
        takeSnapshot();
}

void Webview::assignFocus() {
    if (!_view)
        return;
    // A page that is not ready, or not shown, cannot take the keyboard yet: it does when it shows.
    if (_isReady && _view->isOnStage()) {
        _wantsFocus = false;
        _view->assignFocus("none");
    } else {
        _wantsFocus = true;
        // Makes the next renderWebview run to its end, where the wish is fulfilled once the page
        // is shown.
        _isDirty = true;
    }
}

void Webview::giveFocusToStage() {
    // Cleared first, or the next frame that shows the page would take the keyboard back from the
    // stage.
    _wantsFocus = false;
    display::nativeStage().window().takeKeyboardFocus();
}

void Webview::setWebviewBounds(const QRectF& bounds) {
    // Holds only until renderWebview next works out the bounds from position, size and paddings.
    _bounds = bounds;
    if (_view && _isReady)
        _view->setViewPort(_bounds);
    _snapshot->setClipRect(QRectF(QPointF(), _bounds.size()));
}

void Webview::onStage() {
    // The flag keeps the two listeners from being added twice, and tells the removal and onDispose
    // whether there is something to take off.
    if (!std::exchange(_isWatchingPresses, true)) {
        auto& stage = display::nativeStage();
        stage.on(display::MouseEvent::MOUSE_DOWN, this, &Webview::onStagePress, {.priority = 1, .capture = true});
        // A press on no object of the stage's own is the stage's, which the capture above does not see.
        stage.on(display::MouseEvent::MOUSE_DOWN, this, [this](const Event& event) {
            if (event.phase() == Event::Phase::AtTarget)
                onStagePress(event);
        });
    }
    _isDirty = true;
    if (_isReady)
        assignFocus();
}

void Webview::onStagePress(const Event& event) {
    const auto* press = dynamic_cast<const display::MouseEvent*>(&event);
    if (!press)
        return;
    display::DisplayObject* hit = stelkStage().targetAt(press->stagePosition);
    // The direct parent counts as well, so a press on the frame or the controls around the page is
    // a press on the page.
    const bool isOnPage = hit && (hit->isWithin(this) || (parent() && hit->isWithin(parent())));
    // A press elsewhere on the stage takes the keyboard there: a page that was to take it once shown no longer does.
    if (!isOnPage)
        _wantsFocus = false;
    if (!_isReady || !_isFrozen)
        return;
    if (isOnPage) {
        // Thaws at once, without regard to overlays that are still counted as open.
        unfreeze();
        return;
    }
    WebviewEvent willFreeze(WebviewEvent::WEBVIEW_WILL_FREEZE, hit ? ref(hit) : nullptr);
    if (dispatchEvent(willFreeze))
        setFreezed(true);
}

void Webview::onOverlay(int step, const NotificationEvent& event) {
    if (isDisposed())
        return;
    // Counted before the bounds are compared, so that overlays beside the page stay balanced too.
    // With a tooltip and a modal open the count is 2; closing the tooltip leaves 1 and the page
    // frozen, closing the modal leaves 0.
    _overlays += step;
    if (const QRectF* bounds = event.data<QRectF>(); bounds && !bounds->intersects(_bounds))
        return;
    if (_overlays > 0) {
        _unfreezeTimer.cancel();
        setFreezed(true);
    } else {
        // A closing without its opening would give -1, and the next opening would then reach only
        // 0 and not freeze the page.
        _overlays = 0;
        _unfreezeTimer = after(UnfreezeDelay, [this] { setFreezed(false); });
    }
}

void Webview::logger(const QString& channel, const QStringList& parts) const {
    if (!_logChannels.value(channel))
        return;
    QString line = parts.join(' ');
    // Longer lines become 99 characters and the ellipsis, 100 in all.
    if (line.size() > 100)
        line = line.left(99) + u'…';
    Log::print(line);
}

void Webview::onDispose() {
    _parkTimer.cancel();
    _unfreezeTimer.cancel();
    _drainTimer.cancel();
    _callbacks.clear();
    _queue.clear();
    if (std::exchange(_isWatchingPresses, false))
        display::nativeStage().off(display::MouseEvent::MOUSE_DOWN, this);
    // _view is emptied before the view is unloaded, so handlers that run meanwhile find none and
    // return.
    if (const auto view = std::exchange(_view, nullptr)) {
        view->loadString("", "text/html");
        view->dispose();
    }
    Sprite::onDispose();
}

} // namespace lm
