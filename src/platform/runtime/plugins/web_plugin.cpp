#include "platform/core/global.h"
#include "platform/runtime/plugins/entry_points.h"
#include "platform/runtime/qt_relay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace lm::runtime {
namespace {

/// Shared by all views, and kept in memory only.
Global<Ref<QWebEngineProfile>> sharedProfile{[] { return std::make_shared<QWebEngineProfile>(); }};

/// Starts the lines of the address script below. It is new in every run, and that script's world is closed to the
/// page, so no page can write one.
Global<QString> addressMark{
    [] { return "\x01" + QString::number(QRandomGenerator::system()->generate64(), 36) + ":"; }};

/// A host such as "event$done" is one that the engine keeps only escaped ("event%24done"), and Qt holds no address
/// for it: a navigation to it would be reported with an empty address. This script, in a world of its own that the
/// page cannot see, stops such navigations in the page and writes their address instead, marked "L" for a followed
/// link, as the page wrote it, or "P" for the page's own, as the engine holds it with its host unescaped (the engine
/// has by then lowered the host's letters). Links that the page stops itself are left alone.
QString addressScript() {
    return QStringLiteral(R"((function () {
  var mark = "%1";
  function isUnheld(url) { return url.hostname.indexOf("%") >= 0; }
  addEventListener("click", function (event) {
    var link = event.target.closest ? event.target.closest("a[href], area[href]") : null;
    if (!link || event.defaultPrevented) return;
    var written = link.getAttribute("href");
    try { if (!isUnheld(new URL(written, document.baseURI))) return; } catch (error) { return; }
    event.preventDefault();
    console.info(mark + "L" + written);
  });
  if (!window.navigation) return;
  navigation.addEventListener("navigate", function (event) {
    var url = new URL(event.destination.url);
    if (!event.cancelable || !isUnheld(url)) return;
    event.preventDefault();
    var host = url.host;
    try { host = decodeURIComponent(host); } catch (error) {}
    var rest = url.pathname === "/" && !url.search && !url.hash ? "" : url.pathname + url.search + url.hash;
    console.info(mark + "P" + url.protocol + "//" + host + rest);
  });
})();)")
        .arg(addressMark.get());
}

/// Hands the page's console lines of the level "info" over, and the addresses of the script above apart.
class Page final : public QWebEnginePage {
public:
    using OnAddress = std::function<void(LocationChangingEvent::Cause, const QString&)>;

    Page(QWebEngineProfile* profile, QObject* parent, std::function<void(const QString&)> onMessage,
         OnAddress onAddress)
        : QWebEnginePage(profile, parent), _onMessage(std::move(onMessage)), _onAddress(std::move(onAddress)) {
        // Pages that come from files, such as documents that the user edits, read no other files.
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        QWebEngineScript script;
        script.setSourceCode(addressScript());
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(false);
        scripts().insert(script);
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int,
                                  const QString&) override {
        if (level != InfoMessageLevel)
            return;
        const QString& mark = addressMark.get();
        if (!message.startsWith(mark))
            return _onMessage(message);
        using Cause = LocationChangingEvent::Cause;
        const QStringView rest = QStringView(message).mid(mark.size());
        if (!rest.isEmpty())
            _onAddress(rest.front() == u'L' ? Cause::Link : Cause::Page, rest.mid(1).toString());
    }

private:
    std::function<void(const QString&)> _onMessage;
    OnAddress _onAddress;
};

/// Takes the view's window keys before the page: the engine hands a key to the page's thread first and passes it on
/// only once that has answered, so a page busy laying out a large document would hold the window's shortcuts for as
/// long as it is busy.
class WindowKeys final : public QObject {
public:
    WindowKeys(const WebView& owner, const QPointer<QWebEngineView>& view) : _owner(owner), _view(view) {
        qApp->installEventFilter(this);
    }

