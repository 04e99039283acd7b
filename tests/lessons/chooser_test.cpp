/*
 * Drives the model chooser through the shell with taps, keys and stepped time, and checks what it
 * shows, announces and leaves behind on closing. A small lesson module supplies a hand-written
 * taxonomy with four models. The fixture opens that module and logs promise callbacks and chooser
 * notifications in one shared list, so a test can compare their order across both channels. A test
 * opens the chooser, lets its animation run, acts on the active page and reads the log. A local
 * server answers where projects are requested; the last test needs no shell.
 */
#include "controls/lists/lm_list.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "foundation/globals/shell_state.h"
#include "input/accessibility/accessibility.h"
#include "lessons/catalogue/lpl_asset.h"
#include "lessons/chooser/lpl_breadcrumb.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/module/lpl_module.h"
#include "lists/tiles/tile_grid.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/user.h"
#include "platform/kit/base/focus_manager.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/navigation/screen_manager.h"
#include "support/fake_machine.h"
#include "support/find.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"
#include "support/test_server.h"

namespace lm::lessons {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// Two groups of the same name and size, a third group, and a model that the catalogue lacks.
constexpr const char* Taxonomy = R"(<app><taxonomy>
  <node id="matter" wkey="Matter" level="do">
    <group id="left" wkey="Cells" level="ki"><item id="a" wkey="Atom" level="_"/><item id="b" wkey="Bond" level="_"/></group>
    <group id="right" wkey="Cells" level="ki"><item id="c" wkey="Cell" level="_"/><item id="d" wkey="Dust" level="_"/></group>
    <group id="crystals" wkey="Crystals" level="ki"><item id="e" wkey="Edge" level="_"/></group>
  </node>
  <node id="unseen" wkey="Unseen" level="do"><item id="f" wkey="Far" level="_"/></node>
</taxonomy></app>)";

/// A lesson module in its least form: a taxonomy, and a model shown or none.
class LessonSample final : public test::SampleModule, public ILPLModule {
public:
    // Gives models to the nodes a, b, c and e. The nodes d and f stay without one, which is what
    // lets a test tap "Dust" and meet the alert for a model that is not available.
    LessonSample() {
        taxonomy.parseData(codec::XmlElement::parse(Taxonomy));
        for (const auto* id : {"a", "b", "c", "e"}) {
            const auto model = make<LPLAssetBase>();
            model->setId(id);
            taxonomy.getNode(id)->lplmodel = model;
            // A node holds its model only weakly (lesson_module_test.cpp locks lplmodel before
            // comparing it), so this list is what keeps the models alive.
            models.push_back(model);
        }
    }

    TaxonomyModel* taxonomyModel() const override { return &taxonomy; }
    Ref<ILPLAsset> currentLPL() const override { return current; }
    Ref<AppController> appController() const override { return nullptr; }
    Ref<MainUI> mainUI() const override { return nullptr; }
    // Loads nothing: a choice is observed through the notification, and current changes only where
    // a test assigns it.
    bool loadLPL(const Ref<ILPLAsset>&) override { return false; }
    std::vector<Ref<VersionData>> getVersionData() const override { return {}; }

    // Mutable because taxonomyModel() is const yet has to hand out a pointer through which the
    // tree can be changed.
    mutable TaxonomyModel taxonomy;
    std::vector<Ref<ILPLAsset>> models;
    Ref<ILPLAsset> current;
};

class Chooser : public test::ShellHarness {
public:
    // Points the service paths at the local server and marks the service reachable before the
    // module opens. A test that wants to be offline clears the flag again before it opens the
    // chooser.
    void SetUp() override {
        startPlatform();
        Path::setDomainServices(server.url());
        session().serviceReachable = true;
        openModule(describe(moduleClass<LessonSample>()));
        settle();
        for (const auto& name : {NotificationCenter::ON_LPL_CHOOSER_SELECT, NotificationCenter::ON_LPL_CHOOSER_CLOSE})
            NotificationCenter::addEventListener(name, Owner::none(), [this, name](NotificationEvent& event) {
                // The closing notification carries no model, so it is logged as the bare name,
                // while a choice of Bond is logged as "ON_LPL_CHOOSER_SELECT b". The name is
                // captured by value because the loop variable is gone when the event comes.
                const auto model = event.data<ILPLAsset>();
                calls << QString(name.text()) + (model ? " " + model->id() : "");
            });
    }

