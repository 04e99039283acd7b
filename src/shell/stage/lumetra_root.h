#pragma once

#include "platform/display/sprite.h"

#include <QImage>

namespace lm::display {
class TouchEvent;
}

namespace lm::kit {
class Drawers;
class ScreenNavigator;
} // namespace lm::kit

namespace lm {

class Background;
class DebugView;
class ICanvasPanel;
class IRemoteIdPanel;
class LumetraTabBar;
class ScreenData;
class TweenObject;

/// The root of the 2D layer. It starts the theme and raises `LumetrasEvent::ON_LUMETRAS_ROOT_READY`; after `init` it
/// holds, from the bottom: the background picture, the screens, the menu bar, and the dialogs.
class LumetraRoot final : public display::Sprite {
public:
    /// Null until the 2D stage exists.
    static LumetraRoot* instance();

    bool isReady() const { return _isReady; }
    /// Builds the frame, once. All that follows needs it.
    void init();

    /// For the `ScreenManager`, through which every change of screen goes.
    void addScreen(const QString& id, const Ref<ScreenData>& descriptor);
    Ref<display::DisplayObject> showScreen(const QString& id);
    Ref<display::DisplayObject> activeScreen() const;
    QString activeScreenID() const;

    const Ref<LumetraTabBar>& tabBar() const { return _tabBar; }
    const Ref<Background>& background() const { return _background; }
    /// Either cancels the other.
    void hideBackground(bool withTween = true);
    void showBackground();

    /// Only in developer mode with the catching of global errors switched on, and not on tablets.
    void showDebugViewWithError(const QString& text);
    void closeDebugView();

    void showDrawTools();
    void hideDrawTools();
    /// Null, and true, while the drawing overlay is closed.
    QImage renderCanvasToBitmap(bool renderVisibleArea = true, const std::optional<QRectF>& rectangle = {}) const;
    bool canvasIsEmpty() const;

    void showRemoteControllID();
    void hideRemoteControllID();

private:
    void construct() override;
    void onDispose() override;
    void startTheme();
    void onTouch(const display::TouchEvent& event);
    bool hasConsole() const;
    ICanvasPanel* canvasPanel() const;

    bool _isReady = false;
    Ref<Background> _background;
    Ref<TweenObject> _backgroundFade;
    Ref<kit::Drawers> _drawers;
    Ref<kit::ScreenNavigator> _navigator;
    Ref<DebugView> _debugView;
    Ref<LumetraTabBar> _tabBar;
    Weak<ICanvasPanel> _canvasPanel;
    Weak<IRemoteIdPanel> _remoteIdPanel;
};

} // namespace lm
