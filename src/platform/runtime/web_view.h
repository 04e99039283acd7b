#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/runtime/window/keys.h"

#include <QImage>
#include <QRectF>

#include <functional>

namespace lm::runtime {

/// What LOCATION_CHANGING dispatches, to tell who asked for the address.
struct LocationChangingEvent : Event {
    enum class Cause {
        Program, ///< `loadUrl`, `loadString` or `reload`
        Link,    ///< a link that the user followed
        Page     ///< the page's script, a form, a redirect of the page's own
    };

    LocationChangingEvent(const EventName& type, Cause cause) : Event(type), cause(cause) {}

    Cause cause;
};

/// A web page in a rectangle over the window's content. This base class is a machine without a web engine: it shows
/// nothing and fails every load. Dispose a view to release it.
class WebView : public EventDispatcher {
public:
    /// A load that the program asked for ends in one of these two, one that the page or the engine stops too, which
    /// is told as an error; the error carries the engine's reason.
    static constexpr EventType<> COMPLETE{"complete"};
    static constexpr EventType<QString> LOAD_ERROR{"error"};
    /// Carries the address that the view is about to go to, be it asked by the page or by `loadUrl`; redirects are not
    /// announced. Preventing the default keeps the view where it is.
    /// An address whose host the engine keeps only escaped, such as "http://event$done", is no place the view can go:
    /// it is announced and the view stays whatever the listener says. A followed link gives it as the page wrote it;
    /// the page's script, as the engine holds it, with the host unescaped and in lower case, and without the lone "/"
    /// of an empty path.
    /// The event is a `LocationChangingEvent`.
    static constexpr EventType<QString> LOCATION_CHANGING{"locationChanging"};
    /// Carries what the page's script writes with `console.info`: how our own pages talk to the program, since
    /// messages never replace each other there, as back-to-back navigations do.
    static constexpr EventType<QString> SCRIPT_MESSAGE{"scriptMessage"};
    static constexpr EventType<QString> LOCATION_CHANGE{"locationChange"};
    static constexpr EventType<> ACTIVATE{"activate"};
    static constexpr EventType<> DEACTIVATE{"deactivate"};
    /// Each carries the direction given to `assignFocus`, or "none" when something else moved the focus.
    static constexpr EventType<QString> FOCUS_IN{"focusIn"};
    static constexpr EventType<QString> FOCUS_OUT{"focusOut"};

    virtual void loadUrl(const QString&) { failLater(); }
    virtual void loadString(const QString& /*content*/, const QString& /*mimeType*/) { failLater(); }
    virtual void reload() {}
    virtual void historyBack() {}
    virtual void historyForward() {}
    virtual bool isHistoryBackEnabled() const { return false; }
    virtual bool isHistoryForwardEnabled() const { return false; }
    virtual QString location() const { return {}; }
    virtual QString title() const { return {}; }
    /// Runs a script in the page that is loaded, without a load of its own.
    virtual void runScript(const QString& /*script*/) {}

    /// Gives the page the keyboard, entering from "top", "bottom" or "none".
    virtual void assignFocus(const QString& /*direction*/) {}

    /// A key that belongs to the window even while the page has the keyboard: a letter or a digit.
    struct WindowKey {
        Key key;
        Modifiers modifiers;
    };
    /// These keys, pressed with exactly these modifiers, go to the window at once and never reach the page. Every other
    /// key reaches the window only once the page has let it pass, and a page whose script is busy lets nothing pass
    /// until it has done.
    void setWindowKeys(std::vector<WindowKey> keys) { _windowKeys = std::move(keys); }
    const std::vector<WindowKey>& windowKeys() const { return _windowKeys; }
    /// While held, the keys typed for the page wait, and reach it in their order once the hold ends; the window keys go
    /// on at once. For a call of the program's that what is typed next must come after: a script's call and a key
    /// reach the page by two roads, and it may take the key first.
    virtual void holdKeys(bool /*holds*/) {}
    /// What the view shows, in the view port's size: while it is not seen, the last picture taken while it was; null
    /// before.
    virtual QImage snapshot() const { return {}; }

    /// The view is seen while it is on the stage and its view port, in stage pixels, is not empty.
    bool isOnStage() const { return _isOnStage; }
    virtual void setIsOnStage(bool isOnStage) {
        _isOnStage = isOnStage;
        place();
    }
    QRectF viewPort() const { return _viewPort; }
    virtual void setViewPort(const QRectF& viewPort) {
        _viewPort = viewPort;
        place();
    }

protected:
    virtual void place() {}

private:
    void failLater() {
        after(0ms, [this] { dispatch(LOAD_ERROR, "No web engine is installed."); });
    }

    QRectF _viewPort;
    std::vector<WindowKey> _windowKeys;
    bool _isOnStage = false;
};

/// A view over the main window. The first call loads the web engine, which is too heavy to start with the program.
Ref<WebView> createWebView();

/// What `createWebView` calls. Tests replace it.
std::function<Ref<WebView>()>& webViewFactory();

} // namespace lm::runtime
