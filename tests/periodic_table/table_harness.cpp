/*
 * Finds elements, buttons and choosers by symbol, name or index, clicks them where they stand in
 * the window, and advances the clock so that animations can finish. open() has to run first, since
 * the lookups reach into the started module and the root layer. The element and button lookups
 * throw on an unknown name, while choose() reports a missing row as a test failure.
 */
#include "table_harness.h"

#include "periodic_table/scene/table_container.h"
#include "periodic_table/view/side/lm_picker_list.h"
#include "periodic_table/view/side/panel_controls.h"
#include "platform/core/errors.h"
#include "platform/engine/view.h"
#include "platform/runtime/device.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::kelvorn {

// The language is set before the module starts, so that it is already in place while the module
// builds itself.
void TableHarness::open(const QString& systemLanguage, bool hasMenuBar) {
    runtime::device().language = systemLanguage;
    startWith<RevedizaVarezModule>(hasMenuBar);
    rest();
}

engine::View& TableHarness::view() {
    return *View3DManager::rootLayer()->view();
}

LMCameraController& TableHarness::camera() {
    return *View3DManager::rootLayer()->controller();
}

Ref<Element> TableHarness::element(const QString& symbol) {
    const Elements& all = app().dataCtrl().elements();
    const auto found = std::ranges::find(all, symbol, &Element::symbol);
    if (found == all.end())
        throw Error("There is no element " + symbol);
    return *found;
}

QPoint TableHarness::cellOf(const QString& symbol) {
    // Rows count downwards while y grows upwards, hence the minus: a cube two steps right and
    // three steps down gives (2, 3). toPoint() rounds, so a small offset does not change the cell.
    return (QPointF(cube(symbol).x(), -cube(symbol).y()) / TableContainer::GRID_STEP).toPoint();
}

QPointF TableHarness::faceOf(const QString& symbol) {
    // The point is in the mesh's own coordinates, so the result follows the cube through any
    // layout or camera move.
    const engine::Vector3 middle(2, -2, -cube(symbol).depth());
    const auto point = view().project(engine::transformPoint(cube(symbol).mesh()->sceneTransform(), middle));
    return view().localToGlobal({point.x, point.y});
}

QString TableHarness::colorsOf(const QString& symbol) {
    const auto transform = cube(symbol).mesh()->material()->colorTransform();
    const double kept = transform ? transform->redMultiplier : 1;
    // Only the red multiplier is compared, and exactly; any value besides 1 and 0.4 counts as
    // "grey".
    return kept == 1 ? "full" : kept == 0.4 ? "dimmed" : "grey";
}

QStringList TableHarness::openPanels() {
    QStringList panels;
    if (ui().isFloatPanelOpened())
        panels << "callout";
    if (ui().isInfoPanelOpened())
        panels << "info";
    if (ui().isListPanelOpened())
        panels << "side";
    return panels;
}

void TableHarness::tapCube(const QString& symbol) {
    click(faceOf(symbol));
    rest();
}

void TableHarness::openInfo(const QString& symbol) {
    tapCube(symbol);
    // The second tap works out the cube's place anew, so it still hits if the first one moved the
    // view.
    tapCube(symbol);
    rest();
}

kit::Button& TableHarness::infoButton(const QString& name) {
    const auto buttons = test::findAll<kit::Button>(ui().infoPanel());
    const auto found = std::ranges::find(buttons, name, &kit::Button::name);
    if (found == buttons.end())
        throw Error("No button " + name + " in the information panel.");
    return **found;
}

void TableHarness::tapInfoButton(const QString& name) {
    click(infoButton(name));
    rest();
}

void TableHarness::tapTab(const QString& id) {
    // Pairs the id with a tab by position, so the bar and the panel must keep the same order.
    click(test::find<LMTabBar>(ui())->tabs().at(ui().listPanel().tabs().indexOf(id)));
}

void TableHarness::openTab(const QString& id) {
    if (!ui().isListPanelOpened() || ui().listPanel().currentTab() != id)
        tapTab(id);
    advance(1s);
}

LMPickerList& TableHarness::picker(int index) {
    return *test::findAll<LMPickerList>(ui()).at(index);
}

void TableHarness::choose(int pickerIndex, const QString& entry) {
    LMPickerList& chooser = picker(pickerIndex);
    click(chooser);
    // The row can be looked up only once the list has opened, which these frames allow for.
    advanceFrames(2);
    const auto row = test::findButton(chooser.list(), entry);
    // A failure leaves only this function; the calling test goes on.
    ASSERT_TRUE(row) << entry.toStdString();
    click(row);
    advance(5s);
}

void TableHarness::chooseInTableTab(int pickerIndex, const QString& entry) {
    openTab(SideListPanel::TAB_ID_TABLE);
    choose(pickerIndex, entry);
}

void TableHarness::chooseOrder(const QString& entry) {
    openTab(SideListPanel::TAB_ID_ELEMENTS);
    choose(0, entry);
}

} // namespace lm::kelvorn