    static LessonSample& lesson() { return module<LessonSample>(); }
    // Builds a callback that adds its name to the same log as the notifications. The name is
    // copied into it, since the callback outlives this call.
    Callback<> note(const QString& name) {
        return {Owner::none(), [this, name] { calls << name; }};
    }
    // Attaches both handlers before time moves on, then waits long enough for the dialog to have
    // opened. Without that wait, the first tap of a test would meet a dialog still in motion.
    void open() {
        if (const auto promise = LPLModelChooser::show())
            promise->onCancel(note("cancel")).onSelectedFile(note("selected"));
        advance(600ms);
    }
    /// The tiles of the page on show, by their labels.
    QStringList tiles() {
        QStringList labels;
        // Without a chooser, or with a page of another kind on show, the list stays empty, so the
        // caller's comparison fails with readable labels instead of a crash.
        if (const auto chooser = LPLModelChooser::current())
            if (const auto page = as<LPLListScreen>(chooser->listViews()->activeScreen()))
                for (const auto& item : page->listItems())
                    labels << item->label;
        return labels;
    }
    // Taps by position, not by label, because two tiles of the first page are both called "Cells".
    // It needs an open chooser with a list page active.
    void tapTile(int index) {
        const auto page = as<LPLListScreen>(LPLModelChooser::current()->listViews()->activeScreen());
        // Brings the renderers up to date with the page's data, so that the search below meets
        // tiles with their current indices.
        page->validate();
        for (const auto& tile : test::findAll<LPLListItemRenderer>(*page))
            if (tile->index() == index)
                return click(*tile);
        // FAIL returns from this helper alone; the calling test carries on with its next line.
        FAIL() << "no tile " << index;
    }
    QStringList crumbs() {
        QStringList labels;
        for (const auto& item : LPLModelChooser::current()->breadcrumb()->entries())
            labels << item->label;
        return labels;
    }
    static QString screen() { return shellState().activeScreenID; }

    test::TestServer server;
    QStringList calls;
};

// Walks down into the second group, back by the breadcrumb, down into the first group and on to
// Bond. It also pins the order in which a choice is reported: the promise first, then the
// selection, then the closing.
TEST_F(Chooser, AModelIsChosenFromTheFirstTreeAndReportedInOrder) {
    open();
    const auto first = LPLModelChooser::current();
    ASSERT_TRUE(first);
    EXPECT_EQ(LPLModelChooser::show(), first->promise()) << "one chooser at a time";
    EXPECT_THAT(tiles(), ElementsAre("Cells", "Cells", "Crystals"));
    EXPECT_THAT(crumbs(), ElementsAre("Matter"));

    tapTile(1);
    // The path changes with the tap itself, before the page has finished sliding; the tiles are
    // compared only after the wait.
    EXPECT_THAT(crumbs(), ElementsAre("Matter", "Cells"));
    // While the page slides in, the way back is refused.
    first->breadcrumb()->list()->setSelectedIndex(0);
    EXPECT_THAT(crumbs(), ElementsAre("Matter", "Cells"));
    advance(500ms);
    EXPECT_THAT(tiles(), ElementsAre("Cell", "Dust")) << "the second group of that name opens its own page";
    first->breadcrumb()->list()->setSelectedIndex(0);
    advance(500ms);
    EXPECT_THAT(crumbs(), ElementsAre("Matter"));
    EXPECT_THAT(tiles(), ElementsAre("Cells", "Cells", "Crystals"));
    // Adds the very entry that is already there, so the breadcrumb has to recognise it and stay at
    // one.
    first->breadcrumb()->addItem(first->breadcrumb()->entries().front());
    EXPECT_THAT(crumbs(), ElementsAre("Matter")) << "an entry once";
    // Gives the breadcrumb's list frames in which to build its renderers before they are counted.
    advanceFrames(2);
    const auto entries = test::findAll<LPLBreadcrumbItemRenderer>(*first->breadcrumb());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries.front()->showsArrow());

    tapTile(0);
    advance(500ms);
    EXPECT_THAT(tiles(), ElementsAre("Atom", "Bond"));
    tapTile(1);
    EXPECT_THAT(calls, ElementsAre("selected", "ON_LPL_CHOOSER_SELECT b", "ON_LPL_CHOOSER_CLOSE"));
    // The chooser stops being current within the tap. The modal is checked only after its closing
    // animation has had time to run.
    EXPECT_FALSE(LPLModelChooser::current());
    advance(600ms);
    EXPECT_EQ(Modal::current(), nullptr);
}

