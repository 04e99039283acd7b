/*
 * Drives the file, local-store and template choosers through simulated clicks, key presses and
 * stage sizes, and checks what they request, show and report. A shared fixture answers the file
 * list from a test server and hands the choosers stub actions that either note a word in `calls`
 * or park the load's handlers in `load`. A test typically sets the server's answer, opens a
 * chooser, lets it settle, picks or declines, and fires a parked handler itself to decide how the
 * load ends. The answer has to be set before the chooser opens, because opening it sends the
 * request.
 */
#include "dialogs/feedback/busy_indicator.h"
#include "lists/choosers/file_chooser.h"
#include "lists/choosers/mobile_file_chooser.h"
#include "lists/choosers/template_chooser.h"
#include "lists/files_tile_list.h"
#include "lists/list_fixture.h"
#include "lists/tiles/tile_renderer.h"
#include "model/config/config.h"
#include "model/records/local_storage_file.h"
#include "platform/runtime/files.h"
#include "platform/runtime/http_loader.h"
#include "services/lang/message.h"
#include "services/lang/word.h"
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_templates.h"
#include "theme/lumetra_theme.h"

namespace lm::test {
namespace {

using testing::Contains;
using testing::UnorderedElementsAre;

// Nothing is really loaded here: a test plays the loader's part by calling `load.success`,
// `load.error` or `load.cancel` after the click that stored them. Each new load overwrites the
// handlers of the one before.
struct Choosers : ListFixture {
    /// The handlers of the load that a chooser set off last.
    struct {
        Callback<> success, error, cancel;
    } load;
    ChooserActions actions;

    Choosers() {
        Config::init();
        moduleCatalog().running = module("Atoms");
        actions.loadProject = noteFile();
        actions.createNewProject = note("new");
        actions.nothingOpened = note("nothing");
        actions.loadLocalProject = {Owner::none(), [this](Callback<> success, Callback<> error, Callback<> cancel) {
                                        load = {success, error, cancel};
                                    }};
        // Only the last part of the path is recorded, so expectations don't depend on the
        // directory. A file that was picked has no cancel handler, so `load.cancel` is empty after
        // this action.
        actions.openFile = {Owner::none(), [this](const QString& path, Callback<> success, Callback<> error) {
                                calls << QFileInfo(path).fileName();
                                load = {success, error, {}};
                            }};
    }

