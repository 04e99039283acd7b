#pragma once

#include "platform/core/event_dispatcher.h"

#include <QImage>
#include <QRectF>

namespace lm {

namespace display {
class NativeStage;
}
namespace runtime {
class WebView;
}

/// A web view's address is about to change, or has changed. Neither can be prevented.
struct WebViewEvent : Event {
    static constexpr EventType<WebViewEvent> LOCATION_CHANGING{"LOCATION_CHANGING"};
    static constexpr EventType<WebViewEvent> LOCATION_CHANGE{"LOCATION_CHANGE"};

    WebViewEvent(const EventName& type, QString location) : Event(type), location(std::move(location)) {}

    QString location;
};

/// A web page over the stage, on whichever runtime hosts the program. The projector runtime has no web view: there
/// every operation does nothing, every answer is empty and no event is raised. Dispose a view to release it.
class WebView final : public EventDispatcher {
public:
    static constexpr EventType<> COMPLETE{"complete"};
    static constexpr EventType<QString> LOAD_ERROR{"error"};
    static constexpr EventType<> ACTIVATE{"activate"};
    static constexpr EventType<> DEACTIVATE{"deactivate"};
    /// Each carries the direction.
    static constexpr EventType<QString> FOCUS_IN{"focusIn"};
    static constexpr EventType<QString> FOCUS_OUT{"focusOut"};

    WebView();

    /// Gives the page the keyboard, entering from "top", "bottom" or "none".
    void assignFocus(const QString& direction = "none");
    /// Stretches what the view shows over the whole bitmap.
    void drawViewPortToBitmapData(QImage& bitmap) const;

    void historyBack();
    void historyForward();
    bool isHistoryBackEnabled() const;
    bool isHistoryForwardEnabled() const;

    void loadString(const QString& text, const QString& mimeType = "text/html");
    void loadURL(const QString& url);
    void reload();
    QString location() const;
    QString title() const;

    display::NativeStage* stage() const;
    /// Null takes the view off the screen.
    void setStage(display::NativeStage* stage);
    /// In stage pixels.
    QRectF viewPort() const;
    void setViewPort(const QRectF& viewPort);

protected:
    void onDispose() override;

private:
    Ref<runtime::WebView> _backEnd;
    Weak<display::NativeStage> _stage;
};

} // namespace lm
