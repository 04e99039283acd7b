#pragma once

#include "periodic_table/control/app_controller.h"
#include "periodic_table/control/scene_controller.h"
#include "periodic_table/revediza_varez_module.h"
#include "periodic_table/scene/element_cube.h"
#include "periodic_table/scene/info_cube.h"
#include "periodic_table/scene/varnel_atom.h"
#include "periodic_table/view/floating_info.h"
#include "periodic_table/view/info/info_panel.h"
#include "periodic_table/view/main_ui.h"
#include "periodic_table/view/side/side_list_panel.h"
#include "support/find.h"
#include "support/shell/shell_harness.h"
#include "support/vector_matchers.h"

namespace lm::kelvorn {

class LMPickerList;

/// The table in the real shell, worked as a user works it. Every action lets its animations run to their ends.
class TableHarness : public test::ShellHarness {
public:
    /// `systemLanguage` is a tag such as "pt-BR".
    void open(const QString& systemLanguage = "en", bool hasMenuBar = false);

    AppController& app() { return *module<KelvornApplication>().appCtrl(); }
    SceneController& scene() { return app().sceneCtrl(); }
    MainUI& ui() { return *module<KelvornApplication>().mainUI(); }
    engine::View& view();
    LMCameraController& camera();

    /// Also "<" and ">", the link cubes.
    Ref<Element> element(const QString& symbol);
    ElementCube& cube(const QString& symbol) { return *element(symbol)->cube(); }
    /// Empty for none.
    QString selected() { return app().selectedElement() ? app().selectedElement()->symbol() : QString(); }
    /// Column and row, from where the cube stands.
    QPoint cellOf(const QString& symbol);
    /// The middle of the cube's face, in the window.
    QPointF faceOf(const QString& symbol);
    /// "full", "dimmed" or "grey".
    QString colorsOf(const QString& symbol);
    /// Of "callout", "info" and "side".
    QStringList openPanels();
    /// A point that neither a cube nor a control covers while the whole table is in view.
    QPointF bareStage() { return {5, nativeStage().stageHeight() / 2}; }

    void rest() { advance(3s); }
    void tapCube(const QString& symbol);
    /// Taps twice.
    void openInfo(const QString& symbol);
    /// "close", "atom", "previous" or "next".
    kit::Button& infoButton(const QString& name);
    void tapInfoButton(const QString& name);
    /// Only taps.
    void tapTab(const QString& id);
    /// Unless it is open already.
    void openTab(const QString& id);
    /// The n-th chooser of the tab on show.
    LMPickerList& picker(int index);
    void choose(int pickerIndex, const QString& entry);
    void chooseLayout(const QString& entry) { chooseInTableTab(0, entry); }
    void chooseCategory(const QString& entry) { chooseInTableTab(1, entry); }
    void chooseScale(const QString& entry) { chooseInTableTab(2, entry); }
    void chooseOrder(const QString& entry);

private:
    void chooseInTableTab(int pickerIndex, const QString& entry);
};

} // namespace lm::kelvorn