TEST_F(Chooser, TheKeysGoOnInTheListOfEachPageThatReplacesTheOneTheyWorkedIn) {
    open();
    const auto chooser = LPLModelChooser::current();
    // Looks the grid up anew on each call, since every page has its own. A stored pointer would
    // still name the grid of the page that was left.
    const auto gridOnShow = [&]() -> kit::Control* {
        return as<LPLListScreen>(chooser->listViews()->activeScreen())->grid().get();
    };
    const auto first = gridOnShow();
    // Limited to ten steps, so a focus that does not arrive ends in the assertion below and not in
    // an endless loop.
    for (int tabs = 0; tabs < 10 && kit::FocusManager::focusedControl() != first; ++tabs)
        press(Key::Tab);
    ASSERT_EQ(kit::FocusManager::focusedControl(), first);

    // The first Right lands on tile 0 and the second on tile 1, so Space opens the second "Cells".
    // After the way back, a single Right again means tile 0 and opens Atom and Bond.
    press(Key::Right);
    press(Key::Right);
    press(Key::Space);
    advance(500ms);
    ASSERT_THAT(tiles(), ElementsAre("Cell", "Dust"));
    EXPECT_EQ(kit::FocusManager::focusedControl(), gridOnShow()) << "the group's page takes the focus";

    // Back by the breadcrumb's first entry: the focus goes on in the page that comes back.
    chooser->breadcrumb()->list()->setSelectedIndex(0);
    advance(500ms);
    ASSERT_THAT(tiles(), ElementsAre("Cells", "Cells", "Crystals"));
    EXPECT_EQ(kit::FocusManager::focusedControl(), gridOnShow());
    press(Key::Right);
    press(Key::Space);
    advance(500ms);
    ASSERT_THAT(tiles(), ElementsAre("Atom", "Bond"));
    press(Key::Right);
    press(Key::Space);
    EXPECT_THAT(calls, ElementsAre("selected", "ON_LPL_CHOOSER_SELECT a", "ON_LPL_CHOOSER_CLOSE"));
}

