#pragma once

#include "platform/display/sprite.h"

namespace lm::display {
class MouseEvent;
class TextField;
} // namespace lm::display

namespace lm {

class WebView;

/// The floating panel of help mode, on the native stage: a title bar by which it is dragged, a close button and a web
/// view. The web view cannot be drawn translucent, so a picture of it stands in during a drag.
class LMHelpClip2 final : public display::Sprite {
public:
    LMHelpClip2();

    WebView& webView() const { return *_webView; }
    const Ref<display::DisplayObject>& hitAreaClip() const { return _hitAreaClip; }
    const Ref<display::DisplayObject>& btnClose() const { return _btnClose; }
    void setTitle(const QString& title);

private:
    void onDispose() override;
    void onAddedToStage();
    void dockWebView();
    void beginDrag(display::MouseEvent& event);
    void followPointer();
    void endDrag();

    Ref<WebView> _webView;
    QRectF _pageArea;
    Ref<display::DisplayObject> _hitAreaClip;
    Ref<display::DisplayObject> _btnClose;
    Ref<display::TextField> _title;
    Ref<display::DisplayObject> _pageSnapshot;
    QPointF _grabOffset;
};

} // namespace lm
