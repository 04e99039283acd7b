#pragma once

#include "model/events/web_events.h"
#include "platform/core/callback.h"
#include "platform/core/value.h"
#include "platform/display/sprite.h"

#include <deque>
#include <functional>
#include <map>

namespace lm {

class NotificationEvent;

namespace display {
class Image;
}
namespace runtime {
class WebView;
}

/// A native web page that takes part in the 2D scene as if it were one of its objects.
///
/// The native view lies over the scene at this object's place, less the paddings, and follows it at each frame. It
/// is parked (hidden) while the wrapper or one of its ancestors is invisible or off the stage, and while an overlay
/// (dialog, tooltip, callout…) is open it is frozen: a still picture stands in for it, so that the overlay can lie
/// above. The program calls the page's functions through the page's `KTBridge`, and the page posts messages back,
/// which call the callbacks registered under their method name.
///
/// Links of the page never take the view away: an action link ("http://event$" and a name) posts
/// ON_HTML_ACTION_EVENT, an ordinary web address may open in the system's browser, anything else is dropped. Dispose
/// the wrapper to release the native view.
class Webview : public display::Sprite {
public:
    using PageCallback = std::function<void(const std::vector<Value>& arguments)>;

    /// Carries why a page did not load.
    static constexpr EventType<QString> LOAD_ERROR{"loadError"};
    /// A page has loaded; its bridge may not be ready yet.
    static constexpr EventType<> PAGE_LOADED{"pageLoaded"};

    /// "tuoba:", or "#tuoba:" on Windows.
    static QString sendingProtocol();

    Webview();

    void loadURL(const QString& url);
    void loadString(const QString& html, const QString& mimeType = "text/html");
    void reload();

    /// Calls a page function, such as "editor.setMode", with the arguments; at once when the page is ready, else in
    /// order once it is, one every 10 ms.
    virtual void callJavascript(const QString& method, std::vector<Value> arguments = {});
    /// The page's messages of that method name call the function, in the order of registration.
    void addCallback(const QString& actionName, const Owner& owner, PageCallback callback);
    /// Removes the owner's callbacks of that name.
    void removeCallback(const QString& actionName, const Owner& owner);

    bool freezed() const { return _isFrozen; }
    /// Freezing takes effect only on the stage; unfreezing brings the live page back at the next frame.
    void setFreezed(bool freezed);
    /// While frozen, takes a new picture.
    void refresh();
    /// Gives the page the keyboard, at once when it is ready and shown, else as soon as it is, unless a press
    /// elsewhere on the stage comes first.
    void assignFocus();
    bool isReady() const { return _isReady; }
    /// The native stage takes the keyboard back from the page, and a request for the page to take it lapses.
    void giveFocusToStage();

    void setX(double x) override;
    void setY(double y) override;
    double width() const override { return _width; }
    double height() const override { return _height; }
    void setWidth(double width) override;
    void setHeight(double height) override;
    void setSize(double width, double height) override;
    void setVisible(bool visible) override;

    int webviewPaddingLeft() const { return _padding.left(); }
    int webviewPaddingTop() const { return _padding.top(); }
    int webviewPaddingRight() const { return _padding.right(); }
    int webviewPaddingBottom() const { return _padding.bottom(); }
    void setWebviewPaddingLeft(int padding);
    void setWebviewPaddingTop(int padding);
    void setWebviewPaddingRight(int padding);
    void setWebviewPaddingBottom(int padding);
    /// Widen the area that counts as the page's for the mouse.
    QMargins mouseOffsets;

    bool isDirty() const { return _isDirty; }
    void setIsDirty(bool dirty) { _isDirty = dirty; }
    /// The page carries the bridge, and becomes ready only when it says so. Otherwise it is ready when it loaded.
    bool expectsKTBridge = true;
    /// Ordinary web addresses of links open in the system's browser.
    bool opensExternalLinks = true;
    bool debugWebView() const { return _logChannels.value("webview"); }
    void setDebugWebView(bool on) { _logChannels["webview"] = on; }

    /// Runs a script of the program's own in the page that is loaded, outside the bridge.
    void runPageScript(const QString& script);
    /// What the page shows now, or showed when it was last seen; null before.
    QImage pagePicture() const;
    /// The page's rectangle in stage pixels, as last placed.
    QRectF webviewBounds() const { return _bounds; }
    /// Puts the page there at once, as a state that is brought back had it; the next change of place or size lays it
    /// out from the wrapper again.
    void setWebviewBounds(const QRectF& bounds);
    /// Places the native view, if anything changed since the last time. Runs at every frame on the stage.
    void renderWebview();

protected:
    void construct() override;
    void onDispose() override;

    virtual void onStage();
    virtual void onComplete();
    /// Carries out an action or a link of the page.
    virtual void executeAction(const QString& location);
    /// The queue of calls made before the page was ready has run empty.
    virtual void onExecutedStoredCommands() {}
    /// While frozen and not off to the left, takes a new picture.
    void updateContent();
    void updateWebviewPosition();

    bool allowWebViewShow() const { return _allowWebViewShow; }
    void setAllowWebViewShow(bool allow);
    /// One diagnostic line of that channel, when it is switched on.
    void logger(const QString& channel, const QStringList& parts) const;
    void setLogChannel(const QString& channel, bool on) { _logChannels[channel] = on; }
    bool isLogging(const QString& channel) const { return _logChannels.value(channel); }

    const Ref<runtime::WebView>& nativeView() const { return _view; }

private:
    using Registration = Callback<std::vector<Value>>;
    struct Call {
        QString method;
        std::vector<Value> arguments;
    };

    void send(const Call& call);
    void drainQueue();
    void becomeReady();
    void onPageMessage(const QString& text);
    void onLocationChanging(const QString& location, Event& event);
    void onOverlay(int step, const NotificationEvent& event);
    void onStagePress(const Event& event);
    void freeze();
    void unfreeze();
    void park();
    void takeSnapshot();
    bool isShownOnStage() const;

    Ref<runtime::WebView> _view;
    Ref<display::Image> _snapshot;
    std::map<QString, std::vector<Registration>> _callbacks;
    std::deque<Call> _queue;
    QString _url;
    QMargins _padding;
    double _width = 0;
    double _height = 0;
    QRectF _bounds;
    QPointF _lastStagePosition{qQNaN(), qQNaN()};
    int _overlays = 0;
    Timer _parkTimer;
    Timer _unfreezeTimer;
    Timer _drainTimer;
    QHash<QString, bool> _logChannels;
    bool _isReady = false;
    bool _isFirstLoad = true;
    bool _isFrozen = false;
    bool _isDirty = true;
    bool _allowWebViewShow = true;
    bool _isWatchingPresses = false;
    /// The native view has the keyboard.
    bool _hasFocus = false;
    /// The page is to take the keyboard as soon as it is ready and shown.
    bool _wantsFocus = false;
};

} // namespace lm
