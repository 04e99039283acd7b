/*
 * Turns picks, taps, the back key and table commands into matching changes of the element lists,
 * the 3D scene and the overlay. Picks meet in selectElement, which branches to changeSelection,
 * showElementInfo or deselect; table commands pass through hideElementInfo first. The selected
 * element and the current layout are the state these paths share. Scene and overlay must be
 * attached before loadData, and a layout must be set before setOrder, which reads it.
 */
#include "periodic_table/control/app_controller.h"

#include "input/accessibility/focus_manager_helper.h"
#include "input/speech/text_to_speech.h"

#include "periodic_table/assets/app_assets.h"
#include "periodic_table/control/scene_controller.h"
#include "periodic_table/lang/locale.h"
#include "periodic_table/scene/element_cube.h"
#include "periodic_table/scene/info_cube.h"
#include "periodic_table/view/info/info_panel.h"
#include "periodic_table/view/main_ui.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/kit/base/focus_manager.h"

namespace lm::kelvorn {

namespace {

Global<Weak<AppController>> running;

} // namespace

AppController& AppController::instance() {
    // The reference is weak, so it does not keep the controller alive; one that is disposed but
    // still held elsewhere also counts as not running.
    if (!running || running->isDisposed())
        throw Error("AppController: the periodic table is not running.");
    return **running;
}

AppController::AppController() {
    // The controller made last is the one that instance() answers.
    running = this;
}

void AppController::attachSceneController(const Ref<SceneController>& sceneCtrl) {
    _sceneCtrl = sceneCtrl;
    // The scene knows just the atomic number, so the element is looked up here. Should the lookup
    // give null, selectElement deselects.
    sceneCtrl->on(SceneController::ELEMENT_SELECTED, this,
                  [this](int atomic) { selectElement(_dataCtrl->elementList.getByAtomic(atomic)); });
    sceneCtrl->on(SceneController::FUNCTION_SELECTED, this, &AppController::execFunction);
    sceneCtrl->on(SceneController::STAGE_TAP, this, &AppController::onStageTap);
    // This moves the camera alone. The first tap of the pair has already arrived as a STAGE_TAP
    // and may have closed a panel.
    sceneCtrl->on(SceneController::STAGE_DOUBLETAP, this, [this] { _sceneCtrl->focusToLayout(); });
}

void AppController::attachMainUI(MainUI& mainUI) {
    _mainUI = &mainUI;
    mainUI.on(MainUI::KEYBOARD_BACK, this, &AppController::onBack);
}

void AppController::loadData() {
    _appInfo = AppAssets::getInfoData(Locale::lang());
    const codec::XmlElement document = AppAssets::getElementsData(Locale::lang());
    const auto configs = document.children("config");
    // The code must match exactly, even where getElementsData fell back to another file. With
    // "ptbr" the "pt" file is read, and it needs a config whose lang is "ptbr"; otherwise loading
    // stops here, before the element lists are touched.
    const auto config =
        std::ranges::find(configs, Locale::lang(), [](const auto& node) { return node.attribute("lang"); });
    if (config == configs.end())
        throw Error("AppController: the element data have no configuration for " + Locale::lang());

    // The lists are filled and sorted before the scene and the overlay receive them.
    _dataCtrl->loadConfigXML(*config);
    _dataCtrl->loadElementsXML(document.child("elements"));
    _dataCtrl->sortLists();
    _sceneCtrl->setupTable(*_dataCtrl);
    _dataCtrl->layoutList.buildLayouts(*_dataCtrl);
    _mainUI->loadData(*_dataCtrl);
}

// Picking A, then A again, then B runs changeSelection, showElementInfo and changeSelection once
// more; the last finds the information panel open and stays in it. The argument is a copy, so it
// holds the element even when _selectedElement changes meanwhile.
void AppController::selectElement(Ref<Element> element) {
    if (!element)
        return deselect();
    if (element == _selectedElement) {
        hideListPanel();
        showElementInfo(element);
    } else {
        changeSelection(element);
    }
    _mainUI->setElement(element);
    // Picked by mouse, touch or keyboard alike; the screen reader says which, and then, in the information panel,
    // where the keyboard's focus is.
    speak(element->name());
    if (auto* focus = kit::FocusManager::focusedControl();
        focus && focus->showsFocus() && _mainUI->isInfoPanelOpened() && focus->isWithin(&_mainUI->infoPanel()))
        FocusManagerHelper::announceFocus(*focus, false);
}

void AppController::changeSelection(const Ref<Element>& element) {
    // The new selection is in place before the cubes are told. The old one is kept for its cube
    // and for the comparison below; it is null on a pick from idle.
    const auto previous = std::exchange(_selectedElement, element);
    if (previous)
        previous->cube()->unselect();
    element->cube()->select();

    if (_mainUI->isInfoPanelOpened()) {
        showElementInfo(element);
        _sceneCtrl->infoCube().cubeRotationSkip(_dataCtrl->elementList.compareOrder(element, previous));
    } else {
        // Stays in force until deselect resets the colours.
        ElementCube::dimColors();
        _sceneCtrl->focusToElement(*element, _mainUI->floatPanelScale());
        _sceneCtrl->enableSceneEvents();
        _mainUI->showFloatPanel(*element);
    }
}

void AppController::deselect() {
    // The table commands come through here even when idle; without this return each of them would
    // also move the camera through focusOut.
    if (!_selectedElement)
        return;
    _sceneCtrl->disableSceneEvents();
    ElementCube::resetColors();
    // The selection is already null when the cube's unselect runs.
    std::exchange(_selectedElement, nullptr)->cube()->unselect();
    _mainUI->hideFloatPanel();
    _mainUI->setElement(nullptr);
    _sceneCtrl->focusOut();
}

void AppController::showNextElement() {
    // Null must not reach selectElement, which would take it as a wish to deselect.
    if (const auto next = _dataCtrl->elementList.getNextElement(_selectedElement))
        selectElement(next);
}

void AppController::showPrevElement() {
    if (const auto previous = _dataCtrl->elementList.getPreviousElement(_selectedElement))
        selectElement(previous);
}

// Serves both opening and stepping to another element; showInfoCube tells the two apart. The scene
// events stop because the callout they accompany is hidden.
void AppController::showElementInfo(const Ref<Element>& element) {
    _sceneCtrl->disableSceneEvents();
    _mainUI->hideFloatPanel();
    _sceneCtrl->showInfoCube(element);
    _mainUI->showInfoPanel(*element);
}

void AppController::hideElementInfo() {
    // Backs the camera away if something was selected. If just the callout was open, that is all;
    // with the information panel open, focusToLayout below gives the camera its final place.
    deselect();
    if (!_mainUI->isInfoPanelOpened())
        return;
    _mainUI->hideInfoPanel();
    _sceneCtrl->hideInfo();
    _sceneCtrl->focusToLayout();
}

// Call only while an element is selected.
QPointF AppController::getSelectedElementViewPosition() const {
    return _sceneCtrl->getElementViewPosition(*_selectedElement);
}

void AppController::openElementURL() {
    if (_selectedElement)
        _mainUI->openWebView(_selectedElement->link());
}

void AppController::setTableLayout(const QString& layoutKey) {
    hideElementInfo();
    // An unknown key is treated like a missing one: the present layout is kept and applied again,
    // or the compact one is taken if none was set yet.
    if (const auto asked = _dataCtrl->layoutList.getLayout(layoutKey))
        _currentLayout = asked;
    else if (!_currentLayout)
        _currentLayout = _dataCtrl->layoutList.getLayout(TableLayoutList::LAYOUTTYPE_COMPACT);
    _sceneCtrl->setTableLayout(_currentLayout);
    _mainUI->setTableLayout(*_currentLayout);
}

void AppController::setOrder(Ref<SortOrder> order) {
    hideElementInfo();
    _dataCtrl->elementList.sort(std::move(order));
    _mainUI->loadElements(_dataCtrl->elementList);
    // A layout with a position function is applied again after the sort; others keep their places.
    if (_currentLayout->positionFunction)
        setTableLayout();
}

void AppController::setCategory(const Ref<Category>& category) {
    hideElementInfo();
    // Filter first, so that the overlay is loaded with the reduced list.
    _dataCtrl->elementList.filter_byCategory(category);
    _mainUI->loadElements(_dataCtrl->elementList);
    _sceneCtrl->setCategory(category);
}

void AppController::setScaler(Ref<Property> scale) {
    hideElementInfo();
    _sceneCtrl->setScaler(std::move(scale));
    _mainUI->refreshElementScales();
}

// Receives the name of a tapped link cube with its prefix cut off. Other names do nothing.
void AppController::execFunction(const QString& funcName) {
    if (funcName == FUNC_LAYOUT_EXTENDED)
        setTableLayout(TableLayoutList::LAYOUTTYPE_EXTENDED);
    else if (funcName == FUNC_LAYOUT_COMPACT)
        setTableLayout(TableLayoutList::LAYOUTTYPE_COMPACT);
}

void AppController::panRotateInfoCube(double yRotation) {
    _sceneCtrl->infoCube().cubeRotationTo(yRotation);
}

void AppController::toggleAtomShellBend() {
    _sceneCtrl->toggleAtomShellBend();
}

void AppController::hideListPanel() {
    _mainUI->hideListPanel();
}

// One tap closes one thing: with both open, the list panel goes first and the callout needs
// another tap.
void AppController::onStageTap() {
    if (_mainUI->isListPanelOpened())
        hideListPanel();
    else if (_mainUI->isFloatPanelOpened())
        deselect();
}

// Also one step at a time, but unlike a tap it closes the information panel too.
void AppController::onBack() {
    if (_mainUI->isListPanelOpened())
        hideListPanel();
    else
        hideElementInfo();
}

void AppController::onDispose() {
    // The references into the data are dropped before the data controller is disposed.
    _selectedElement = nullptr;
    _currentLayout = nullptr;
    disposeAndClear(_dataCtrl);
    Object::onDispose();
}

} // namespace lm::kelvorn
