/*
 * Builds the help panel and moves it about together with its web view, which lies over the page
 * area as a view of its own and not as a child. At rest the view is docked at the panel's
 * position. A press on the title bar swaps it for a picture, each frame then moves the panel with
 * the pointer, and the release removes the picture and docks the view again. `_pageSnapshot` is
 * set just while a drag lasts.
 */
#include "shell/help/help_panel.h"

#include "foundation/globals/globals.h"
#include "platform/display/image.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/pixels.h"
#include "platform/display/shape.h"
#include "platform/display/text/text_field.h"
#include "services/kiln_zephyr_wrappers/web_view.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {
namespace {

using display::MouseEvent;

// In design pixels.
constexpr QSizeF PanelSize(1000, 1000);
constexpr double TitleBarHeight = 84;
constexpr double TitleLeft = 14;
constexpr double Radius = 16;
// Left, top, right, bottom: the page area is 980 by 880 at (10, 100), which clears the title bar
// of 84.
constexpr QMarginsF PageMargins(10, 100, 10, 20);

} // namespace

LMHelpClip2::LMHelpClip2() : _webView(make<WebView>()) {
    const double u = uiScale();
    const QRectF panel({}, PanelSize * u);
    _pageArea = panel - PageMargins * u;

    const auto body = addChild(make<display::Shape>());
    body->fillRoundedRect(panel, Radius * u, palette::Line);
    body->fillRect(_pageArea, palette::White);
    const auto bar = addChild(make<display::Shape>());
    bar->fillRoundedRect({0, 0, panel.width(), TitleBarHeight * u}, {Radius * u, Radius * u, 0, 0}, palette::Blue);
    _hitAreaClip = bar;

    _btnClose = addChild(make<display::Image>(Textures::named("help-close")));
    _btnClose->setX(panel.width() - _btnClose->width());
    _btnClose->setUseHandCursor(true);

    // Starting at `TitleLeft` with this width, the title ends exactly where the close button
    // begins.
    _title = addChild(make<display::TextField>(_btnClose->x() - TitleLeft * u, TitleBarHeight * u, QString(),
                                               fonts().bigLightTextFormat));
    _title->setX(TitleLeft * u);
    _title->setWordWrap(false);
    _title->setClipsText(true);
    // A press on the title then reaches the bar beneath, which starts the drag.
    _title->setTouchable(false);

    once(ADDED_TO_STAGE, this, &LMHelpClip2::onAddedToStage);
    on(MouseEvent::MOUSE_DOWN, this, [](MouseEvent& event) {
        Lumetra::setBlockUserInteraction(true);
        // Neither the 2D layer nor the camera beneath the panel may take this press.
        event.stopPropagation();
    });
    // During a drag the block stays on, even if the pointer slips off the panel; `endDrag` lifts
    // it.
    for (const auto& release : {MouseEvent::MOUSE_UP, MouseEvent::ROLL_OUT})
        on(release, this, [this] { Lumetra::setBlockUserInteraction(_pageSnapshot != nullptr); });
    _hitAreaClip->on(MouseEvent::MOUSE_DOWN, this, &LMHelpClip2::beginDrag);
}

void LMHelpClip2::onDispose() {
    // The web view was not added with `addChild`, so the panel disposes of it itself.
    _webView->dispose();
    Sprite::onDispose();
}

void LMHelpClip2::onAddedToStage() {
    // Must precede docking, which works out the view port from the panel's position.
    setY(LumetraTabBar::HEIGHT());
    dockWebView();
}

void LMHelpClip2::setTitle(const QString& title) {
    _title->setText(title);
}

void LMHelpClip2::dockWebView() {
    _webView->setViewPort(_pageArea.translated(position()));
    _webView->setStage(&nativeStage());
}

void LMHelpClip2::beginDrag(MouseEvent& event) {
    // A second press during a drag would add another picture and another set of listeners.
    if (_pageSnapshot)
        return;
    // Where on the panel it was grabbed. With the panel at (200, 100) and a press at (250, 120)
    // this is (50, 20), so a pointer at (300, 150) puts the panel at (250, 130).
    _grabOffset = event.stagePosition - position();
    QImage page = display::blankImage(_pageArea.size());
    // The picture has to be taken before the web view leaves the stage in the next step.
    _webView->drawViewPortToBitmapData(page);
    _webView->setStage(nullptr);
    _pageSnapshot = addChild(make<display::Image>(display::Texture::fromImage(page)));
    _pageSnapshot->setPosition(_pageArea.topLeft());
    setAlpha(0.5);
    on(ENTER_FRAME, this, &LMHelpClip2::followPointer);
    // Listens on the stage, since the release may come outside the panel.
    nativeStage().once(MouseEvent::MOUSE_UP, this, &LMHelpClip2::endDrag);
}

void LMHelpClip2::followPointer() {
    const QPointF place = nativeStage().mousePosition() - _grabOffset;
    // Keeps the title bar from going up under the tab bar; sideways there is no limit.
    setPosition(place.x(), std::max(place.y(), LumetraTabBar::HEIGHT()));
}

void LMHelpClip2::endDrag() {
    // Takes in the last movement since the previous frame, before the view is docked at the final
    // place.
    followPointer();
    off(ENTER_FRAME, this);
    Lumetra::setBlockUserInteraction(false);
    disposeAndClear(_pageSnapshot);
    setAlpha(1);
    dockWebView();
}

} // namespace lm
