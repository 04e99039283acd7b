#pragma once

#include "platform/display/sprite.h"

namespace lm {

class FaSpinner;
class LMFile;
class NotificationEvent;
class TweenObject;
class Webview;
namespace display {
class Quad;
}

/// The sharing page of the web service, full screen: it slides up over everything, shows the page for the files to
/// share, and slides away when the page says it is done ("closeEditor", "closeConnect" or "onRequestEnd") or fails to
/// load. One at a time; while it shows, the program draws one frame a second, since the web view draws itself.
/// On closing it gives the frame rate back at once; from the next frame the page stands still, half faded over black,
/// and `SlideDelay` later it slides away.
class SharePanel : public display::Sprite {
public:
    /// What the constructor asks for. Anyone can make one, but the constructor takes only the panel's own, which
    /// `show` and subclasses hold: any other throws.
    struct Lock {};

    static constexpr double FrameRate = 1;
    static constexpr double SlideSeconds = 0.6;
    static constexpr Millis SlideDelay = 100ms;

    /// Does nothing while a panel is open. The images are taken and not used: no image tile offers sharing.
    static void show(const std::vector<Ref<LMFile>>& files = {}, const std::vector<Ref<LMFile>>& images = {});
    /// The open panel, or null.
    static Ref<SharePanel> instance();

    /// Use `show`; a subclass passes `lockClass()`. The images are taken and not used, as in `show`.
    SharePanel(const Lock& lock, const std::vector<Ref<LMFile>>& files, const std::vector<Ref<LMFile>>& images = {});

    /// The page's address.
    QString address() const;
    bool isClosing() const { return _isClosing; }

protected:
    /// The key that the constructor accepts.
    static const Lock& lockClass();

    void construct() override;
    void onDispose() override;

private:
    void slideIn();
    void onReady();
    void onAction(const NotificationEvent& event);
    void onLoadError();
    void close();
    void layOut();

    std::vector<int> _fileIds;
    Ref<display::Quad> _background;
    Ref<FaSpinner> _spinner;
    Ref<Webview> _webview;
    Ref<TweenObject> _slide;
    std::optional<double> _rememberedFrameRate;
    bool _isOnStage = false;
    bool _isContentLoaded = false;
    bool _isClosing = false;
};

} // namespace lm
