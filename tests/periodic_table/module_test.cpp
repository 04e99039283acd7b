#include "table_harness.h"

#include "dialogs/modals/modal.h"
#include "foundation/globals/shell_state.h"
#include "input/accessibility/accessibility_hint.h"
#include "model/records/module_info.h"
#include "model/records/user.h"
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/lang/locale.h"
#include "periodic_table/scene/table_container.h"
#include "periodic_table/view/logo_panel.h"
#include "platform/display/text/bitmap_font.h"
#include "platform/display/text/fonts.h"
#include "platform/engine/view.h"
#include "platform/runtime/settings.h"
#include "shell/modules/module_class.h"
#include "support/fake_machine.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm::kelvorn {
namespace {

using testing::ElementsAre;

using Module = TableHarness;

TEST_F(Module, ARestartInTheMiddleOfAnythingLeavesOneOfEverything) {
    open();
    const auto overview = view().camera()->position();
    const auto restartAndRest = [&] {
        module().restart();
        advance(6s);
        return std::tuple(Object::liveCount(), Clock::pendingTimerCount(), view().scene()->children().size(),
                          view().camera()->children().size());
    };
    const auto atRest = restartAndRest();
    const Weak<display::BitmapFont> firstFont = AppAssets::titleFont();

    // Each of these leaves a timer behind: the ripple, the camera's fit, the zoom, the atom and the tab.
    app().setScaler(app().dataCtrl().propertyList.getScales().front());
    app().setCategory(element("Fe")->category());
    app().selectElement(element("Fe"));
    app().showSelectedElement();
    tapTab(SideListPanel::TAB_ID_ELEMENTS);
    EXPECT_EQ(restartAndRest(), atRest);

    EXPECT_EQ(test::findAll<MainUI>(stage()).size(), 1u);
    EXPECT_EQ(std::ranges::count_if(view().scene()->children(),
                                    [](const auto& node) { return as<TableContainer>(node) != nullptr; }),
              1);
    EXPECT_FALSE(firstFont);
    EXPECT_EQ(display::findBitmapFont("myriadProGlow160"), AppAssets::titleFont());
    EXPECT_THAT(openPanels(), testing::IsEmpty());
    EXPECT_THAT(view().camera()->position(), test::IsAt(overview, 0.1));
    EXPECT_EQ(colorsOf("Fe"), "full");
    const double distance = camera().distance();
    wheel(bareStage(), 1);
    EXPECT_NE(camera().distance(), distance);
}

TEST_F(Module, ARestartLeavesTheShellsAnimationsRunning) {
    open();
    press(Key::F10);
    ASSERT_TRUE(AccessibilityHint::current());
    advance(AccessibilityHint::DefaultTime + 50ms); // The banner fades out now.
    module().restart();
    advance(1s);
    EXPECT_FALSE(test::find<AccessibilityHint>(stage())) << "a banner left over the table takes its taps";

    Modal::alert("Saved.");
    module().restart(); // While the dialog fades in.
    advance(1s);
    ASSERT_TRUE(Modal::current());
    EXPECT_EQ(Modal::current()->alpha(), 1);
}

TEST_F(Module, AStillTablePaintsNoFrames) {
    open();
    openInfo("Fe");
    press(Key::Escape);
    advance(5s);
    const auto painted = window().changedFrameCount();
    advance(2s);
    EXPECT_EQ(window().changedFrameCount(), painted);
    tapCube("Fe");
    EXPECT_GT(window().changedFrameCount(), painted);
}

// F8 turns the table by a step at every frame, each of them painted, until the pan limit holds the camera; from there
// on nothing is painted, though the turn stays on. So a turn by F8 is a run of frames, not a rate.
TEST_F(Module, F8TurnsTheTableAStepAFrameUntilThePanLimitHoldsIt) {
    open();
    rest();
    const double start = camera().panAngle();
    press(Key::F8);
    const auto painted = window().changedFrameCount();
    advanceFrames(30);
    EXPECT_EQ(window().changedFrameCount() - painted, 30);
    EXPECT_GT(camera().panAngle(), start);

    advance(20s);
    EXPECT_EQ(camera().panAngle(), camera().maxPanAngle());
    const auto held = window().changedFrameCount();
    advance(2s);
    EXPECT_EQ(window().changedFrameCount(), held);
}

TEST_F(Module, TheLogoOpensTheSiteOfTheInstallation) {
    runtime::settings().siteUrl = "https://school.example";
    open();
    click(test::find<LogoPanel>(ui()));
    EXPECT_THAT(test::fakeDesktop().openedUrls, ElementsAre("https://school.example"));
}

TEST_F(Module, InThePlatformItSpeaksTheUsersLanguageAndKeepsBelowTheMenuBar) {
    startPlatform();
    User::getInstance().setLanguageByAbbreviation("pt-br");
    openModule(describe(moduleClass<RevedizaVarezModule>()));
    rest();
    saveShot("platform");
    tapCube("Fe");
    EXPECT_THAT(test::visibleTexts(ui()), testing::Contains("Ferro"));
    EXPECT_GT(ui().listPanel().y(), 0);
    EXPECT_EQ(ui().listPanel().y(), shellState().menuBarBottom);
}

struct SystemLanguage {
    const char* tag;
    const char* iron;
};

/// A language and a run of atomic numbers: the whole table in one language takes minutes under the sanitizers on a busy
/// machine, so each test walks a quarter of it.
struct ElementRun {
    SystemLanguage language;
    int first, last;
};

class Languages : public TableHarness, public testing::WithParamInterface<ElementRun> {};

TEST_P(Languages, EveryElementOpensWithItsWholeNameAndAllItsElectrons) {
    const auto& [language, first, last] = GetParam();
    open(language.tag);
    EXPECT_EQ(element("Fe")->name(), language.iron);
    const Elements& all = app().dataCtrl().elements();
    const auto start = std::ranges::find(all, first, &Element::atomic);
    ASSERT_NE(start, all.end());
    openInfo((*start)->symbol());
    for (int atomic = first; atomic <= last; ++atomic) {
        const Element& shown = *app().selectedElement();
        ASSERT_EQ(shown.atomic(), atomic);
        EXPECT_THAT(test::visibleTexts(ui()), testing::IsSupersetOf({shown.name(), shown.category()->name}));
        for (const QChar letter : shown.name())
            EXPECT_TRUE(AppAssets::titleFont()->glyph(letter.unicode())) << shown.name().toStdString();

        const std::vector<int>& shells = scene().atom().atom()->lp();
        EXPECT_EQ(std::accumulate(shells.begin(), shells.end(), 0), atomic);
        app().showNextElement();
        ASSERT_TRUE(advanceUntil([&] { return scene().atom().isActive(); }));
    }
    // The next one follows the last of the run; after the last of all, the first comes again.
    EXPECT_EQ(app().selectedElement()->atomic(), last == 118 ? 1 : last + 1);
}

std::vector<ElementRun> elementRuns() {
    constexpr SystemLanguage Systems[] = {{"fr-FR", "Iron"}, {"pt-PT", "Ferro"}, {"de", "Eisen"}, {"es-MX", "Hierro"}};
    constexpr std::pair<int, int> Runs[] = {{1, 30}, {31, 60}, {61, 90}, {91, 118}};
    std::vector<ElementRun> all;
    for (const SystemLanguage& language : Systems)
        for (const auto& [first, last] : Runs)
            all.push_back({language, first, last});
    return all;
}

INSTANTIATE_TEST_SUITE_P(System, Languages, testing::ValuesIn(elementRuns()), [](const auto& info) {
    return std::string(info.param.language.tag, 2) + "_" + std::to_string(info.param.first) + "_" +
           std::to_string(info.param.last);
});

} // namespace
} // namespace lm::kelvorn