    // Names repeat in a cycle of three and hashes alternate, so `serveFiles(2)` lists "Noble
    // gases" with "blue" and the long metals title with "red". A count of 0 gives a valid reply
    // with an empty list, which is not the same case as a failed request.
    void serveFiles(int count) {
        const QStringList names{"Noble gases", "Metals and their uses in everyday life and industry", "Halogens"};
        QStringList entries;
        for (int index = 0; index < count; ++index)
            entries << QString(R"({"name":"%1","file_hash":"%2"})").arg(names[index % 3], index % 2 ? "red" : "blue");
        const QString body = R"({"data":{"path":{"files_thumbs_url":"%1/{hash}"},"files":[%2]}})";
        // Both arguments go into one `arg` call, so a percent sign in the first could not be taken
        // for the second placeholder.
        server.answer("/api/files", {.body = body.arg(server.url(), entries.join(',')).toUtf8()});
    }
    static void runLessonPlayer() {
        AppsHandler::init(
            codec::XmlElement::parse(R"(<modules><module id="lesson" fileTypeId="3" extension="lpl"/></modules>)"));
        moduleCatalog().running = moduleCatalog().modules.front();
    }
    // Waits for the requests first and moves the clock afterwards. A failed assertion here leaves
    // only this helper; the calling test carries on.
    void settle() {
        ASSERT_TRUE(waitUntil([] { return runtime::HttpLoader::activeCount() == 0; }));
        advance(600ms);
    }
    void showFileChooser() {
        FileChooser::show(actions, note("cancel"));
        settle();
    }
    void showStore(int count = 1) {
        MobileFileChooser::Entries entries;
        for (int index = 0; index < count; ++index)
            entries.push_back(make<LocalStorageFile>(Value::map({{"name", "Salts"}, {"filePathName", "salts.smp"}})));
        MobileFileChooser::show(actions, entries, note("opened"), note("failed"), note("cancel"));
        settle();
    }
    void expectAllGone() {
        advance(600ms);
        EXPECT_FALSE(Modal::current());
        EXPECT_FALSE(BusyIndicator::isOpen());
    }
    QRectF boundsOf(const QString& label) { return findButton(stage(), label)->boundsIn(nullptr); }
};

TEST_F(Choosers, OneFileChooserListsTheModulesOwnFilesAndOpensThePickedOne) {
    serveFiles(3);
    showFileChooser();
    // The second chooser takes the place of the first. The exact match on `calls` below also shows
    // that the replaced one reported no cancellation.
    showFileChooser();
    const auto fields = server.requests().front().fields;
    EXPECT_THAT((QStringList{fields["moduleId"], fields["creatorId"]}), ElementsAre("7", "7"));

    click(findAll<TileRenderer>(stage()).at(2));
    EXPECT_THAT(calls, ElementsAre("Halogens"));
    expectAllGone();
}

TEST_F(Choosers, EveryWayOfDecliningCancelsOnceAndSaysThatNothingWasOpened) {
    // The matcher leaves the order of the two words open but fails if either is missing or comes
    // twice.
    const auto expectDeclined = [this](const char* way) {
        SCOPED_TRACE(way);
        expectAllGone();
        EXPECT_THAT(takeCalls(), UnorderedElementsAre("cancel", "nothing"));
    };
    serveFiles(1);
    showFileChooser();
    clickButton(Word::CANCEL());
    expectDeclined("the button");

    // Opened directly, since `showFileChooser` would wait until the list had arrived.
    FileChooser::show(actions, note("cancel"));
    press(Key::Escape);
    expectDeclined("Escape before the list has come");

    serveFiles(0);
    showFileChooser();
    EXPECT_THAT(visibleTexts(stage()), Contains(Message::NO_FILES_AVAILABLE__SHOULD_LOAD_LOCALLY()));
    // With no files to list, the chooser asks whether to load locally. Yes leads to
    // `loadLocalProject`, and cancelling there has to count as declining the chooser itself.
    clickButton(Word::YES());
    load.cancel();
    expectDeclined("the system's dialog");

    session().serviceReachable = false;
    showFileChooser();
    clickButton(Word::NO());
    expectDeclined("no, offline");
    showFileChooser();
    press(Key::Escape);
    expectDeclined("Escape on the question");
}

TEST_F(Choosers, AFailedListLeavesOnlyAnAlertThatCanBeClosed) {
    server.answer("/api/files", {.body = R"({"code":5,"message":"Try later"})"});
    showFileChooser();
    EXPECT_THAT(visibleTexts(stage()), Contains("Try later"));
    clickButton(Word::OK());
    expectAllGone();
    // A failure is not a cancellation, so "cancel" must be absent.
    EXPECT_THAT(calls, ElementsAre("nothing"));
}

TEST_F(Choosers, BrowsingClosesTheChooserUnlessItIsCancelled) {
    serveFiles(1);
    showFileChooser();
    clickButton(Word::OPEN_LOCAL_FILE());
    // Cancelling the local load must leave the chooser open, which the second click on the same
    // button relies on. The error that follows closes it and accounts for the single "nothing".
    load.cancel();
    advance(600ms);
    clickButton(Word::OPEN_LOCAL_FILE());
    load.error();
    expectAllGone();
    EXPECT_THAT(takeCalls(), ElementsAre("nothing"));

    showFileChooser();
    clickButton(Word::OPEN_LOCAL_FILE());
    load.success();
    EXPECT_FALSE(Modal::current());
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(Choosers, ASlowLoadFromTheLocalStoreStillReports) {
    BusyIndicator::show();
    showStore();
    click(find<TileRenderer>(stage()));
    // The handlers must still work long after the pick, and the indicator shown at the start must
    // be gone at the end.
    advance(10s);
    load.success();
    EXPECT_THAT(calls, ElementsAre("salts.smp", "opened"));
    expectAllGone();
}

TEST_F(Choosers, TheButtonsAreArrangedForTheStage) {
    serveFiles(1);
    showFileChooser();
    // Measured anew on each call, because every resize moves the buttons.
    const auto cancel = [this] { return boundsOf(Word::CANCEL()); };
    const auto browse = [this] { return boundsOf(Word::OPEN_LOCAL_FILE()); };
    const QRectF grid = find<FilesTileList>(stage())->boundsIn(nullptr);
    EXPECT_EQ(cancel().left(), grid.left());
    EXPECT_EQ(browse().right(), grid.right());

    resize(900, 650);
    EXPECT_EQ(browse().topLeft(), cancel().topRight() + QPointF(40, 0));
    EXPECT_NEAR(cancel().united(browse()).center().x(), 450, 1);

    resize(700, 900);
    saveShot("chooser-narrow");
    // The buttons are stacked at full width: 700 less a margin of 40 on either side is 620. The
    // second starts at 620 + 100 + 40 = 760 and ends at 860, again 40 above the bottom edge.
    EXPECT_EQ(cancel(), QRectF(40, 620, 620, 100));
    EXPECT_EQ(browse(), QRectF(40, 760, 620, 100));
}

TEST_F(Choosers, TheTemplateChooserStartsAProjectOrSaysWhyItCannot) {
    const auto showTemplates = [this] {
        TemplateChooser::show(actions);
        settle();
    };
    serveFiles(1);
    showTemplates();
    EXPECT_EQ(server.requests().front().fields["inTemplates"], "true");
    click(find<TileRenderer>(stage()));
    showTemplates();
    clickButton(Word::NEW_PROJECT());
    EXPECT_THAT(calls, ElementsAre("Noble gases", "new"));

    serveFiles(0);
    showTemplates();
    EXPECT_THAT(visibleTexts(stage()), Contains(Message::NO_TEMPLATES_AVAILABLE()));
    clickButton(Word::OK());
    expectAllGone();
}

TEST_F(Choosers, LocalTemplatesFollowThoseOfTheServiceAndStandInForThem) {
    runtime::writeFile(storagePath("templates/en/lesson/_templates.xml"),
                       "<templates><template><title>Local</title><file>local.lpl</file></template></templates>");
    runLessonPlayer();
    ASSERT_TRUE(waitUntil([] { return ModuleTemplates::hasModuleTemplates(*moduleCatalog().running); }));
    // The first element spells out `std::pair` to fix the element type, which lets the second be a
    // bare brace list.
    for (const auto& [served, expected] : {std::pair(2, "Noble gases|Metals|Local"), {0, "Local"}}) {
        serveFiles(served);
        TemplateChooser::show(actions);
        settle();
        QStringList names;
        // Cuts each title at " and", so the long one becomes "Metals", while titles without it
        // stay whole.
        for (const auto& tile : findAll<TileRenderer>(stage()))
            names << tile->speech().section(" and", 0, 0);
        EXPECT_EQ(names.join('|'), expected);
        press(Key::Escape);
    }
}

TEST_F(Choosers, TheLessonPlayerListsWhatAnyModuleCreated) {
    runLessonPlayer();
    serveFiles(1);
    showFileChooser();
    EXPECT_EQ(server.requests().front().fields["moduleId"], "3");
    // Unlike the request for "Atoms", this one must leave out the creator, so that files made by
    // other modules are listed too.
    EXPECT_FALSE(server.requests().front().fields.contains("creatorId"));
}

struct ChooserLooks : Choosers, testing::WithParamInterface<std::tuple<QSize, const char*>> {};

TEST_P(ChooserLooks, EveryButtonLiesOnTheStage) {
    const auto [size, language] = GetParam();
    resize(size.width(), size.height());
    make<LumetraTheme>(stage());
    User::getInstance().setLanguageByAbbreviation(language);
    serveFiles(11);

    const std::pair<const char*, std::function<void()>> choosers[] = {
        {"files", [this] { showFileChooser(); }},
        {"store", [this] { showStore(2); }},
        {"templates", [this] { TemplateChooser::show(actions); }}};
    for (const auto& [name, open] : choosers) {
        open();
        settle();
        // The second call waits for loads that begin while the first one moves the clock.
        settle();
        saveShot(QString("chooser-%1-%2-%3").arg(name).arg(size.width()).arg(language));
        // A button must lie wholly within the stage, though touching its edge is allowed. Buttons
        // without a label are exempt.
        for (const auto& button : findAll<kit::Button>(*Modal::current()))
            EXPECT_TRUE(QRectF({}, size).contains(button->boundsIn(nullptr)) || button->label().isEmpty()) << name;
        press(Key::Escape);
    }
}

// Two sizes and two languages make four runs, each going through the three choosers.
INSTANTIATE_TEST_SUITE_P(, ChooserLooks,
                         testing::Combine(testing::Values(QSize(1024, 700), QSize(1920, 1080)),
                                          testing::Values("en", "de")));

} // namespace
} // namespace lm::test