    /// Keeps the page's keys while it holds them, and hands them on, in their order, once it lets go.
    void hold(bool holds) {
        if (std::exchange(_isHolding, holds) == holds || holds)
            return;
        const QScopedValueRollback replaying(_isReplaying, true);
        for (const auto& [receiver, key] : std::exchange(_waiting, {}))
            if (receiver)
                QCoreApplication::sendEvent(receiver, key.get());
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        // Only the view and the part of it that takes the keyboard: the engine's own objects, which take keys too
        // and which this program knows nothing of, are only compared.
        if (!_view || !_view->parentWidget() || (receiver != _view.data() && receiver != _view->focusProxy()))
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        const quint32 scanCode = key.nativeScanCode();
        if (type == QEvent::KeyPress && isWindowKey(key))
            _held.insert(scanCode);
        else if (type == QEvent::ShortcutOverride)
            return isWindowKey(key);
        else if (!_held.contains(scanCode))
            return keep(receiver, key);
        if (type == QEvent::KeyRelease && !key.isAutoRepeat())
            _held.remove(scanCode);
        QCoreApplication::sendEvent(_view->parentWidget(), copyOf(key).get());
        return true;
    }

private:
    static std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& key) {
        return std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                           key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                           key.isAutoRepeat(), ushort(key.count()));
    }

    /// Whether the key waits for the hold to end.
    bool keep(QObject* receiver, const QKeyEvent& key) {
        if (!_isHolding || _isReplaying)
            return false;
        _waiting.emplace_back(receiver, copyOf(key));
        return true;
    }

    bool isWindowKey(const QKeyEvent& event) const {
        const auto held = event.modifiers();
        const Modifiers modifiers{held.testFlag(Qt::ControlModifier), held.testFlag(Qt::ShiftModifier),
                                  held.testFlag(Qt::AltModifier)};
        // The keys of letters and digits have Qt's numbers.
        return std::ranges::any_of(_owner.windowKeys(), [&](const WebView::WindowKey& windowKey) {
            return int(windowKey.key) == event.key() && windowKey.modifiers == modifiers;
        });
    }

    const WebView& _owner;
    QPointer<QWebEngineView> _view;
    QSet<quint32> _held;
    bool _isHolding = false;
    bool _isReplaying = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> _waiting;
};

class EngineView final : public WebView {
public:
    explicit EngineView(QWidget* parent) : _view(new QWebEngineView(parent)), _windowKeys(*this, _view) {
        _view->hide();
        // The engine is in the middle of its own work: what the page says waits for the next turn of the loop.
        const auto onMessage = [this](const QString& message) {
            Clock::post({this, [this, message] { dispatch(SCRIPT_MESSAGE, message); }});
        };
        const auto onAddress = [this](LocationChangingEvent::Cause cause, const QString& address) {
            Clock::post({this, [this, cause, address] { announce(address, cause); }});
        };
        _view->setPage(new Page(_profile.get(), _view, onMessage, onAddress));
        _view->setContextMenuPolicy(Qt::NoContextMenu);
        watchNavigation();
        watchFocus();
    }
    ~EngineView() override { delete _view; }

    void loadUrl(const QString& url) override {
        if (!_view || url.isEmpty())
            return WebView::loadUrl(url);
        _isLoading = true;
        _view->load(QUrl(url));
    }
    void loadString(const QString& content, const QString& mimeType) override {
        if (!_view)
            return;
        _isLoading = true;
        _view->setContent(content.toUtf8(), mimeType + ";charset=UTF-8");
    }
    void reload() override {
        _isLoading = true;
        trigger(QWebEnginePage::Reload);
    }
    void runScript(const QString& script) override {
        if (_view)
            _view->page()->runJavaScript(script);
    }
    void historyBack() override { trigger(QWebEnginePage::Back); }
    void historyForward() override { trigger(QWebEnginePage::Forward); }
    bool isHistoryBackEnabled() const override { return _view && _view->history()->canGoBack(); }
    bool isHistoryForwardEnabled() const override { return _view && _view->history()->canGoForward(); }
    QString location() const override { return _view ? _view->url().toString() : QString(); }
    QString title() const override { return _view ? _view->title() : QString(); }

    void holdKeys(bool holds) override { _windowKeys.hold(holds); }

    void assignFocus(const QString& direction) override {
        if (!_view)
            return;
        _focusDirection = direction;
        // A hidden widget cannot take the keyboard, and Qt forgets the wish: it is kept until the view shows.
        _isFocusWaiting = !_view->isVisible();
        if (!_isFocusWaiting)
            takeFocus();
    }

