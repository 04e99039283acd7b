#pragma once

#include "dialogs/modals/modal.h"
#include "model/records/project_file.h"
#include "platform/kit/popups/callout.h"
#include "screens/menu/option_list.h"
#include "shell/menubar/ui_main_menubar.h"
#include "support/find.h"
#include "support/shell/shell_harness.h"

namespace lm::test {

/// Has a side bar, lets a test edit its file menu, and notes the zoom steps that reach it.
class MenuModule final : public ApplicationModule {
public:
    static inline const QString VERSION = QStringLiteral("2.5");

    bool needsSidebar() const override { return true; }
    bool needsSaveBeforeExit() const override { return false; }
    void openFileMenu(std::vector<FileMenuItemData>& items) override { editMenu(items); }
    void restart() override { ++restarts; }
    void destroy() override {}

    Callback<std::vector<FileMenuItemData>&> editMenu;
    std::vector<double> zoomSteps;
    int restarts = 0;

private:
    void onCameraZoom(double factor, LMCameraController&) override { zoomSteps.push_back(factor); }
};

class MenuFixture : public ShellHarness {
public:
    /// A single-module build that keeps its menu bar. The module creates projects and animations.
    MenuModule& startModule() {
        const auto info = describe(moduleClass<MenuModule>());
        info->createsAnimations = true;
        start(info, true);
        settle();
        return module<MenuModule>();
    }

    UIMainMenubar& menuBar() { return *find<UIMainMenubar>(stage()); }
    void tapAndSettle(const display::DisplayObject& object) {
        click(object);
        settle();
    }
    void choose(const QString& label) {
        const auto row = findButton(stage(), label);
        ASSERT_TRUE(row) << label.toStdString();
        tapAndSettle(*row);
    }
    Ref<kit::Callout> callout() { return find<kit::Callout>(stage()); }
    /// The labels of the open menu; the selected one is marked with a star.
    QStringList options() {
        QStringList labels;
        for (const auto& row : findAll<CalloutListItemRenderer>(stage()))
            labels << row->label() + (row->isSelected() ? "*" : "");
        return labels;
    }
};

} // namespace lm::test
