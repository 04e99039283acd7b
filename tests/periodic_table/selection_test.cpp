/*
 * Follows the selection of an element through the whole table: cubes, camera, callout, information
 * panel and atom. A first tap on a cube brings the camera close and opens the callout, a second
 * opens the panel with the atom, and Escape or taps beside the table lead back. Tests on the
 * Selection fixture begin with the table open; those on the plain harness open it themselves, so
 * that they can set the window's size first. Animations need rest() before positions are compared,
 * while the set of open panels can be read straight after a key or click.
 */
#include "table_harness.h"

#include "platform/engine/view.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm::kelvorn {
namespace {

using test::IsAt;
using test::visibleTexts;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::UnorderedElementsAre;

class Selection : public TableHarness {
public:
    Selection() { open(); }

    // Returns a copy, so a position kept at the start of a test does not move along with the
    // camera.
    engine::Vector3 cameraPosition() { return view().camera()->position(); }
};

TEST_F(Selection, FromTheTableToIronsAtomAndBack) {
    const auto overview = cameraPosition();
    tapCube("Fe");
    EXPECT_EQ(colorsOf("Fe"), "full");
    EXPECT_EQ(colorsOf("Co"), "dimmed");
    EXPECT_LT(glm::distance(cameraPosition(), cube("Fe").scenePosition()), 45);
    // The match is exact: with the callout open, no other text of the interface may be visible.
    EXPECT_THAT(visibleTexts(ui()), UnorderedElementsAre("Iron", "Transition Metal\n55.845"));

    tapCube("Fe");
    EXPECT_THAT(openPanels(), ElementsAre("info"));
    EXPECT_THAT(visibleTexts(ui()), IsSupersetOf({"Iron", "Fe", "26", "2\n8\n14\n2", "GENERAL", "Atomic number"}));
    ASSERT_TRUE(scene().atom().isActive());
    // A shell's first child holds one node besides the electrons, hence the 1 taken off. The
    // shells add up to the atomic number: 2 + 8 + 14 + 2 = 26.
    std::vector<std::size_t> electrons;
    for (const auto& shell : scene().atom().atom()->layers())
        electrons.push_back(shell->children().front()->children().size() - 1);
    EXPECT_THAT(electrons, ElementsAre(2, 8, 14, 2));

    tapInfoButton("next");
    EXPECT_THAT(visibleTexts(ui()), IsSupersetOf({"Cobalt", "2\n8\n15\n2"}));
    EXPECT_EQ(scene().atom().atom()->element().elementSymbol, "Co");
    EXPECT_FALSE(cube("Fe").isSelected());

    press(Key::Escape);
    rest();
    EXPECT_THAT(openPanels(), IsEmpty());
    // Ni was never selected; its full colour shows that the dimming of the other cubes has ended
    // with the selection.
    EXPECT_EQ(colorsOf("Ni"), "full");
    EXPECT_FALSE(scene().infoCube().isOpened());
    EXPECT_THAT(cameraPosition(), IsAt(overview, 0.1));
    EXPECT_THAT(cube("H").scenePosition(), IsAt(-31.8, 31.5, -4));
}

TEST_F(Selection, TheCalloutStaysAtItsCubeAndLetsTapsThroughItsDescriptionOnly) {
    tapCube("Fe");
    const QPointF before = ui().floatingInfo().position();
    drag({600, 690}, {630, 690});
    rest();
    // Without this check the next one would also pass if the drag had moved nothing. The callout
    // is placed on whole pixels, so the cube's position is rounded before the comparison.
    EXPECT_NE(ui().floatingInfo().position(), before);
    EXPECT_EQ(ui().floatingInfo().position(), app().getSelectedElementViewPosition().toPoint());

    click(test::find<display::TextField>(ui().floatingInfo()));
    EXPECT_EQ(selected(), "Fe");
    // The description is the last text in the callout. A click there reaches the cube behind it,
    // one of those to the left of Fe; which one depends on how wide the text is.
    const QRectF description = test::findAll<kit::TextRenderer>(ui().floatingInfo()).back()->boundsIn(nullptr);
    click(description.center());
    rest();
    EXPECT_THAT(selected(), testing::AnyOf("Cr", "V", "Ti"));

    click(test::find<FloatInfoButton>(ui()));
    EXPECT_THAT(openPanels(), ElementsAre("info"));
}

TEST_F(TableHarness, ACalloutThatNoLongerFitsTheWindowIsBuiltAnewAndStaysOpen) {
    // The size must be set before open(), which makes the window.
    windowSize = QSize(1920, 1080);
    open();
    tapCube("Rf");
    const double wide = ui().floatingInfo().boundsIn(nullptr).width();
    resize(800, 600);
    advanceFrames();
    EXPECT_THAT(openPanels(), ElementsAre("callout"));
    // Full opacity a moment after the resize shows that the new callout does not fade in again.
    EXPECT_EQ(ui().floatingInfo().alpha(), 1);
    EXPECT_LT(ui().floatingInfo().boundsIn(nullptr).width(), 0.8 * wide) << "as narrow as one made for the window";
    EXPECT_THAT(visibleTexts(ui()), UnorderedElementsAre("Rutherfordium", "Transition Metal\n[267]"));
}

/// The callout reaches left from its cube, which the camera brings to the middle of the window: at every size its card,
/// line and button lie within the window, for the cubes at the table's edges and the longest name.
TEST_F(TableHarness, TheCalloutLiesWithinTheWindowAtEverySize) {
    open();
    const Elements& all = app().dataCtrl().elements();
    const auto longest = *std::ranges::max_element(all, {}, [](const auto& one) { return one->name().size(); });
    QStringList symbols{"H", "Fr", "Rf", "Og", longest->symbol()};
    // The longest name may belong to a cube already listed, such as Rutherfordium with its 13
    // letters, which would then be tried twice.
    symbols.removeDuplicates();
    for (const QSize size : {QSize(400, 300), QSize(640, 400), QSize(1024, 700), QSize(1700, 1000), QSize(1920, 1080)})
        for (const QString& symbol : symbols) {
            SCOPED_TRACE(QString("%1 × %2, %3").arg(size.width()).arg(size.height()).arg(symbol).toStdString());
            resize(size.width(), size.height());
            advanceFrames();
            app().selectElement(element(symbol));
            rest();
            ASSERT_THAT(openPanels(), ElementsAre("callout"));
            const QRectF window({}, size);
            EXPECT_TRUE(window.contains(ui().floatingInfo().boundsIn(nullptr)));
            // The selection is given up before the next size, so that each callout is made for its
            // window and not carried over from the last.
            press(Key::Escape);
            rest();
        }
}

// What was opened last closes first: the side panel before the information panel, and before the
// callout. Back does the same as Escape, and closing the callout also ends the selection.
TEST_F(Selection, EscapeClosesOneThingAtATime) {
    openInfo("Fe");
    openTab(SideListPanel::TAB_ID_TABLE);
    press(Key::Escape);
    EXPECT_THAT(openPanels(), ElementsAre("info"));
    press(Key::Back);
    EXPECT_THAT(openPanels(), IsEmpty());
    rest();

    tapCube("O");
    press(Key::Menu);
    EXPECT_THAT(openPanels(), ElementsAre("callout", "side"));
    press(Key::Escape);
    EXPECT_THAT(openPanels(), ElementsAre("callout"));
    press(Key::Escape);
    EXPECT_EQ(selected(), "");
}

TEST_F(Selection, TapsBesideTheTableCloseThePanelThenTheCalloutAndTwoBringTheTableBack) {
    const auto overview = cameraPosition();
    tapCube("H");
    openTab(SideListPanel::TAB_ID_TABLE);
    const QPointF sky(300, 20);
    click(sky);
    EXPECT_THAT(openPanels(), ElementsAre("callout"));

    // Clicks 401 ms apart count as two single ones, so this one closes the callout. The pair
    // further down is 390 ms apart and counts as a double click, which brings the overview back.
    advance(401ms);
    click(sky);
    EXPECT_THAT(openPanels(), IsEmpty());
    rest();
    EXPECT_EQ(camera().distance(), 60);

    click(sky);
    advance(390ms);
    click(sky);
    rest();
    EXPECT_THAT(cameraPosition(), IsAt(overview, 0.1));
}

TEST_F(Selection, AFingerPicksAsTheMouseDoesAndADragPicksNothing) {
    // The press starts on a cube and moves 25 pixels, which makes it a drag of the view although
    // it also ends near that cube.
    drag(faceOf("Fe"), faceOf("Fe") + QPointF(25, 0));
    rest();
    EXPECT_EQ(selected(), "");
    tap(faceOf("Au"));
    EXPECT_EQ(selected(), "Au");
}

} // namespace
} // namespace lm::kelvorn