TEST_F(Chooser, ItIsSaidAsItOpensTakesTheKeysAtOnceAndNamesItsLists) {
    // Waits a second so that pending announcements are spoken, then takes them. It is also called
    // with its result dropped, so that the next exact comparison starts from silence.
    const auto spoken = [this] {
        advance(1s);
        return test::hearSpeech();
    };
    test::fakeProcesses();
    Accessibility::setSpeechEnabled(true);
    advance(3s);
    spoken();
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        User::getInstance().setLanguageByAbbreviation(language);
        // Looked up after the language is set, so the expected words are in the language that the
        // chooser speaks in this round.
        const QString hint = term("SPEECH::USE_ARROW_KEYS_FOR_NAVIGATION"), list = ", " + term("ROLE_LIST");
        open();
        EXPECT_THAT(spoken(), ElementsAre(term("lpl::CHOOSER") + ", " + term("ROLE_DIALOG") + ". Matter" + list, hint));
        // No Tab first: the arrows and Space work in the first page at once.
        press(Key::Right);
        press(Key::Space);
        advance(500ms);
        ASSERT_THAT(tiles(), ElementsAre("Atom", "Bond"));
        EXPECT_THAT(spoken(), Contains("Cells" + list));
        const auto chooser = LPLModelChooser::current();
        // The path list is reached by Tab within ten steps. If it is not, the expectation below
        // finds no announcement of it.
        for (int tabs = 0; tabs < 10 && kit::FocusManager::focusedControl() != chooser->breadcrumb()->list().get();
             ++tabs)
            press(Key::Tab);
        EXPECT_THAT(spoken(), Contains(term("lpl::CHOOSER_PATH") + list));
        // The handler is added to the promise of a chooser that is already open. The check uses
        // Contains, because other entries are logged beside this one.
        chooser->promise()->onSelectedFile(note("chosen"));
        tapTile(0);
        advance(1s);
        // The next round depends on this: while a chooser is open, show() returns the existing
        // promise, and nothing new would be announced.
        ASSERT_FALSE(LPLModelChooser::current());
        EXPECT_THAT(calls, Contains("chosen"));
        calls.clear();
        spoken();
    }
}

// Index 1 opens the second group, and index 1 there is Dust with the id d, which the fixture left
// without a model. The alert lies on top of the chooser, and neither a callback nor a notification
// is logged.
TEST_F(Chooser, AModelThatTheCatalogueLacksIsAlertedAndTheChooserStays) {
    open();
    tapTile(1);
    advance(500ms);
    tapTile(1);
    advance(600ms);
    EXPECT_THAT(test::visibleTexts(*Modal::current()), testing::Contains(term("lpl::MODEL_NOT_AVAILABLE")));
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_TRUE(LPLModelChooser::current());
}

TEST_F(Chooser, CancelAndEscapeLeaveTheModuleOnlyWithoutAModel) {
    // The screen as it is inside the module. A later difference from it means that the module was
    // left.
    const QString application = screen();
    struct Case {
        const char* way;
        bool hasModel;
        QStringList calls;
        bool staysInModule;
    };
    // Cancel also fires the promise's cancel callback, while Escape brings the closing
    // notification alone. Whether the module stays depends on the model, not on the way out.
    const Case cases[] = {
        {"cancel", true, {"cancel", "ON_LPL_CHOOSER_CLOSE"}, true},
        {"escape", true, {"ON_LPL_CHOOSER_CLOSE"}, true},
        {"escape", false, {"ON_LPL_CHOOSER_CLOSE"}, false},
        {"cancel", false, {"cancel", "ON_LPL_CHOOSER_CLOSE"}, false},
    };
    for (const auto& [way, hasModel, expected, staysInModule] : cases) {
        SCOPED_TRACE(std::string(way) + (hasModel ? " with a model" : " without"));
        // The third case leaves the module, so the fourth finds another screen and opens the
        // module again. The first three run in the one that SetUp opened.
        if (screen() != application) {
            openModule(describe(moduleClass<LessonSample>()));
            settle();
        }
        // Fetched through lesson() in each round, because a module opened again is a new object
        // with models of its own.
        lesson().current = hasModel ? lesson().models.front() : nullptr;
        open();
        if (QString(way) == "cancel")
            click(*test::findButton(stage(), Word::CANCEL().toUpper()));
        else
            press(Key::Escape);
        settle();
        // Compares the log and empties it in one step, so that each case starts with a clean one.
        EXPECT_EQ(std::exchange(calls, {}), expected);
        EXPECT_EQ(screen() == application, staysInModule);
        EXPECT_FALSE(LPLModelChooser::current());
    }
}

