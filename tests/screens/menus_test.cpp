/*
 * Works the file menu, the settings menu and the side bar's buttons of a running single-module
 * build with clicks and keys, then checks the labels, texts and settings that result. A test
 * starts the module first, changes its project or app info while it runs, and opens the menu again
 * to see the effect. The fixture's options() reads whatever callout is open at that moment, so a
 * menu has to be opened before it is read or chosen from. The last part repeats the menus in
 * several window sizes and languages and measures whether they fit.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/toggle_buttons.h"
#include "dialogs/modals/prompts.h"
#include "input/accessibility/accessibility.h"
#include "input/virtual_mouse/virtual_mouse_controller.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/navigation/panel.h"
#include "screens/menu/settings_menu.h"
#include "screens/menu_fixture.h"
#include "screens/sidebar/camera_controls.h"
#include "screens/sidebar/sidebar.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "shell/panels.h"
#include "theme/textures.h"
#include "viewmanager/gestures/native_input_adapter.h"

namespace lm::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

struct Menus : MenuFixture {
    void openFileMenu() { tapAndSettle(menuBar().btnFileMenu()); }
    void openSettings() {
        SettingsCallout::show(ref(&menuBar().btnResize()));
        settle();
    }
    // Takes the first icon button found in the callout, so a page below the top one must be open;
    // with no callout the dereference fails.
    void goBack() { tapAndSettle(*find<IconButton>(*callout())); }
    /// The file menu's entries before the one for a screenshot.
    QString fileActions() {
        // Opens and closes the menu within one call, so each call sees a freshly built menu and
        // leaves none open for the next click.
        openFileMenu();
        const QStringList labels = options();
        press(Key::Escape);
        // Where the screenshot entry comes first the result is empty. If it is missing, indexOf
        // gives -1 and mid() then returns all the labels, so a comparison shows the whole menu.
        return labels.mid(0, labels.indexOf("Take screenshot")).join('|');
    }
    // An author with an id of his own marks a project as somebody else's; the tests pass nullptr
    // instead for a project that is not foreign.
    static Ref<Author> stranger() {
        const auto author = make<Author>();
        author->id = 99;
        return author;
    }
};

TEST_F(Menus, TheFileMenuOffersWhatTheProjectAllows) {
    auto& running = startModule();
    // startModule() turns animations on; they are off here so that the expected lists hold project
    // entries alone.
    running.appInfo()->createsAnimations = false;
    // Read across: a project with id 0 has nothing to save beside, so it gets Save... alone, while
    // id 5 adds Save as. A local or template project gets Save as without Save..., and a
    // stranger's project that is not editable gets no project entries at all.
    const struct {
        int id;
        bool isTemplate, isForeign, isEditable;
        const char* expected;
    } cases[] = {{0, false, false, true, "New|Open...|Save..."},
                 {5, false, false, false, "New|Open...|Save...|Save as"},
                 {LMFile::LocalId, false, true, true, "New|Open...|Save as"},
                 {0, true, false, true, "New|Open...|Save as"},
                 {5, false, true, false, ""}};
    for (const auto& [id, isTemplate, isForeign, isEditable, expected] : cases) {
        const auto project = make<ProjectFile>();
        project->id = id;
        project->isTemplate = isTemplate;
        project->isEditable = isEditable;
        project->setAuthor(isForeign ? stranger() : nullptr);
        running.setProjectFile(project);
        EXPECT_EQ(fileActions(), expected);
    }

    // Without project creation the screenshot entry becomes the first one, which the full list
    // below confirms.
    running.appInfo()->createsProjects = false;
    openFileMenu();
    EXPECT_THAT(options(), ElementsAre("Take screenshot", "Interaction mode", "About"));
    choose("About");
    // Choosing an entry must both close the callout and release the menu button.
    EXPECT_FALSE(callout());
    EXPECT_FALSE(menuBar().btnFileMenu().isSelected());
    EXPECT_THAT(visibleTexts(stage()), Contains("Sample, v.2.5\n"));
}

TEST_F(Menus, AnUnsavedRecordingLeavesOnlyItsOwnSave) {
    // Reports a recording from the start and counts the calls of save(), so the test needs no real
    // frames or files.
    struct Recorder final : ISceneRecorder {
        void tick() override {}
        void pauseRecord() override {}
        void save() override { ++saves; }
        void onCloseRequest() override {}
        bool hasRecording() const override { return true; }
        void setCallbackOpened(Callback<>) override {}
        int saves = 0;
    };
    const auto recorder = make<Recorder>();
    startModule().appInfo()->setHasTemplates(true);
    // After the start, which wires the program's own recorder.
    shellHooks().createRecorder = [recorder](auto&...) { return recorder; };
    // The recorder already claims a recording, yet the usual entries are still expected, because
    // Record animation... has not been chosen so far.
    EXPECT_EQ(fileActions(), "New|Open...|Open template|Save...|Record animation...");

    openFileMenu();
    choose("Record animation...");
    // Enabled by hand, so that the clicks below reach the button whatever state the recording has
    // left it in.
    menuBar().btnFileMenu().setIsEnabled(true);
    EXPECT_EQ(fileActions(), "Save animation...");
    openFileMenu();
    choose("Save animation...");
    EXPECT_EQ(recorder->saves, 1);
    press(Key::S, {.control = true});
    EXPECT_EQ(recorder->saves, 2) << "Ctrl+S saves the take as the menu does";
}

TEST_F(Menus, CtrlSSavesWheneverTheMenuOffersToAlsoWithoutChanges) {
    // The module has no changes to save: the menu still offers to save it, and so does the key.
    auto& running = startModule();
    // The key must ask where to save for the user's own project in a module that creates projects.
    // Either a foreign author or a module without projects is enough to keep it silent.
    const struct {
        bool isForeign, createsProjects;
        bool asks;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& [isForeign, createsProjects, asks] : cases) {
        running.appInfo()->createsProjects = createsProjects;
        running.setProjectFile(make<ProjectFile>());
        running.projectFile()->setAuthor(isForeign ? stranger() : nullptr);
        press(Key::S, {.control = true});
        settle();
        EXPECT_EQ(find<PromptAskWhereToSave>(stage()) != nullptr, asks) << isForeign << createsProjects;
        // Escape is sent just where a prompt is expected, so that it cannot cover the next case.
        if (asks)
            press(Key::Escape);
        settle();
    }
}

TEST_F(Menus, AModuleHidesAndAddsEntriesButCannotSaveOverAProtectedProject) {
    auto& running = startModule();
    int clicks = 0;
    running.editMenu = {&running, [&](std::vector<FileMenuItemData>& items) {
                            // The result of find is used unchecked: the built-in entries must
                            // already be in the list when the module gets to edit it.
                            std::ranges::find(items, "screenshot", &FileMenuItemData::id)->isActive = false;
                            // Shares its id with the built-in About entry but brings its own
                            // callback, and the click must reach that callback.
                            items.push_back({"about", "Mine", nullptr, {&running, [&] { ++clicks; }}});
                            // Has the id of the save entry and an empty callback. Choosing it
                            // later must end in the refusal for a protected project, not in a
                            // save.
                            items.push_back({"save", "Force", nullptr, {}});
                        }};
    openFileMenu();
    EXPECT_THAT(options(), Not(Contains("Take screenshot")));
    choose("Mine");
    EXPECT_EQ(clicks, 1);
    openFileMenu();
    choose("New");
    EXPECT_EQ(running.restarts, 1);
    openFileMenu();
    choose("Save...");
    EXPECT_TRUE(find<PromptAskWhereToSave>(stage()));
    press(Key::Escape);

    // For such a project the menu has no save entry of its own, as the first test shows, so the
    // module's added one is the way left to try it.
    running.setProjectFile(make<ProjectFile>());
    running.projectFile()->setAuthor(stranger());
    running.projectFile()->isEditable = false;
    openFileMenu();
    choose("Force");
    EXPECT_THAT(visibleTexts(stage()), Contains(term("FILE_IS_NOT_EDITABLE")));
}

TEST_F(Menus, EachInteractionModeAppliesAtOnceAndShowsOnTheWayBack) {
    startModule();
    openFileMenu();
    choose("Interaction mode");
    // options() reports the labels in capitals, while choose() is given them in mixed case. The
    // star shows that both inputs are on at the start.
    EXPECT_THAT(options(), ElementsAre("TOUCH", "MOUSE", "TOUCH AND MOUSE*"));
    choose("Touch");
    EXPECT_FALSE(NativeInputAdapter::instance()->explicitlyHandleMouseEvents());
    choose("Mouse");
    EXPECT_FALSE(Config::HANDLE_TOUCH_EVENTS());
    EXPECT_TRUE(Config::HANDLE_MOUSE_EVENTS());

    // Back on the file menu, the entry's own icon has to show the mode chosen a moment ago.
    goBack();
    EXPECT_EQ(find<kit::ImageLoader>(*findButton(stage(), "Interaction mode"))->texture(),
              Textures::named("sb-mouse-up"));
}

TEST_F(Menus, TheSettingsSwitchTheLanguageAndTheAids) {
    startModule();
    openSettings();
    EXPECT_THAT(options(),
                ElementsAre("LANGUAGE", "INTERACTION MODE", "SCREEN READER", "VIRTUAL MOUSE", "HELP", "ABOUT"));
    choose("Language");
    EXPECT_THAT(options(), Contains("ENGLISH*"));
    choose("Deutsch");
    EXPECT_EQ(find<kit::Header>(stage())->title(), "SPRACHE");
    EXPECT_EQ(Config::LANGUAGE()->abbreviation, "de");

    // The page names are German because the language was switched above. Each pair ties a page to
    // the function that tells whether its aid is on.
    for (const auto& [page, isOn] : {std::pair("Bildschirmleser", &Accessibility::SPEECH_ENABLED),
                                     {"Virtuelle Maus", &VirtualMouseController::VIRTUALMOUSE_ENABLED}}) {
        goBack();
        choose(page);
        EXPECT_THAT(options(), ElementsAre("EIN", "AUS*"));
        choose("Ein");
        // Time passes before the flag is read, so switching on need not take effect within the
        // click itself.
        advance(3s);
        EXPECT_TRUE(isOn());
    }
}

TEST_F(Menus, TheKeyboardWalksAMenuWithoutChoosingUntilSpace) {
    startModule();
    openSettings();
    // End leaves the focus on the last entry, which is About. The settings page must still be
    // showing, so none of these keys may choose anything.
    for (const Key key : {Key::Tab, Key::Home, Key::Down, Key::End})
        press(key);
    EXPECT_THAT(options(), Contains("LANGUAGE"));
    // Space chooses the focused About entry: the callout closes and the version appears.
    press(Key::Space);
    EXPECT_FALSE(callout());
    EXPECT_THAT(visibleTexts(stage()).join(' ').toStdString(), testing::HasSubstr(Config::VERSION.toStdString()));
}

// Each run gets a window size and a language, and check() also puts both into the picture's name.
struct MenuLooks : Menus, testing::WithParamInterface<std::tuple<QSize, const char*>> {
    void check(const QString& name) {
        const auto [size, language] = GetParam();
        saveShot(QString("menu-%1-%2-%3").arg(name).arg(size.width()).arg(language));
        EXPECT_TRUE(QRectF({}, size).contains(callout()->boundsIn(nullptr))) << name.toStdString();
        // For the texts just the right edge is compared: a label that is too long for its row runs
        // out there.
        for (const auto& text : findAll<kit::TextRenderer>(*callout()))
            EXPECT_LE(text->boundsIn(nullptr).right(), callout()->boundsIn(nullptr).right()) << name.toStdString();
    }
};

TEST_P(MenuLooks, EveryPageFitsItsCalloutAndTheStage) {
    // Has to be set before startModule(), which starts the shell with it.
    windowSize = std::get<0>(GetParam());
    auto& running = startModule();
    User::getInstance().setLanguageByAbbreviation(std::get<1>(GetParam()));
    // The settings here make the menus longer: in the tests above id 5 comes with Save as, and
    // templates come with Open template.
    running.projectFile()->id = 5;
    running.appInfo()->setHasTemplates(true);
    running.appInfo()->helpURL = "help";
    running.appUIContainer()->addChild(make<CameraControls>(ControllerBar::BOTTOM_RIGHT, Callback<>([] {})));
    openFileMenu();
    check("file");
    press(Key::Escape);

    openSettings();
    check("settings");
    // Takes Language, Interaction mode, Screen reader and Virtual mouse, the entries that open a
    // page of their own; Help and About come after them. Reading the labels from the menu makes
    // the loop work in both languages.
    const QStringList pages = options().mid(0, 4);
    for (int index = 0; index < pages.size(); ++index) {
        choose(pages[index]);
        check(QString("page%1").arg(index));
        // Returns to the settings page, where the next label can be found.
        goBack();
    }
    press(Key::Escape);

    tapAndSettle(Sidebar::instance()->handle());
    // Each button's callout is closed again before the next button is clicked.
    for (const char* event : {"save", "touch"}) {
        tapAndSettle(*Sidebar::instance()->bar().getButtonByEvent(event));
        check(event);
        press(Key::Escape);
    }
}

// Two sizes with two languages make four runs of the test.
INSTANTIATE_TEST_SUITE_P(, MenuLooks,
                         testing::Combine(testing::Values(QSize(1024, 700), QSize(1920, 1080)),
                                          testing::Values("en", "de")));

} // namespace
} // namespace lm::test
