#pragma once

#include "dialogs/modals/modal.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/navigation/lumetra_screen.h"
#include "shell/navigation/screen_manager.h"
#include "support/find.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"

namespace lm::test {

/// What the doubles of a test have been through.
inline Global<QStringList> journal;

/// Answers the journal and empties it.
inline QStringList heard() {
    return std::exchange(*journal, {});
}

/// An empty page that can be told to hold the user.
class BlankPage : public LumetraScreen {
public:
    bool canExit(const Ref<CmdGeneric>& command) override {
        keptCommand = command;
        return !vetoes;
    }

    bool vetoes = false;
    Ref<CmdGeneric> keptCommand;
};

/// The shell of the platform edition alone, on the apps page after a login. Pages are blank, the libraries above are
/// unplugged, and a save waits in `saves` for the test to end it.
class HostingHarness : public ShellHarness {
public:
    struct Save {
        Ref<ProjectFile> project;
        bool overwrite;
        SaveOutcome outcome;
    };

    void SetUp() override {
        launch();
        for (const auto& screen : ScreenData::standardScreens())
            if (screen != ScreenData::APPLICATION() && screen != ScreenData::UNIT_TEST())
                screen->screenClass = &make<BlankPage>;
        shellHooks() = {};
        shellHooks().saveProject = {
            Owner::none(), [this](const Ref<ProjectFile>& project, bool overwrite, const SaveOutcome& outcome) {
                saves.push_back({project, overwrite, outcome});
            }};
        beforeStartUp();
        finishStartUp();
        go(ScreenData::APPS());
    }

    /// Before the settings and the developer file are read.
    virtual void beforeStartUp() {}

    template <class T = SampleModule>
    T& open() {
        openModule(describe(moduleClass<T>()));
        return module<T>();
    }

    void go(const Ref<ScreenData>& screen) {
        screens().setScreen(screen);
        settle();
    }

    void goBack() {
        screens().goBack();
        settle();
    }

    /// Presses a button of the dialog on top.
    void answer(const QString& label) {
        ASSERT_TRUE(Modal::current()) << "Nothing asks";
        click(findButton(*Modal::current(), label));
        settle();
    }

    static QString dialogText() { return Modal::current() ? visibleTexts(*Modal::current()).join(' ') : QString(); }
    static ScreenManager& screens() { return ScreenManager::getInstance(); }
    static QString shown() { return ScreenManager::actualScreen()->id(); }
    static BlankPage& page() { return dynamic_cast<BlankPage&>(*screens().activeScreen()); }
    static UIMainMenubar& bar() { return LumetraTabBar::getInstance()->menubar(); }

    std::vector<Save> saves;
};

} // namespace lm::test
