/*
 * Runs the 2D layer from the first theme to the last panel. Once it is on a stage the root starts
 * the theme, whose callback marks it ready and announces that; `init`, called from outside, then
 * builds the background, the drawers with the screen navigator inside, and the tab bar. Other code
 * finds the root and the id of the active screen through `shellState()`. The two overlay panels
 * are held only weakly here, and the display tree keeps them while they are shown.
 */
#include "shell/stage/lumetra_root.h"

#include "dialogs/feedback/tool_tip.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/system.h"
#include "model/config/config.h"
#include "model/records/screen_data.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/input/touch_event.h"
#include "platform/kit/navigation/drawers.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/modules/application_module.h"
#include "shell/panels.h"
#include "shell/stage/background.h"
#include "shell/stage/debug_view.h"
#include "theme/lumetra_theme.h"
#include "theme/textures.h"

namespace lm {
namespace {

constexpr double FadeSeconds = 0.4;

} // namespace

LumetraRoot* LumetraRoot::instance() {
    return dynamic_cast<LumetraRoot*>(shellState().root.get());
}

void LumetraRoot::construct() {
    Sprite::construct();
    shellState().root = this;
    once(ADDED_TO_STAGE, this, &LumetraRoot::startTheme);
}

void LumetraRoot::onDispose() {
    // First, so that a running module takes its leave while the rest is still there.
    if (_navigator)
        _navigator->dispose();
    // The root stays registered while the navigator and the tab bar go, so `instance()` still
    // finds it during their clean-up. The id is cleared after the navigator has gone, because the
    // navigator's CHANGE listener writes it.
    disposeAndClear(_tabBar);
    shellState().root = nullptr;
    shellState().activeScreenID.clear();
    Sprite::onDispose();
}

void LumetraRoot::startTheme() {
    Textures::init();
    const auto theme = make<LumetraTheme>(*stage(), true, Callback<>(this, [this] {
        // Set before the two events, so that a listener asking `isReady` gets true.
        _isReady = true;
        dispatch(LumetrasEvent::ON_LUMETRAS_ROOT_READY);
        nativeStage().dispatch(LumetrasEvent::ON_LUMETRAS_ROOT_READY);
    }));
    theme->on(LumetraTheme::COMPLETE, &Lumetra::getInstance(), &Lumetra::onThemeInitComplete);
    setAlpha(0.999);
    stage()->on(display::TouchEvent::TOUCH, this, &LumetraRoot::onTouch);
}

void LumetraRoot::onTouch(const display::TouchEvent& event) {
    // Only the start of a touch decides; moves and ends leave the flag alone. A touch that starts
    // on a button blocks, one on the bare stage or on the drawers themselves lifts the block.
    if (event.touchOn(stage(), display::TouchPhase::Began))
        Lumetra::setBlockUserInteraction(event.targetObject() != stage() && event.targetObject() != _drawers.get());
}

void LumetraRoot::init() {
    // The navigator doubles as the mark that the frame is built, so a second call changes nothing.
    if (_navigator)
        return;
    stage()->setColor(nativeStage().color());
    _background = addChild(make<Background>(textures().primaryScaleBackgroundTexture));
    _drawers = addChild(make<kit::Drawers>());
    _navigator = make<kit::ScreenNavigator>();
    _navigator->setTransition(System::isDesktop() ? kit::ScreenTransition::Fade : kit::ScreenTransition::SlidingStack);
    _navigator->on(kit::Control::CHANGE, this, [this] { shellState().activeScreenID = activeScreenID(); });
    _drawers->setContent(_navigator);

    // On a tablet, or outside developer mode, the view stays null, and `hasConsole` and
    // `closeDebugView` rely on that.
    if (Config::IS_DEVELOPER_MODUS() && !MobileUtil::isTablet()) {
        _debugView = make<DebugView>();
        _debugView->on(DebugView::CLOSE, this, &LumetraRoot::closeDebugView);
        // A drawer dismissed without the view's own CLOSE still gets the view reset.
        _drawers->on(kit::Drawers::DISMISSED, this, &LumetraRoot::closeDebugView);
        _drawers->setBottomDrawer(_debugView);
    }

    _tabBar = make<LumetraTabBar>(*this);
    ToolTip::enableOn(stelkStage());
}

// Like `showScreen`, this needs `init` first; the two getters below answer with null and an empty
// id without it.
void LumetraRoot::addScreen(const QString& id, const Ref<ScreenData>& descriptor) {
    _navigator->addScreen(id, descriptor);
}

Ref<display::DisplayObject> LumetraRoot::showScreen(const QString& id) {
    return _navigator->showScreen(id);
}

Ref<display::DisplayObject> LumetraRoot::activeScreen() const {
    return _navigator ? _navigator->activeScreen() : nullptr;
}

QString LumetraRoot::activeScreenID() const {
    return _navigator ? _navigator->activeScreenID() : QString();
}

void LumetraRoot::hideBackground(bool withTween) {
    disposeAndClear(_backgroundFade);
    const Callback<> vanish(this, [this] {
        // Without a tween nothing else lowers the alpha, and `showBackground` would then have
        // nothing to fade up from.
        _background->setAlpha(0);
        _background->setVisible(false);
        // A module covers it for as long as it runs: a picture of the whole screen, and its copy on the GPU.
        _background->texture()->releaseRenditions();
    });
    if (withTween)
        _backgroundFade = TweenUtil::fade(_background, 0, FadeSeconds, vanish, 200ms);
    else
        vanish();
}

void LumetraRoot::showBackground() {
    disposeAndClear(_backgroundFade);
    // The fade starts from whatever alpha a cancelled one left: stopped at 0.5, the picture goes
    // from 0.5 to 1.
    _background->setVisible(true);
    _backgroundFade = TweenUtil::fade(_background, 1, FadeSeconds);
}

bool LumetraRoot::hasConsole() const {
    return _debugView && Config::IS_DEVELOPER_MODUS() && Config::CATCH_GLOBAL_ERRORS();
}

void LumetraRoot::showDebugViewWithError(const QString& text) {
    if (!hasConsole())
        return;
    _drawers->setIsBottomDrawerOpen(true);
    _debugView->debug(text);
}

void LumetraRoot::closeDebugView() {
    if (!_debugView)
        return;
    _drawers->setIsBottomDrawerOpen(false);
    _debugView->reset();
}

ICanvasPanel* LumetraRoot::canvasPanel() const {
    // A panel that is disposed but still referenced elsewhere counts as closed, so a new one can
    // be made.
    return _canvasPanel && !_canvasPanel->isDisposed() ? _canvasPanel.get() : nullptr;
}

void LumetraRoot::showDrawTools() {
    if (canvasPanel() || !shellHooks().createCanvasPanel)
        return;
    // Raised before the panel exists, so listeners still find the canvas closed.
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_OPENING_DRAWING_TOOLS);
    const ApplicationModule* module = ApplicationModule::instance();
    const bool isOnTop = !module || module->canvasPanelDepth() > 0;
    const auto panel = shellHooks().createCanvasPanel(0);
    _canvasPanel = panel;
    // With three children the panel goes to index 3, above them all, or to index 0, beneath them
    // all. The local reference keeps it alive until it is added, as the field is weak.
    _drawers->addChildAt(panel, isOnTop ? _drawers->numChildren() : 0);
}