// Follows a server error from request to alert. The overlay must be gone by the time the alert
// shows, and the chooser closes without a callback or a closing notification.
TEST_F(Chooser, AFailedProjectsRequestTakesTheBusyOverlayAwayBeforeItsAlert) {
    server.answer("/api/files", {.status = 500, .body = R"({"code":500,"message":"The files are resting."})"});
    open();
    click(*test::findButton(stage(), Word::PROJECTS().toUpper()));
    ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
    advance(600ms);
    ASSERT_TRUE(Modal::current());
    EXPECT_THAT(test::visibleTexts(*Modal::current()), testing::Contains("The files are resting."));
    EXPECT_FALSE(BusyIndicator::isOpen());
    EXPECT_FALSE(LPLModelChooser::current());
    EXPECT_THAT(calls, IsEmpty()) << "closed quietly";
}

// Keeps the server from finishing its answer, so the chooser is closed in the middle of a request
// and nothing but its closing can remove the overlay.
TEST_F(Chooser, ClosedWhileItsProjectsAreAskedForTheChooserTakesTheBusyOverlayAlong) {
    server.answer("/api/files", {.body = R"({"code":200,"data":[]})", .delivery = test::TestServer::Delivery::Stalls});
    open();
    click(*test::findButton(stage(), Word::PROJECTS().toUpper()));
    // Escape must come after the request has reached the server; pressed earlier, it would test a
    // chooser that had asked for nothing.
    ASSERT_TRUE(waitUntil([&] { return !server.requests().empty(); }));
    ASSERT_TRUE(BusyIndicator::isOpen());
    press(Key::Escape);
    settle();
    EXPECT_FALSE(LPLModelChooser::current());
    EXPECT_FALSE(BusyIndicator::isOpen()) << "the overlay would take every touch for good";
    server.release();
}

// With customChooser set, show() passes on the promise that it returns and opens no modal. close()
// then has nothing to announce, and the promise stays usable: a handler added afterwards still
// hears the cancel.
TEST_F(Chooser, ACustomChooserGetsThePromiseInsteadOfADialog) {
    Ref<ModelChooserPromise> handed;
    LPLModelChooser::customChooser = [&](const Ref<ModelChooserPromise>& promise) { handed = promise; };
    const auto promise = LPLModelChooser::show();
    EXPECT_EQ(promise, handed);
    LPLModelChooser::close();
    advance(600ms);
    EXPECT_FALSE(Modal::current());
    EXPECT_THAT(calls, IsEmpty());
    promise->onCancel(note("cancel"));
    promise->dispatchOnCancel();
    EXPECT_THAT(calls, ElementsAre("cancel"));
}

TEST_F(Chooser, OfflineTheProjectsViewIsEmptyAndNothingIsAskedOrRetried) {
    // Cleared after SetUp has opened the module, so only the chooser meets the missing service.
    session().serviceReachable = false;
    open();
    const auto projects = test::findButton(stage(), Word::PROJECTS().toUpper());
    click(*projects);
    advance(600ms);
    EXPECT_TRUE(LPLModelChooser::current()->showsProjects());
    EXPECT_EQ(Modal::current(), LPLModelChooser::current().get()) << "no question on top";
    // Further clicks on the same button must not start the request that the first one left out.
    click(*projects);
    click(*projects);
    advance(600ms);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(BusyIndicator::isOpen());
}

// Tests the edges of the three widths, which lie 448 apart: 488, 936 and 1384. A width is taken
// once the stage has 200 to spare: 1584 - 200 = 1384 and 1136 - 200 = 936, while one unit less
// falls back to the next smaller. The smallest also holds on a stage of 400, which is narrower
// than the list.
TEST(LessonModelLists, ColumnsFollowTheStageWidth) {
    // The expected sizes are those at a scale of one, so the shared setting is fixed before the
    // first call.
    globals().uiScale = 1;
    const std::pair<double, double> cases[] = {{1584, 1384}, {1583, 936}, {1136, 936}, {1135, 488}, {400, 488}};
    for (const auto& [stage, width] : cases) {
        const auto size = LPLListViews::listProperties(stage);
        EXPECT_EQ(size.width, width) << stage;
        EXPECT_EQ(size.height, 856);
    }
}

} // namespace
} // namespace lm::lessons
