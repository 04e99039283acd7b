#pragma once

#include "platform/core/event_dispatcher.h"

#include <QImage>
#include <QRectF>

#include <functional>

namespace lm::runtime {

/// A web page in a rectangle over the window's content. This base class is a machine without a web engine: it shows
/// nothing and fails every load. Dispose a view to release it.
class WebView : public EventDispatcher {
public:
    static constexpr EventType<> COMPLETE{"complete"};
    static constexpr EventType<QString> LOAD_ERROR{"error"};
    /// Carries the address that the view is about to go to, be it asked by the page or by `loadUrl`; redirects are not
    /// announced. Preventing the default keeps the view where it is.
    static constexpr EventType<QString> LOCATION_CHANGING{"locationChanging"};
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

    /// Gives the page the keyboard, entering from "top", "bottom" or "none".
    virtual void assignFocus(const QString& /*direction*/) {}
    /// What the view shows, in the view port's size; null when it shows nothing.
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
    bool _isOnStage = false;
};

/// A view over the main window. The first call loads the web engine, which is too heavy to start with the program.
Ref<WebView> createWebView();

/// What `createWebView` calls. Tests replace it.
std::function<Ref<WebView>()>& webViewFactory();

} // namespace lm::runtime