void LumetraRoot::hideDrawTools() {
    if (const auto panel = ref(canvasPanel())) {
        NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CLOSING_DRAWING_TOOLS);
        panel->closeAnimated();
    }
    // The overlay counts as closed at once, even while the old panel is still animating out, and
    // can be opened again.
    _canvasPanel = nullptr;
}

QImage LumetraRoot::renderCanvasToBitmap(bool renderVisibleArea, const std::optional<QRectF>& rectangle) const {
    return canvasPanel() ? canvasPanel()->getBitmapData(renderVisibleArea, rectangle) : QImage();
}

bool LumetraRoot::canvasIsEmpty() const {
    return !canvasPanel() || canvasPanel()->canvasIsEmpty();
}

void LumetraRoot::showRemoteControllID() {
    if (!shellHooks().createRemoteIdPanel)
        return;
    hideRemoteControllID();
    const auto panel = shellHooks().createRemoteIdPanel();
    _remoteIdPanel = panel;
    // Taking the menu bar's own index puts the panel directly beneath it: a menu bar at 2 moves to
    // 3. This needs the tab bar, and so `init`.
    addChildAt(panel, childIndex(&_tabBar->menubar()));
}

void LumetraRoot::hideRemoteControllID() {
    // The field is emptied first, so a second call finds nothing to close.
    if (const auto panel = std::exchange(_remoteIdPanel, nullptr).lock(); panel && !panel->isDisposed())
        panel->closeAnimated();
}

} // namespace lm
