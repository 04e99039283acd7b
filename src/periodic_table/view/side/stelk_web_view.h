#pragma once

#include "platform/display/sprite.h"

namespace lm {
class Spinner;
namespace display {
class Image;
}
namespace runtime {
class WebView;
}
} // namespace lm

namespace lm::kelvorn {

/// A web page in the 2D layer. The native view cannot slide or lie beneath anything, so it only shows while the page is
/// loaded, wanted and at rest; at other times a still picture of it stands in.
class StelkWebView : public display::Sprite {
public:
    StelkWebView();

    double width() const override;
    double height() const override;
    void setWidth(double width) override { setSize(width, height()); }
    void setHeight(double height) override { setSize(width(), height); }
    /// The live page comes back a second after the last change.
    void setSize(double width, double height) override;

    /// Whether the live page is wanted. Once it was not, `loadURL` brings it back.
    bool isVisible() const { return _isVisible; }
    void setIsVisible(bool isVisible);

    /// A page that is loaded already is only shown again.
    void loadURL(const QString& targetURL);
    /// In the system's browser; by default the present page.
    void openExternally(const QString& url = {}) const;

    /// Null until the first load, because the web engine is slow to start.
    const Ref<runtime::WebView>& nativeView() const { return _native; }

    /// Sends the links that the user follows to the system's browser.
    bool linkTargetExternal = false;

protected:
    void onDispose() override;

private:
    void createNativeView();
    void onLoadEnd(bool isLoaded);
    void onLocationChanging(const QString& location, Event& event);
    void attach();
    void detach();

    Ref<display::Image> _loadArea;
    Ref<Spinner> _spinner;
    Ref<runtime::WebView> _native;
    QString _url;
    Timer _reattach;
    bool _isLoaded = false;
    bool _isVisible = false;
    bool _isOwnNavigation = false;
};

} // namespace lm::kelvorn
