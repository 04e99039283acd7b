/*
 * Holds the overlay's panels, places them on the stage and turns their events into controller
 * calls, while its public methods show, hide and fill them. The panels are built only when this
 * object first reaches the stage, so methods that use them must not be called earlier. The callout
 * and the information panel are each built for one stage size; every layout replaces one that no
 * longer fits, carrying over its open state, its depth among the children and the focus. The
 * selected element is not kept here but asked of the controller.
 */
#include "periodic_table/view/main_ui.h"

#include "foundation/globals/shell_state.h"
#include "foundation/util/system.h"
#include "periodic_table/control/app_controller.h"
#include "periodic_table/control/scene_controller.h"
#include "periodic_table/model/data_controller.h"
#include "periodic_table/view/floating_info.h"
#include "periodic_table/view/info/info_panel.h"
#include "periodic_table/view/logo_panel.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/side/side_list_panel.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/button.h"
#include "platform/runtime/desktop.h"

namespace lm::kelvorn {

MainUI::MainUI(const Ref<AppController>& app) : _app(app) {}

void MainUI::construct() {
    Sprite::construct();
    _app->attachMainUI(*this);
    // The panels are sized from the stage, which is not available before this event. Listening
    // once keeps a later return to the stage from building them a second time.
    once(ADDED_TO_STAGE, this, &MainUI::start);
}

void MainUI::start() {
    // The panels must exist before the controller is started, since loadData() and the other
    // methods offered to it work on them directly.
    createPanels();
    _app->sceneCtrl().on(SceneController::CAMERA_MOVE, this, &MainUI::repositionateFloatPanel);
    _app->loadData();
    _app->setTableLayout();
    stage()->on(display::Stage::RESIZE, this, &MainUI::layOut);
    nativeStage().on(display::KeyboardEvent::KEY_DOWN, this, &MainUI::onKeyDown);
    // The menu bar may still be sliding in when the module starts.
    on(ENTER_FRAME, this, [this] {
        // layOut() sets the side panel's y to the menu bar's bottom edge, so y serves as a record
        // of the last layout. If the edge moves from 0 to 20, the next frame lays everything out
        // once, and later frames do nothing until it moves again.
        if (_listPanel->y() != shellState().menuBarBottom)
            layOut();
    });
    layOut();
}

void MainUI::createPanels() {
    // As the first child it lies below the panels, so it keeps taps from the scene without
    // covering the panels themselves. Its alpha stays 0; only the visible flag switches it on and
    // off. layOut() stretches it from 1 by 1 to the stage.
    _touchBlocker = addChild(make<display::Quad>(1, 1));
    _touchBlocker->setAlpha(0);
    _touchBlocker->setVisible(false);

    fitFloatPanel();
    fitInfoPanel();

    _listPanel = addChild(make<SideListPanel>(System::isTablet()));
    _logoPanel = addChild(make<LogoPanel>());

    // The encyclopaedia tab reaches across the logo's corner.
    _listPanel->on(SideListPanel::PANEL_OPENED, this, [this](const QString& tab) {
        _isLogoCovered = tab == SideListPanel::TAB_ID_WIKIPEDIA;
        showLogo();
    });
    _listPanel->on(SideListPanel::PANEL_CLOSED, this, [this] {
        _isLogoCovered = false;
        showLogo();
    });
}

void MainUI::layOut() {
    const auto [width, height] = nativeStage().stageSize();
    const double top = shellState().menuBarBottom;
    const double logoMargin = px(40);
    _touchBlocker->setSize(width, height);
    // Replacing comes before placing, because a new panel has no position yet, and before
    // showLogo(), which tests the information panel's reach at its final place.
    fitFloatPanel();
    fitInfoPanel();
    _listPanel->setPosition(width, top);
    _listPanel->setHeight(height - top);
    // Centred in the area below the menu bar, moved left by the panel's offset and rounded to
    // whole pixels. With a stage of 1280 by 720, a top of 20 and an offset of 40, it stands at
    // 600, 370.
    _infoPanel->setPosition(roundHalfUp(width / 2 - _infoPanel->offsetX()), roundHalfUp((top + height) / 2));
    _logoPanel->setPosition(logoMargin, height - kit::measure(_logoPanel.get()).height() - logoMargin);
    showLogo();
    repositionateFloatPanel();
}

void MainUI::showLogo() {
    // In a small window the open information panel reaches into the logo's corner, and the logo gives way to it.
    const bool isUnderPanel =
        _infoPanel->isOpened() &&
        _infoPanel->reach().translated(_infoPanel->position()).intersects(_logoPanel->boundsIn(this));
    _logoPanel->setVisible(!_isLogoCovered && !isUnderPanel);
}

void MainUI::fitFloatPanel() {
    if (_floatingInfo && _floatingInfo->fits(stage()->stageWidth()))
        return;
    const auto callout = make<FloatingInfo>(stage()->stageWidth());
    callout->on(FloatingInfo::SHOW_INFO, this, [this] { _app->showSelectedElement(); });
    addChildAt(callout, _floatingInfo ? childIndex(_floatingInfo) : numChildren());
    // Read before the exchange, while the member still means the former callout. The exchange in
    // turn has to come before showFloatPanel(), which works on the member and so must find the new
    // callout there.
    const bool wasOpen = _floatingInfo && _floatingInfo->isOpened();
    const auto former = std::exchange(_floatingInfo, callout);
    if (const auto& element = _app->selectedElement(); element && wasOpen)
        showFloatPanel(*element, false);
    if (former) {
        // The focus is handed over while the former callout is still among the children; only then
        // is it removed.
        kit::FocusManager::carryFocus(*former, *callout);
        removeChild(former, true);
    }
}

void MainUI::fitInfoPanel() {
    const QSizeF stageSize = stage()->stageSize();
    // The margins run left, top, right, bottom: the menu bar's height is kept free above and the
    // side panel's tabs at the right. closedWidth() is static, so this works on the first call,
    // when the side panel does not exist yet.
    const QMarginsF reserved(0, shellState().menuBarBottom, SideListPanel::closedWidth(), 0);
    if (_infoPanel && _infoPanel->fits(stageSize, reserved))
        return;
    const auto panel = make<InfoPanel>(stageSize, reserved);
    panel->on(InfoPanel::PANEL_ACTION, this, &MainUI::onInfoPanelAction);
    // A new panel starts without properties, so they are attached before it can be shown. On the
    // first call the controller has not been told to load its data yet; loadData() attaches the
    // list again later.
    panel->attachPropertyList(_app->dataCtrl().propertyList);
    // Above the callout and below the side panel, as the one it replaces.
    addChildAt(panel, _infoPanel ? childIndex(_infoPanel) : numChildren());
    if (_infoPanel) {
        if (const auto& element = _app->selectedElement(); element && _infoPanel->isOpened())
            panel->show(*element, false);
        kit::FocusManager::carryFocus(*_infoPanel, *panel);
        removeChild(_infoPanel, true);
    }
    // Assigned last, because the steps above still need the member to mean the former panel, for
    // its depth, open state and focus.
    _infoPanel = panel;
}

void MainUI::loadData(const DataController& dataCtrl) {
    _listPanel->loadData(dataCtrl);
    _listPanel->loadAppInfo(_app->appInfo());
    _infoPanel->attachPropertyList(dataCtrl.propertyList);
    // Until an address arrives here the logo takes neither touches nor focus, and an empty one
    // leaves it so.
    _logoPanel->setTargetURL(_app->appInfo().linkUrl);
}

bool MainUI::isListPanelOpened() const {
    return _listPanel->isOpened();
}

void MainUI::hideListPanel() {
    _listPanel->hide();
}

void MainUI::loadElements(const ElementList& elementList) {
    _listPanel->loadElements(elementList);
}

void MainUI::setElement(const Ref<Element>& element) {
    _listPanel->setElement(element);
}

void MainUI::setTableLayout(const TableLayout& layout) {
    _listPanel->setTableLayout(layout);
}

void MainUI::refreshElementScales() {
    _listPanel->refreshElementScales();
}

bool MainUI::isFloatPanelOpened() const {
    return _floatingInfo->isOpened();
}

void MainUI::showFloatPanel(const Element& element, bool swings) {
    // An element without a category leaves the first line empty, and its mass stays on the second.
    const QString category = element.category() ? element.category()->name : QString();
    _floatingInfo->show(element.name(), category + '\n' + element.mass(), swings);
    // Must follow show(), as a callout that is not open is left where it is.
    repositionateFloatPanel();
}

void MainUI::hideFloatPanel() {
    _floatingInfo->hide();
}

double MainUI::floatPanelScale() const {
    return _floatingInfo->localScale();
}

void MainUI::repositionateFloatPanel() {
    if (isFloatPanelOpened())
        _floatingInfo->setPosition(_app->getSelectedElementViewPosition().toPoint());
}

bool MainUI::isInfoPanelOpened() const {
    return _infoPanel->isOpened();
}

void MainUI::showInfoPanel(const Element& element) {
    _touchBlocker->setVisible(true);
    _infoPanel->show(element);
    // Comes after show(), since the logo's visibility depends on whether the panel is open.
    showLogo();
    // The callout's button that opened it has gone.
    kit::FocusManager::enterFocus(*_infoPanel);
}

void MainUI::hideInfoPanel() {
    _touchBlocker->setVisible(false);
    _infoPanel->hide();
    showLogo();
    // Opened from the table, or from a control that has gone with the side panel: the element's place in the order is
    // the tab of the element list.
    if (kit::FocusManager::returnFocus(*_infoPanel))
        if (auto* manager = kit::FocusManager::of(*_infoPanel))
            manager->setFocus(&_listPanel->tabButton(SideListPanel::TAB_ID_ELEMENTS), kit::FocusCause::Keyboard);
}

void MainUI::openWebView(const QString& link) {
    // `link` is used only for the browser; the side panel's viewer is opened without it.
    if (_listPanel->isWebViewerEnabled())
        _listPanel->openWebView();
    else
        runtime::desktop().openUrl(link, {});
}

void MainUI::onInfoPanelAction(InfoPanelAction action) {
    using enum InfoPanelAction;
    switch (action) {
    case PANEL_TAPPED: return _app->hideListPanel();
    case TRIGGERED_PREV: return _app->showPrevElement();
    case TRIGGERED_NEXT: return _app->showNextElement();
    case TRIGGERED_LINK: return _app->openElementURL();
    // During a drag the angle is read back from the panel, as the action carries none. The end of
    // the drag calls the same method without an angle.
    case PAN_ROTATION: return _app->panRotateInfoCube(_infoPanel->panRotationY());
    case PAN_ROTATION_END: return _app->panRotateInfoCube();
    case PANEL_CLOSED: return _app->hideElementInfo();
    case TOGGLE_SHELLBEND: return _app->toggleAtomShellBend();
    }
}

void MainUI::onKeyDown(display::KeyboardEvent& event) {
    const bool isBack = event.key == Key::Back || event.key == Key::Escape;
    if (!isBack && event.key != Key::Menu && event.key != Key::Search)
        return;
    // Back, Escape, Menu and Search all lose their default action, even when nothing else follows:
    // Search does nothing more, and Back or Escape is passed on only while a panel is open.
    event.preventDefault();
    if (event.key == Key::Menu)
        _listPanel->toggle();
    else if (isBack && (isListPanelOpened() || isInfoPanelOpened() || isFloatPanelOpened()))
        dispatch(KEYBOARD_BACK);
}

} // namespace lm::kelvorn