    QImage snapshot() const override {
        if (_view && _view->isVisible())
            _lastFrame = _view->grab().toImage();
        return _lastFrame;
    }

private:
    void watchNavigation() {
        QWebEnginePage* page = _view->page();
        // The engine wants its answer at once, so this one cannot wait for a later turn.
        QObject::connect(
            page, &QWebEnginePage::navigationRequested, page, [this](QWebEngineNavigationRequest& request) {
                const auto type = request.navigationType();
                const bool isRedirect = type == QWebEngineNavigationRequest::RedirectNavigation;
                if (!request.isMainFrame() || isRedirect)
                    return;
                using Cause = LocationChangingEvent::Cause;
                const Cause cause = std::exchange(_isLoading, false)                             ? Cause::Program
                                    : type == QWebEngineNavigationRequest::LinkClickedNavigation ? Cause::Link
                                                                                                 : Cause::Page;
                if (!mayGoTo(request.url(), cause))
                    return request.reject();
                // The load that the program asked for, until another takes its place.
                _programLoad = cause == Cause::Program ? request.url() : QUrl();
            });
        // There is one window only: a link that asks for another is followed in this one.
        QObject::connect(page, &QWebEnginePage::newWindowRequested, page, [this](QWebEngineNewWindowRequest& request) {
            if (request.isUserInitiated())
                after(0ms, [this, url = request.requestedUrl().toString()] { loadUrl(url); });
        });
        _relay.connect(page, &QWebEnginePage::urlChanged,
                       [this](const QUrl& url) { dispatch(LOCATION_CHANGE, url.toString()); });
        _relay.connect(page, &QWebEnginePage::loadingChanged, [this](const QWebEngineLoadingInfo& load) {
            using enum QWebEngineLoadingInfo::LoadStatus;
            const bool isProgramLoad = !_programLoad.isEmpty() && load.url() == _programLoad;
            if (isProgramLoad && load.status() != LoadStartedStatus)
                _programLoad.clear();
            // A load of the program's may also end stopped: the page may stop it, and on a busy machine the engine cuts
            // it short when a navigation of the page's that was refused winds up only after it began. Whoever waits for
            // it is told all the same.
            if (load.status() == LoadSucceededStatus)
                dispatch(COMPLETE);
            else if (load.status() == LoadFailedStatus || (load.status() == LoadStoppedStatus && isProgramLoad))
                dispatch(LOAD_ERROR, load.errorString());
        });
    }

    void watchFocus() {
        _relay.connect(qApp, &QApplication::focusChanged, [this] {
            const bool hasFocus = _view && _view->isAncestorOf(QApplication::focusWidget());
            if (std::exchange(_hasFocus, hasFocus) == hasFocus)
                return;
            dispatch(hasFocus ? ACTIVATE : DEACTIVATE);
            dispatch(hasFocus ? FOCUS_IN : FOCUS_OUT, std::exchange(_focusDirection, "none"));
        });
    }

    bool mayGoTo(const QUrl& url, LocationChangingEvent::Cause cause) {
        // A listener may drop the view, which must not be destroyed while the engine is calling it.
        Clock::post({Owner::none(), [self = ref(this)] {}});
        bool isAllowed = false;
        guarded([&] { isAllowed = announce(url.toString(QUrl::FullyEncoded), cause); });
        return isAllowed;
    }

    bool announce(const QString& address, LocationChangingEvent::Cause cause) {
        LocationChangingEvent event(LOCATION_CHANGING, cause);
        event.setPayload(address);
        return dispatchEvent(event);
    }

    void takeFocus() {
        _view->setFocus(_focusDirection == "top"      ? Qt::TabFocusReason
                        : _focusDirection == "bottom" ? Qt::BacktabFocusReason
                                                      : Qt::OtherFocusReason);
    }

    void trigger(QWebEnginePage::WebAction action) {
        if (_view)
            _view->triggerPageAction(action);
    }

    void place() override {
        if (!_view)
            return;
        const bool isSeen = isOnStage() && !viewPort().isEmpty() && _view->parentWidget() && !isDisposed();
        if (!isSeen && _hasFocus && _view->parentWidget())
            _view->parentWidget()->setFocus();
        if (isSeen)
            _view->setGeometry(viewPort().toRect());
        _view->setVisible(isSeen);
        if (isSeen && std::exchange(_isFocusWaiting, false))
            takeFocus();
    }

    void onDispose() override {
        place();
        _programLoad.clear();
        trigger(QWebEnginePage::Stop);
        WebView::onDispose();
    }

    Ref<QWebEngineProfile> _profile = sharedProfile;
    QPointer<QWebEngineView> _view; ///< Its parent may take it along.
    QtRelay _relay{this};
    WindowKeys _windowKeys;
    QString _focusDirection = "none";
    mutable QImage _lastFrame;
    bool _hasFocus = false;
    bool _isFocusWaiting = false;
    bool _isLoading = false;
    /// The address of the load that the program asked for last, until it ends; empty when none is under way.
    QUrl _programLoad;
};

} // namespace
} // namespace lm::runtime

void lumetrasCreateWebView(lm::Ref<lm::runtime::WebView>& result, QWidget* parent) {
#ifdef Q_OS_UNIX
    // The engine refuses to start its sandbox for root, and ends the program unless told to do without.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    result = lm::make<lm::runtime::EngineView>(parent);
}
