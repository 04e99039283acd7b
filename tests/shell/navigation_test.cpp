/*
 * Takes a running shell from page to page and checks which page shows, what the history keeps and
 * what becomes of an open module. The tests steer through the harness with go(), open() and
 * goBack(), then read shown(), history() and the recorded saves. Leaving unsaved work takes two
 * stages: answering the dialog requests a save, and the test then reports that save's outcome
 * itself, which decides whether the page is left. Commands that were held back are run explicitly,
 * so that a change that should have been dropped would show up.
 */
#include "input/virtual_mouse/virtual_mouse_controller.h"
#include "model/records/project_file.h"
#include "shell/hosting_harness.h"
#include "shell/modules/module_commands.h"
#include "shell/navigation/application_screen.h"
#include "shell/stage/background.h"
#include "shell/stage/lumetra_root.h"

namespace lm::test {
namespace {

using namespace testing;

class Navigation : public HostingHarness {
public:
    // Joins the ids with spaces, oldest first, so one comparison checks both content and order.
    // The page being shown is not among them.
    static QString history() {
        QStringList ids;
        for (const auto& screen : screens().history())
            ids << screen->id();
        return ids.join(' ');
    }

    /// Makes the running project one of another author.
    static Ref<ProjectFile> borrowProject(bool isEditable) {
        // Changes the running module's project in place, so a module must be open. The returned
        // reference lets a test compare this project with the one that is saved.
        const auto project = module().projectFile();
        project->author()->id = 99;
        project->isEditable = isEditable;
        return project;
    }
};

// Writes one journal line per hook, such as "tou init". A star marks a hook that runs while
// IS_IN_TRANSITION() is true.
class TellingPage final : public LumetraScreen {
    void tell(const QString& hook) const { *journal << screenID() + ' ' + hook + (IS_IN_TRANSITION() ? "*" : ""); }
    void init() override { tell("init"); }
    void onEnterBegin() override { tell("enterBegin"); }
    void onEnterEnd() override { tell("enterEnd"); }
    void onExitBegin() override { tell("exitBegin"); }
    void onExitEnd() override { tell("exitEnd"); }
    void onStageResize() override { tell("resize"); }
    void destroy() override { tell("destroy"); }
};

TEST_F(Navigation, PagesHearOfTheirTransitionsInOrder) {
    ScreenData::FILES()->screenClass = ScreenData::TOU()->screenClass = &make<TellingPage>;
    go(ScreenData::FILES());
    // Reading the journal empties it, so the list below starts with the second page and holds
    // nothing from the first one's arrival.
    heard();
    go(ScreenData::TOU());
    resize(1000, 700);
    // The old page begins to leave before the new one begins to enter, and both ends come after
    // the transition flag is cleared. The old page is destroyed before the resize, so the new page
    // alone hears of that.
    EXPECT_THAT(heard(), ElementsAre("tou init", "files exitBegin*", "tou enterBegin*", "files exitEnd", "tou enterEnd",
                                     "files destroy", "tou resize"));
}

TEST_F(Navigation, TheHistorySkipsTemplatesAndIsCutAtAScreenVisitedBefore) {
    go(ScreenData::TEMPLATES());
    open();
    // The templates page was passed on the way to the module but leaves no entry.
    EXPECT_EQ(history(), "login apps");
    goBack();
    EXPECT_EQ(shown(), "apps");
    // Going back takes the page it reaches out of the history, because that page is now the
    // current one.
    EXPECT_EQ(history(), "login");

    go(ScreenData::FILES());
    open();
    // The files page already stands in the history behind the module. Going there again cuts the
    // list at that entry instead of adding a second one, which leaves "login apps".
    go(ScreenData::FILES());
    EXPECT_EQ(history(), "login apps");
    // Two entries lie behind the files page, so three steps back are too many and nothing moves.
    // Two steps reach the login page.
    screens().goBack(3);
    EXPECT_EQ(shown(), "files");
    screens().goBack(2);
    EXPECT_EQ(shown(), "login");
    EXPECT_FALSE(screens().canShowHelpMode());
}

TEST_F(Navigation, APageThatVetoesTakesTheLatestChangeOver) {
    // A vetoing page holds the change back as a pending command. Destroying it means that the
    // execution after it has nothing to run.
    page().vetoes = true;
    go(ScreenData::FILES());
    screens().destroyPendingCommands();
    screens().executePendingCommands();
    EXPECT_EQ(shown(), "apps");

    go(ScreenData::FILES());
    // The second request replaces the first while both are held back, so executing leads straight
    // to the user settings.
    go(ScreenData::USER_SETTINGS());
    screens().executePendingCommands();
    EXPECT_EQ(shown(), "user_settings");
}

TEST_F(Navigation, TheConnectPageKeepsEveryKeyFromTheKeyboardPointer) {
    go(ScreenData::CONNECT());
    press(Key::F9);
    EXPECT_FALSE(VirtualMouseController::VIRTUALMOUSE_ENABLED());

    // On another page the same key does switch the pointer on. Without this, the check above would
    // also pass if F9 did nothing anywhere.
    go(ScreenData::FILES());
    press(Key::F9);
    EXPECT_TRUE(VirtualMouseController::VIRTUALMOUSE_ENABLED());
    go(ScreenData::CONNECT());
    press(Key::F9);
    EXPECT_TRUE(VirtualMouseController::VIRTUALMOUSE_ENABLED()) << "F9 cannot switch it off there either";
}

TEST_F(Navigation, OpeningAModuleOverAnotherReplacesItInPlace) {
    make<CMDOpenModule>(describe(moduleClass<SampleModule>()), Value::map({{"lesson", 4}}))->execute();
    settle();
    // The reference keeps the first module's object alive after it is replaced, so that
    // isDisposed() can still be asked.
    const auto first = ref(&module());
    const auto host = screens().activeScreen();
    EXPECT_EQ(first->moduleProperties()["lesson"].toInt(), 4);

    EXPECT_NE(&open(), first.get());
    EXPECT_TRUE(first->isDisposed());
    // The hosting screen stays the same object and only its module changes, so the history gains
    // no entry for the replaced one.
    EXPECT_EQ(screens().activeScreen(), host);
    EXPECT_EQ(history(), "login apps");
    EXPECT_THAT(colorAt({640, 360}), IsColor(0x00C000));
}

TEST_F(Navigation, UnsavedWorkIsLeftOnlyAfterNoOrASuccessfulSave) {
    SampleModule& sample = open();
    sample.countUp();
    // Runs whatever is still pending before looking, so a leave that was wrongly kept would happen
    // here. The count of 1 shows that the unsaved change is still there. A failed ASSERT ends just
    // this lambda, not the test.
    const auto expectToStay = [&] {
        screens().executePendingCommands();
        settle();
        ASSERT_EQ(ApplicationModule::instance(), &sample);
        EXPECT_EQ(sample.count, 1);
    };

    goBack();
    answer("Cancel");
    expectToStay();
    goBack();
    press(Key::Escape);
    expectToStay();
    // Each round answers "Yes", which adds a save, and then ends that save without success. The
    // module must stay both times.
    for (const auto end : {&SaveOutcome::failed, &SaveOutcome::cancelled}) {
        goBack();
        answer("Yes");
        (saves.back().outcome.*end)();
        expectToStay();
    }

    goBack();
    answer("Yes");
    EXPECT_TRUE(saves.back().overwrite);
    // Answering "Yes" is not enough to leave: the module's screen remains until the save reports
    // that it succeeded.
    EXPECT_EQ(shown(), "application");
    saves.back().outcome.saved();
    EXPECT_EQ(shown(), "apps");

    settle();
    open().countUp();
    goBack();
    answer("No");
    EXPECT_EQ(shown(), "apps");
    // Two saves came from the loop and one from the successful round. "No" added none.
    EXPECT_THAT(saves, SizeIs(3));
}

TEST_F(Navigation, AModuleOnItsWayOutIsNotAskedAgain) {
    const auto leaving = ref(&open());
    leaving->countUp();
    goBack();
    // The button is clicked directly and only 100 ms pass, so the test stops in the middle of the
    // transition. The asserts below confirm that state.
    click(findButton(*Modal::current(), "No"));
    advance(100ms);
    // The apps page fades in over the module, which still runs until it has gone.
    ASSERT_EQ(shown(), "apps");
    ASSERT_EQ(ApplicationModule::instance(), leaving.get());

    // The leaving module is still the current instance and still has its unsaved count, so opening
    // another could raise the question again. The empty dialog text shows that it does not.
    make<CMDOpenModule>(describe(moduleClass<SampleModule>()))->execute();
    EXPECT_EQ(dialogText(), "");
    settle();
    EXPECT_EQ(shown(), "application");
    EXPECT_TRUE(leaving->isDisposed());
    EXPECT_TRUE(ApplicationModule::instance() && ApplicationModule::instance() != leaving.get());
    EXPECT_THAT(saves, IsEmpty());
}

TEST_F(Navigation, SavingOnTheWayOutRespectsAnotherAuthor) {
    open().countUp();
    // With a project of another author that may not be edited, "Yes" leads to a second dialog
    // instead of a save, and the module stays even after pending commands have run.
    borrowProject(false);
    goBack();
    answer("Yes");
    EXPECT_THAT(saves, IsEmpty());
    answer("OK");
    screens().executePendingCommands();
    EXPECT_EQ(shown(), "application");

    const auto theirs = borrowProject(true);
    goBack();
    answer("Yes");
    ASSERT_THAT(saves, SizeIs(1));
    // When the project may be edited, what is saved is a different project that belongs to the
    // logged-in user, not the borrowed one.
    EXPECT_NE(saves[0].project, theirs);
    EXPECT_TRUE(saves[0].project->loggedUserIsOwner());
    EXPECT_EQ(saves[0].project->fileTypeId, 7);
}

TEST_F(Navigation, AModuleThatExitsSavesAndThenGoesBack) {
    open().countUp();
    module().exit();
    answer("Yes");
    ASSERT_THAT(saves, SizeIs(1));
    EXPECT_EQ(shown(), "application");
    // The module hears of the save through the event, while the outcome answers the request that
    // the dialog made. After both, the shell is back on the apps page.
    module().notifySave(SaveEvent::SAVED);
    saves[0].outcome.saved();
    EXPECT_EQ(shown(), "apps");
}

// Throws from the constructor, so there is never a complete module to start or destroy.
struct FailsWhenMade final : SampleModule {
    FailsWhenMade() { throw Error("no parts"); }
};

// Is built completely and fails only in init(), so its destroy() must still run. The journal shows
// whether it did.
struct FailsWhenStarted final : ApplicationModule {
    static constexpr const char* VERSION = "1";
    void init() override { throw Error("no start"); }
    void destroy() override { *journal << "destroyed"; }
};

TEST_F(Navigation, AModuleThatFailsAtOnceLeadsBackToAPageWithItsBackground) {
    for (const ModuleClass& type : {moduleClass<FailsWhenMade>(), moduleClass<FailsWhenStarted>()}) {
        // Gives each failing module a page to return to that differs from the start page.
        go(ScreenData::USER_SETTINGS());
        openModule(describe(type));
        EXPECT_THAT(dialogText().toStdString(), HasSubstr("could not be opened"));
        answer("OK");
        EXPECT_EQ(shown(), "user_settings");
        EXPECT_FALSE(ApplicationModule::instance() || ApplicationScreen::IS_ACTIVE());
        const auto& background = LumetraRoot::instance()->background();
        // Opening a module affects the background, so a failed opening must leave it visible and
        // fully opaque again.
        EXPECT_TRUE(background->visible() && background->alpha() == 1);
        // One step back leads to the apps page, so the failed module has left no entry of its own
        // in between.
        click(bar().btnBack());
        settle();
        EXPECT_EQ(shown(), "apps");
    }
    // The constructor's error also arrives as an uncaught one, whereas the error from init() does
    // not. The journal's single line belongs to the module that was built.
    EXPECT_THAT(takeUncaughtErrors(), ElementsAre("no parts"));
    EXPECT_THAT(heard(), ElementsAre("destroyed"));
}

} // namespace
} // namespace lm::test
