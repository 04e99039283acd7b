#pragma once

#include "shell/navigation/lumetra_screen.h"

namespace lm {

class FaSpinner;
class Webview;
class NotificationEvent;
namespace display {
class Quad;
}

/// The platform's connect area, a page of the web service in a web view below the top menu bar. A link of the page
/// that names a file ("…_<id>") opens that project. While the page shows, the program draws only 4 frames a second,
/// since the web view draws itself.
class ConnectScreen final : public LumetraScreen {
public:
    static constexpr double FrameRate = 4;

    ConnectScreen();

    /// The project file that an action text names, or nothing. Only one path segment counts as an id.
    static std::optional<QString> fileIdOf(const QString& action);

protected:
    void init() override;
    void onEnterEnd() override;
    void onStageResize() override;
    void onExitBegin() override;
    void onDispose() override;

private:
    void onReady();
    void onAction(const NotificationEvent& event);
    void layOut();

    Ref<display::Quad> _background;
    Ref<FaSpinner> _spinner;
    Ref<Webview> _webview;
    std::optional<double> _rememberedFrameRate;
    bool _isContentLoaded = false;
};

} // namespace lm
