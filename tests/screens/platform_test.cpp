/*
 * Takes the platform edition through its pages as a user would: login, terms, apps, files,
 * templates, profile and the choosers, against a local service. Most steps start something that
 * the service has to answer, so a click is followed by a wait for the page, dialog or list it
 * leads to, and then by settle() before the next input. The later tests walk the same pages with
 * the screen reader on, and then in several window sizes and languages. The platform must be
 * started and the user logged in before the pages behind the login can be reached.
 */
#include "controls/lists/option_renderers.h"
#include "lists/choosers/file_chooser.h"
#include "lists/choosers/template_chooser.h"
#include "lists/templates_tile_list.h"
#include "model/config/config.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/base/image_loader.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "screens/platform_fixture.h"
#include "screens/profile/profile_forms.h"
#include "services/kiln_zephyr_wrappers/main_window.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/modules/apps_handler.h"
#include "support/fake_machine.h"

namespace lm::test {
namespace {

// Adds nothing to the fixture and just gives the tests their suite name.
struct Platform : PlatformFixture {};

TEST_F(Platform, ALoginLeadsThroughTheTermsToADownloadedModuleAndBack) {
    startOnline();
    ASSERT_EQ(shown(), "login");
    EXPECT_EQ(loginView().btnEnter().label(), term("ENTER").toUpper());

    // A wrong password comes first, to show that the form stays and can be used again after the
    // alert.
    logIn(LocalService::User, "difference engine");
    ASSERT_TRUE(awaitAlert());
    EXPECT_THAT(dialogText(), HasSubstr("The user name or password is wrong."));
    answer("OK");
    EXPECT_EQ(shown(), "login");

    logIn(LocalService::User, LocalService::Password);
    ASSERT_TRUE(awaitPage("tou"));
    // The page is current before its documents have arrived, so the terms view has to be awaited
    // separately.
    ASSERT_TRUE(waitUntil([this] { return find<TOU>(stage()) != nullptr; }));
    settle();
    EXPECT_THAT(visibleTexts(stage()).join('\n').toStdString(), HasSubstr("sample text with no legal force"));
    // Clicked without ticking the box: the page must not change.
    click(findButton(stage(), "OK"));
    settle();
    EXPECT_EQ(shown(), "tou") << "OK waits for the consent";
    acceptTerms();
    ASSERT_TRUE(awaitPage("apps"));
    EXPECT_TRUE(User::getInstance().isValidUser());

    openModuleByTile("RevedizaVarez");
    EXPECT_EQ(shown(), "application");
    EXPECT_EQ(MainWindow::title(), "Lumetras : RevedizaVarez");
    // The downloaded library is stored under the module's name and version.
    EXPECT_TRUE(runtime::exists(storagePath("modules/RevedizaVarez-1.2.01.lib")));
    EXPECT_TRUE(LumetraTabBar::isOpen());
    EXPECT_GT(LumetraTabBar::BOTTOM(), 0);

    click(bar().btnBack());
    // Going back to the apps page must also end the module, which the null instance shows.
    ASSERT_TRUE(awaitPage("apps"));
    EXPECT_EQ(ApplicationModule::instance(), nullptr);
    click(bar().btnLogout());
    settle();
    answer("OK");
    ASSERT_TRUE(awaitPage("login"));
}

TEST_F(Platform, KeysPressedWhileALoginIsUnderWaySendNoSecondOne) {
    startOnline();
    ASSERT_EQ(shown(), "login");
    logIn(LocalService::User, "difference engine");
    // The busy overlay takes touches only: Tab finds the form again while the service is still checking the password.
    for (int press = 0; press < 3; ++press) {
        // The loop variable hides the fixture's press(), hence this->.
        this->press(Key::Tab);
        this->press(Key::Enter);
    }
    ASSERT_TRUE(awaitAlert());
    EXPECT_THAT(dialogText(), HasSubstr("The user name or password is wrong."));
    answer("OK");
    // Here the wait is meant to run out: a second login sent by the extra keys would bring a
    // second alert within these three seconds.
    EXPECT_FALSE(waitUntil([] { return Modal::current() != nullptr; }, 3s)) << "another alert: " << dialogText();
    EXPECT_EQ(shown(), "login");

    // The form must have come out of the rejected attempt in working order.
    logIn(LocalService::User, LocalService::Password);
    EXPECT_TRUE(awaitPage("tou"));
}

TEST_F(Platform, WithTheServiceGoneTheUserContinuesOnTheStoredModule) {
    // The network monitor has to keep watching, since the test relies on it to notice that the
    // service has stopped.
    startOnline(true);
    logInAsAda();
    // Opening the module once puts its library into the local store, which is what the offline
    // session later runs on.
    openModuleByTile();
    click(bar().btnBack());
    ASSERT_TRUE(awaitPage("apps"));
    click(bar().btnLogout());
    settle();
    answer("OK");
    ASSERT_TRUE(awaitPage("login"));

    service.stop();
    // The login button changes its meaning only after the monitor has seen the loss, so the label
    // is not read before that.
    ASSERT_TRUE(waitUntil([] { return !NetworkMonitor::available(); }));
    settle();
    EXPECT_EQ(loginView().btnEnter().label(), term("CONTINUE_WITHOUT_LOGIN"));
    click(loginView().btnEnter());
    settle();
    // Continuing offline first brings a notice, and the apps page follows once it is answered.
    EXPECT_THAT(dialogText(), HasSubstr(term("YOU_NEED_INTERNET").toStdString()));
    answer("OK");
    ASSERT_TRUE(awaitPage("apps"));
    EXPECT_TRUE(Config::RUNNING_SESSION_OFFLINE());

    ASSERT_EQ(AppsHandler::modules().size(), 1u) << "only the module that was opened is stored";
    openModuleByTile();
    EXPECT_EQ(ApplicationModule::instance()->version(), "2.0") << "the library, not a built-in class";
    // Halfway between the bar's lower edge and the bottom of a window 720 high. If the bar ended
    // at 40, the point would be at y = 380.
    EXPECT_THAT(colorAt({640, (720 + LumetraTabBar::BOTTOM()) / 2}), IsColor(0x00C000)) << "under the menu bar";
}

TEST_F(Platform, ALoginPageMadeWhileOfflineOffersToContinueAtOnce) {
    // startOnline() cannot serve here because it waits until the service is reachable, and this
    // address stands for one that is not.
    runtime::settings().serviceUrl = "http://127.0.0.1:9";
    Path::setDomainServices(runtime::settings().serviceUrl);
    startPlatform();
    // Waits for the first check to finish, whatever its result, so that the login page below is
    // made with the answer already known.
    ASSERT_TRUE(waitUntil(NetworkMonitor::checked));
    // Leaves the login page and returns, so that the page under test is created after the check
    // and not merely updated by it.
    ScreenManager::getInstance().setScreen(ScreenData::APPS());
    settle();
    ScreenManager::getInstance().setScreen(ScreenData::LOGIN());
    settle();
    EXPECT_EQ(loginView().btnEnter().label(), term("CONTINUE_WITHOUT_LOGIN"));
    EXPECT_TRUE(loginView().btnEnter().isEnabled());
}

TEST_F(Platform, TheFilesPageListsSearchesSortsOpensAndDeletesProjects) {
    startOnline();
    logInAsAda();
    openModuleByTile();
    const QStringList names = {"Orbits", "Comets", "Moons"};
    // The sample module's button shows its count, and each click raises it by one. Orbits is
    // therefore saved with 1, Comets with 2 and Moons with 3, which later tells the projects
    // apart.
    for (int index = 0; index < names.size(); ++index) {
        click(findButton(stage(), QString::number(index)));
        saveToCloud(names[index]);
    }
    click(bar().btnBack());
    ASSERT_TRUE(awaitPage("apps"));

    click(bar().btnCloud());
    ASSERT_TRUE(awaitPage("files"));
    chooseModule("Sample");
    ASSERT_TRUE(awaitFiles(3));
    EXPECT_THAT(fileNames(), ElementsAre("Moons", "Comets", "Orbits")) << "newest first";
    // Each look is a capture of the whole window, which takes long on a busy machine: a frame passes with each, so
    // that the thumbnail's own time goes on however few looks the real limit leaves.
    EXPECT_TRUE(waitUntil([this] {
        advanceFrames(1);
        return IsColor(0x00C000, 12).Matches(colorAt(centreOf(fileTile(0))));
    })) << "the thumbnail shows the middle cube";

    click(filesHeader().searchField());
    // Matches Comets although the case differs.
    type("com");
    ASSERT_TRUE(awaitFiles(1));
    EXPECT_THAT(fileNames(), ElementsAre("Comets"));
    // Emptying the field must bring the full list back.
    press(Key::A, {.control = true});
    press(Key::Backspace);
    ASSERT_TRUE(awaitFiles(3));

    // Turns the order round to oldest first. Waiting for the first name avoids reading the list
    // before it has been sorted.
    click(filesHeader().btnSort());
    ASSERT_TRUE(waitUntil([this] { return fileNames().value(0) == "Orbits"; }));
    EXPECT_THAT(fileNames(), ElementsAre("Orbits", "Comets", "Moons"));

    // Comets is in the middle in either order, and it was saved with a count of 2.
    click(fileTile(1));
    ASSERT_TRUE(waitUntil([] { return shown() == "application" && !BusyIndicator::isOpen(); }));
    settle();
    ASSERT_TRUE(waitUntil([this] { return findButton(stage(), "2") != nullptr; })) << "the project's count";
    click(bar().btnBack());
    ASSERT_TRUE(awaitPage("files"));
    ASSERT_TRUE(awaitFiles(3));

    // In this mode a click on a tile marks it and does not open it. The outer two are marked, so
    // Comets remains whichever way the list is sorted.
    click(filesHeader().btnDelete());
    click(fileTile(0));
    click(fileTile(2));
    click(filesHeader().btnConfirmDelete());
    settle();
    answer("Yes");
    ASSERT_TRUE(awaitFiles(1));
    EXPECT_THAT(fileNames(), ElementsAre("Comets"));
    EXPECT_TRUE(filesHeader().btnDelete().visible()) << "the edit mode ended";
}

TEST_F(Platform, AProjectStartsFromATemplateOfTheService) {
    startOnline();
    logInAsAda();
    openModuleByTile();
    // Clicks the buttons 0, 1, 2 and 3 in turn, which leaves the count at 4.
    for (int count = 0; count < 4; ++count)
        click(findButton(stage(), QString::number(count)));
    const QString path = runtime::desktopPath("start.smp");
    // A failed ASSERT inside the helper returns from the helper alone; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(saveLocally(path));
    // Module 7 is the id in sampleRecord(), which ties the template to the sample module. The
    // project file also goes in where the chooser test below passes a picture.
    service.run({"add-template", path, path, "--module", "7", "--name", "Four cubes"});
    click(bar().btnBack());
    ASSERT_TRUE(awaitPage("apps"));

    click(bar().btnCloud());
    ASSERT_TRUE(awaitPage("files"));
    chooseModule("Sample");
    settle();
    click(filesHeader().btnOpen());
    ASSERT_TRUE(awaitPage("templates"));
    const auto tiles = find<TemplatesTileList>(stage());
    // The tiles arrive from the service after the page has opened, and rendererAt() below needs at
    // least one.
    ASSERT_TRUE(waitUntil([&] { return tiles->list().itemCount() > 0; }));
    advance(1s);
    // Picks the last tile, so the test does not depend on how many templates come before it.
    click(tiles->list().rendererAt(tiles->list().itemCount() - 1)->control());
    ASSERT_TRUE(waitUntil([] { return shown() == "application" && !BusyIndicator::isOpen(); }));
    settle();
    EXPECT_TRUE(waitUntil([this] { return findButton(stage(), "4") != nullptr; })) << "the template's count";
}

TEST_F(Platform, TheProfileShowsTheServicesObjectionUnderItsFieldAndAsksBeforeUnsavedEditsAreLeft) {
    windowSize = QSize(1920, 1080);
    startOnline();
    logInAsAda();
    click(bar().btnSettings());
    settle();
    click(findButton(stage(), Word::USER_SETTINGS()));
    ASSERT_TRUE(awaitPage("user_settings"));
    ASSERT_TRUE(waitUntil([this] { return find<ProfileForm>(stage()) != nullptr; }));
    settle();
    // The reference stays in use until the page is left, so nothing before that may replace the
    // form.
    ProfileForm& form = *find<ProfileForm>(stage());

    click(form.email().input());
    press(Key::A, {.control = true});
    type("ada at home");
    // Scrolls the form down to bring the save button into reach, then lets the movement come to
    // rest before the click.
    wheel(centreOf(form), -20);
    advance(1s);
    click(form.btnSave());
    // Looks inside the form itself, since the objection has to appear there and not in a dialog.
    ASSERT_TRUE(waitUntil([&] { return visibleTexts(form).contains("This is not an e-mail address."); }));
    EXPECT_EQ(Modal::current(), nullptr) << "a field's objection is no alert";
    settle();

    click(bar().btnBack());
    settle();
    EXPECT_THAT(dialogText(), HasSubstr(Message::ASK_SAVE_BEFORE_CLOSING().toStdString()));
    // No gives up the edit, and the step back that was asked for then goes ahead.
    answer(Word::NO().toUpper());
    ASSERT_TRUE(awaitPage("apps"));
}

TEST_F(Platform, ChoosingALanguageInTheSettingsMenuRetranslatesTheMenuBarAndThePage) {
    startOnline();
    logInAsAda();
    click(bar().btnCloud());
    ASSERT_TRUE(awaitPage("files"));
    chooseModule("Sample");
    ASSERT_TRUE(awaitFiles(0));
    // Reads the stage anew at each call, so the same lambda serves before and after the change of
    // language.
    const auto texts = [this] { return visibleTexts(stage()); };
    // awaitFiles(0) is also satisfied while no list exists yet; this text shows that the empty
    // list has really arrived.
    ASSERT_TRUE(waitUntil([&] { return texts().contains("There are no projects for this module yet."); }));
    EXPECT_EQ(bar().btnCloud().tooltip(), "Files");

    click(bar().btnSettings());
    settle();
    click(findButton(stage(), "Language"));
    settle();
    click(findButton(stage(), "Deutsch"));
    settle();
    // Closes the settings menu, so that the texts read below come from the page and the bar.
    press(Key::Escape);
    settle();

    EXPECT_EQ(bar().btnCloud().tooltip(), "Dateien");
    EXPECT_EQ(bar().btnSettings().tooltip(), "Einstellungen");
    EXPECT_THAT(texts(), testing::IsSupersetOf({"PROJEKTE", "VORLAGEN", "Nach Name oder Beschreibung suchen",
                                                "Für dieses Modul gibt es noch keine Projekte."}));
    // The old text must be gone, and not merely joined by its translation.
    EXPECT_FALSE(texts().contains("There are no projects for this module yet."));
}

TEST_F(Platform, TheSettingsOfferAnUpdateOnlyWhereACheckCanRun) {
    startOnline();
    logInAsAda();
    // Opens the settings, collects the labels and closes the menu again, so that each call sees a
    // menu built for the system set just before.
    const auto entries = [this] {
        click(bar().btnSettings());
        settle();
        QStringList labels;
        for (const auto& row : findAll<CalloutListItemRenderer>(stage()))
            labels << row->label();
        press(Key::Escape);
        settle();
        return labels;
    };
    for (const auto& [os, isOffered] : {std::pair{"Linux 6.1", false}, {"Windows 10", true}}) {
        // Changed while the platform runs: the menu must look at the system each time it opens.
        runtime::device().os = os;
        EXPECT_EQ(entries().contains(Word::UPDATE().toUpper()), isOffered) << os;
    }
}

TEST_F(Platform, TheKeyboardAloneLeadsFromTheLoginToAModuleWhileTheReaderNamesEachControl) {
    startOnline();
    fakeProcesses();
    press(Key::F10);
    advance(2s);
    // Focus is spoken once it has rested for a moment. Meanwhile the service answers the network monitor.
    const auto spoken = [this] {
        waitFor(800ms);
        const QStringList texts = hearSpeech();
        advance(100ms);
        return texts;
    };
    // Two texts are due: the reader's own announcement and the field that already has the focus.
    EXPECT_THAT(spoken(), ElementsAre(term("accessibility_text_reader_on"), "E-mail address, text field"));
    type(LocalService::User);
    press(Key::Tab);
    EXPECT_THAT(spoken(), ElementsAre("Password, text field"));
    type(LocalService::Password);
    press(Key::Enter);
    ASSERT_TRUE(awaitPage("tou")) << shown().toStdString() << " " << dialogText();
    ASSERT_TRUE(waitUntil([this] { return find<TOU>(stage()) != nullptr; }));
    settle();
    // The result is dropped on purpose, so that what the page said on arrival is not counted with
    // the first Tab.
    spoken();
    QStringList focused;
    // Four Tabs reach the two document buttons, the text itself and the check box. The text is
    // spoken without a role because it is no control.
    for (int step = 0; step < 4; ++step) {
        press(Key::Tab);
        focused << spoken();
    }
    EXPECT_THAT(focused, ElementsAre("Terms of use, button", "Privacy policy, button", "Terms of use",
                                     "I accept the terms of use and the privacy policy, check box, not checked"));
    // Ticking the box is what makes OK available, so the next Tab can land on it.
    press(Key::Space);
    EXPECT_THAT(spoken(), ElementsAre("checked")) << "its new state";
    press(Key::Tab);
    EXPECT_THAT(spoken(), ElementsAre("OK, button"));
    press(Key::Space);

    ASSERT_TRUE(awaitPage("apps"));
    // Again clears what was said on arrival.
    spoken();
    press(Key::Tab);
    press(Key::Right);
    // The service lists the sample lesson beside the table; the arrow reaches it, and passes over the grid's own name.
    EXPECT_THAT(spoken(), ElementsAre("Praxel, list item"));
    press(Key::Space);
    ASSERT_TRUE(waitUntil([] { return ApplicationModule::instance() && ApplicationScreen::IS_ACTIVE(); }));
    EXPECT_EQ(MainWindow::title(), "Lumetras : Praxel");
}

/// Every page that the keyboard reaches, walked with Tab while the reader is on: each step names a control.
class EveryPageSpeaks : public PlatformFixture {
public:
    /// The platform edition in German with the screen reader on, at the login page.
    void startReading() {
        // Must be set before the platform starts, so that the login page already comes up in
        // German.
        runtime::device().language = "de";
        startOnline();
        fakeProcesses();
        press(Key::F10);
        advance(2s);
        // Forgets the processes that switching the reader on has started, leaving the record empty
        // for the first page.
        fakeProcesses().clear();
    }
    /// What each of a round of Tabs made the reader say, once the focus rested.
    QStringList tabThrough(const QString& page, int steps = 14) {
        // Lets the page come to rest and throws away what it said on opening, so that the count
        // below starts at the first Tab.
        settle();
        waitFor(700ms);
        hearSpeech();
        QStringList said;
        for (int step = 0; step < steps; ++step) {
            // Remembered in order to tell a Tab that moved the focus from one that had nowhere
            // else to go.
            const auto* before = kit::FocusManager::focusedControl();
            press(Key::Tab);
            // The reader speaks on its own timer, past the pause it leaves for another Tab, through a process that
            // the test stands in for: nothing of it waits on the world outside.
            advance(700ms);
            QStringList texts = hearSpeech();
            // A grid tells how to move through it as well.
            texts.removeAll(term("SPEECH::USE_ARROW_KEYS_FOR_NAVIGATION"));
            // A move must be spoken exactly once. Where the focus stays on the same control, the
            // reader must say nothing.
            const bool hasMoved = kit::FocusManager::focusedControl() != before;
            EXPECT_EQ(texts.size(), hasMoved ? 1 : 0) << page.toStdString() << ": " << texts.join(" | ").toStdString();
            said << texts;
        }
        // A control is spoken as its name, a comma and its role. "OK, button" passes, a bare
        // "button" fails, and a plain text such as "Terms of use" passes because it is not a role.
        for (const QString& text : said)
            EXPECT_TRUE(text.contains(", ") || !roles().contains(text))
                << page.toStdString() << ": a control without a name, \"" << text.toStdString() << '"';
        return said;
    }
    // The role names go through term(), so they come in the current language and must be fetched
    // after it has been set.
    static QStringList roles() {
        QStringList all;
        for (const char* key : {"ROLE_BUTTON", "ROLE_CHECK_BOX", "ROLE_TAB", "ROLE_TEXT_FIELD", "ROLE_DROP_DOWN",
                                "ROLE_LIST", "ROLE_LIST_ITEM", "ROLE_SWITCH", "ROLE_SLIDER", "ROLE_RADIO_BUTTON"})
            all << term(key);
        return all;
    }
};

// The pages go in two tests: each Tab waits for the reader in real time, and all of them at once took minutes under
// load.
TEST_F(EveryPageSpeaks, TabNamesEachControlOfTheFirstPagesInTheUsersLanguage) {
    startReading();
    // Checks one German text by name; the rules for all the others are checked within
    // tabThrough().
    EXPECT_THAT(tabThrough("login", 6), testing::Contains("Passwort, Eingabefeld"));
    logIn(LocalService::User, LocalService::Password);
    ASSERT_TRUE(awaitPage("tou"));
    ASSERT_TRUE(waitUntil([this] { return find<TOU>(stage()) != nullptr; }));
    // The returned texts are not needed here, as tabThrough() does its own checking.
    tabThrough("terms", 6);
    acceptTerms();
    ASSERT_TRUE(awaitPage("apps"));
    tabThrough("apps");
}

TEST_F(EveryPageSpeaks, TabNamesEachControlOfTheFilePagesInTheUsersLanguage) {
    startReading();
    settle();
    logIn(LocalService::User, LocalService::Password);
    ASSERT_TRUE(awaitPage("tou"));
    ASSERT_TRUE(waitUntil([this] { return find<TOU>(stage()) != nullptr; }));
    acceptTerms();
    ASSERT_TRUE(awaitPage("apps"));
    click(bar().btnCloud());
    ASSERT_TRUE(awaitPage("files"));
    chooseModule("Sample");
    // No project has been saved in this test, so the list is expected to be empty.
    ASSERT_TRUE(awaitFiles(0));
    tabThrough("files");
    click(filesHeader().btnOpen());
    ASSERT_TRUE(awaitPage("templates"));
    tabThrough("templates");
    click(bar().btnBack());
    ASSERT_TRUE(awaitPage("files"));
    click(bar().btnSettings());
    settle();
    click(findButton(stage(), Word::USER_SETTINGS()));
    ASSERT_TRUE(awaitPage("user_settings"));
    tabThrough("profile");
}

/// Every page of the platform edition in both sizes of window and two languages. With LUMETRAS_SHOTS set, each leaves a
/// picture.
struct PageLooks : PlatformFixture, testing::WithParamInterface<std::tuple<QSize, const char*>> {
    // Takes the picture before measuring, so a failing page leaves one too. Each text that is not
    // blank must lie wholly within the window, on all four sides.
    void check(const QString& name) {
        settle();
        const auto [size, language] = GetParam();
        saveShot(QString("page-%1-%2-%3").arg(name).arg(size.width()).arg(language));
        const QRectF onStage({}, size);
        for (const auto& text : findAll<display::TextField>(stage()))
            if (!text->text().trimmed().isEmpty())
                EXPECT_TRUE(onStage.contains(text->boundsIn(nullptr)))
                    << name.toStdString() << ": " << text->text().toStdString();
    }
};

TEST_P(PageLooks, EveryPageKeepsItsTextsOnTheStage) {
    // Size and language have to be in place before startOnline(), because the login page is the
    // first one checked.
    windowSize = std::get<0>(GetParam());
    runtime::device().language = std::get<1>(GetParam());
    startOnline();
    check("login");
    logIn(LocalService::User, LocalService::Password);
    ASSERT_TRUE(awaitPage("tou"));
    ASSERT_TRUE(waitUntil([this] { return find<TOU>(stage()) != nullptr; }));
    check("terms");
    acceptTerms();
    ASSERT_TRUE(awaitPage("apps"));
    check("apps");

    click(bar().btnCloud());
    ASSERT_TRUE(awaitPage("files"));
    chooseModule("Sample");
    ASSERT_TRUE(awaitFiles(0));
    // awaitFiles(0) already holds when no list is there, so the message is awaited before the page
    // is measured.
    ASSERT_TRUE(waitUntil([this] {
        return visibleTexts(stage()).contains(term("NO_PROJECT_FILES_AVAILABLE_FOR_MODULE"));
    })) << "an empty list says so";
    check("files");
    click(filesHeader().btnOpen());
    ASSERT_TRUE(awaitPage("templates"));
    check("templates");
    click(bar().btnBack());
    ASSERT_TRUE(awaitPage("files"));

    click(bar().btnSettings());
    settle();
    click(findButton(stage(), Word::USER_SETTINGS()));
    ASSERT_TRUE(awaitPage("user_settings"));
    ASSERT_TRUE(waitUntil([this] { return find<ProfileForm>(stage()) != nullptr; }));
    const auto avatar = find<kit::ImageLoader>(find<ProfileForm>(stage())->avatarPicker());
    // The picture loads on its own; without this wait the profile might be captured with an empty
    // place for it.
    ASSERT_TRUE(waitUntil([&] { return avatar->isLoaded(); })) << "the default avatar";
    check("profile");
}

TEST_P(PageLooks, TheChoosersKeepTheirTextsOnTheStage) {
    windowSize = std::get<0>(GetParam());
    runtime::device().language = std::get<1>(GetParam());
    startOnline();
    logInAsAda();
    openModuleByTile();
    // Brings the count to 1 for the template. The click on "1" further down makes it 2 for the
    // project saved to the service.
    click(findButton(stage(), "0"));
    const QString path = runtime::desktopPath("start.smp");
    ASSERT_NO_FATAL_FAILURE(saveLocally(path));
    const QString thumbnail = runtime::desktopPath("start.png");
    // A plain green picture of the module's own colour serves as the template's thumbnail.
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(0x00C000);
    ASSERT_TRUE(picture.save(thumbnail));
    service.run({"add-template", path, thumbnail, "--module", "7", "--name", "One cube"});
    click(findButton(stage(), "1"));
    saveToCloud("Orbits");

    press(Key::O, {.control = true});
    // The cast gives null both for no dialog and for another kind of dialog, so the wait goes on
    // until the file chooser itself is open and no longer busy.
    ASSERT_TRUE(waitUntil([] { return dynamic_cast<FileChooser*>(Modal::current()) && !BusyIndicator::isOpen(); }));
    advance(1s);
    check("file-chooser");
    press(Key::Escape);
    settle();
    // The first chooser must be gone, or the click on the menu button below would not reach it.
    ASSERT_EQ(Modal::current(), nullptr);

    click(bar().btnFileMenu());
    settle();
    click(findButton(stage(), term("OPEN_TEMPLATE")));
    ASSERT_TRUE(waitUntil([] { return dynamic_cast<TemplateChooser*>(Modal::current()) && !BusyIndicator::isOpen(); }))
        << dialogText();
    // An open chooser may still be empty. The check needs the template tiles, since their names
    // are among the texts to measure.
    ASSERT_TRUE(waitUntil([] { return find<TemplatesTileList>(*Modal::current())->list().itemCount() > 0; }));
    advance(1s);
    check("template-chooser");
}

// Two sizes with two languages give four runs of each of the two tests.
INSTANTIATE_TEST_SUITE_P(, PageLooks,
                         testing::Combine(testing::Values(QSize(1024, 700), QSize(1920, 1080)),
                                          testing::Values("en", "de")));

} // namespace
} // namespace lm::test
