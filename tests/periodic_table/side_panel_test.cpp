/*
 * Exercises the side panel together with the scene: its tabs, the drawer's movement, the choosers
 * of layout, category, order and scale, and the element list. A choice made in the panel is
 * checked at the cubes, by their cell, colour and drawn depth, and a tap on a cube is checked in
 * the panel. Both sides work on the same elements and the same selection. Several tests make one
 * choice after another without a reset, so that later expectations build on earlier choices.
 */
#include "table_harness.h"

#include "foundation/globals/globals.h"
#include "model/config/config.h"
#include "periodic_table/scene/table_container.h"
#include "periodic_table/view/side/element_list_tab.h"
#include "periodic_table/view/side/lm_picker_list.h"
#include "periodic_table/view/side/panel_controls.h"
#include "platform/display/quad.h"
#include "support/fake_machine.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm::kelvorn {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class SidePanel : public TableHarness {
public:
    kit::GroupedList& list() { return test::find<ElementListTab>(ui())->list(); }

    // The rows come from the list's data and not from what is drawn, so those scrolled out of view
    // count too. A group's header has no accessory, and trimming leaves its bare label.
    QStringList rows() {
        QStringList texts;
        for (const auto& item : list().dataProvider()->items())
            texts << (as<kit::ListEntry>(item)->accessory + ' ' + as<kit::ListEntry>(item)->label).trimmed();
        return texts;
    }

    // Depths run from 1 to 20 with the cube's scale; a cube at rest is 4 deep, a greyed one 1.
    double drawnDepth(const QString& symbol) { return 1 + 19 * cube(symbol).depthScale(); }
};

TEST_F(SidePanel, AnotherTabOpensAtOnceAndTheSelectedOneTogglesAMomentLater) {
    open();
    EXPECT_THAT(ui().listPanel().tabs(), ElementsAre("TAB_ELEMENTS", "TAB_TABLE", "TAB_INFO"));
    tapTab("TAB_INFO");
    EXPECT_THAT(openPanels(), ElementsAre("side"));
    rest();
    EXPECT_THAT(test::visibleTexts(ui()),
                testing::IsSupersetOf({QString("Periodic Table\nLumetras"), Config::VERSION}));

    tapTab("TAB_INFO");
    // The selected tab closes the panel about 200 ms after the tap: it is still open at 190 ms and
    // shut at 210 ms.
    advance(190ms);
    EXPECT_THAT(openPanels(), ElementsAre("side"));
    advance(20ms);
    EXPECT_THAT(openPanels(), IsEmpty());
}

TEST_F(SidePanel, ATabNotChosenShowsItsIconAtThreeToOneOnItsFace) {
    open();
    const auto& tabs = test::find<LMTabBar>(ui())->tabs();
    const QImage picture = capture();
    for (const int index : {1, 2}) {
        // A tab may reach beyond the window, and pixels outside the picture must not be read.
        const QRect tab = tabs.at(index)->boundsIn(nullptr).toRect() & picture.rect();
        // The face is what the tab's corner shows; the icon's darkest ink is what stands out from it.
        const Rgb face = test::colorOf(picture, tab.left() + 6, tab.center().y());
        // The search starts at the face's own colour, whose contrast with itself is 1, and keeps
        // the pixel that stands out most. A tab without an icon would therefore fail the limit of
        // 3.
        Rgb darkest = face;
        for (int y = tab.top(); y <= tab.bottom(); ++y)
            for (int x = tab.left(); x <= tab.right(); ++x)
                if (const Rgb color = test::colorOf(picture, x, y);
                    test::contrast(color, face) > test::contrast(darkest, face))
                    darkest = color;
        EXPECT_GE(test::contrast(darkest, face), 3) << std::hex << darkest << " on " << face << " in tab " << index;
    }
}

TEST_F(SidePanel, TheDrawerOvershootsOnItsWayOutAndComesStraightBackToItsTabs) {
    open();
    const auto& tabs = *test::find<LMTabBar>(ui());
    // Where the tabs stand every 20 ms for 0.7 s after the start.
    const auto slide = [&](const std::function<void()>& start) {
        // The 35 places are taken after each step, so index 19 is 400 ms after the start and index
        // 26 is 540 ms.
        start();
        std::vector<double> places;
        for (int step = 0; step < 35; ++step) {
            advance(20ms);
            places.push_back(tabs.localToGlobal({}).x());
        }
        return places;
    };
    const double closed = tabs.localToGlobal({}).x();
    const auto out = slide([&] { ui().listPanel().show(); });
    const double opened = out.back();
    EXPECT_LT(opened, closed - px(400)) << "the list is in view";
    // The drawer opens towards smaller x, so a minimum below its final place is the overshoot. On
    // the way back x may only grow, which is what the sorted check asks.
    EXPECT_LT(std::ranges::min(out), opened) << "beyond its place, and back";
    EXPECT_NE(out.at(19), opened) << "still moving at 0.4 s";
    EXPECT_EQ(out.at(26), opened) << "at rest soon after 0.5 s";

    const auto back = slide([&] { ui().listPanel().hide(); });
    EXPECT_TRUE(std::ranges::is_sorted(back)) << "straight back";
    EXPECT_NE(back.at(19), closed);
    EXPECT_EQ(back.at(26), closed);
}

TEST_F(SidePanel, TheLinkCubesSwitchTheLayoutAndTheChooserFollows) {
    open();
    tapCube(">");
    EXPECT_EQ(cellOf("He"), QPoint(32, 1));
    EXPECT_FALSE(element(">")->isVisible());
    // The chooser is looked at only after its tab is opened; its label must already show the
    // layout picked by the cube.
    openTab("TAB_TABLE");
    EXPECT_EQ(picker(0).button().label(), "Extended");

    tapCube("<");
    EXPECT_EQ(cellOf("He"), QPoint(18, 1));
    EXPECT_EQ(picker(0).button().label(), "Standard");
    EXPECT_NEAR(scene().table().layoutBounds()->minY, -10.3, 1e-9);
}

TEST_F(SidePanel, AFilterGreysTheOthersOrInARowLeavesThemOut) {
    open();
    chooseCategory("Halogens");
    EXPECT_EQ(colorsOf("Cl"), "full");
    EXPECT_EQ(colorsOf("Fe"), "grey");
    EXPECT_EQ(drawnDepth("Fe"), 1);
    // The camera looks 7 units to the right of Cl, with a tolerance of 1.
    EXPECT_NEAR(camera().interest()->position().x, cube("Cl").scenePosition().x + 7, 1);

    chooseLayout("Linear");
    // Keyed by column, the map puts the elements in the order they stand in. Two in one column
    // would overwrite each other, and the comparison would miss one.
    std::map<int, QString> row;
    for (const auto& shown : app().dataCtrl().elements() | std::views::filter(&Element::isVisible)) {
        EXPECT_EQ(cellOf(shown->symbol()).y(), 1);
        row[cellOf(shown->symbol()).x()] = shown->symbol();
    }
    EXPECT_EQ(row, (std::map<int, QString>{{1, "F"}, {2, "Cl"}, {3, "Br"}, {4, "I"}, {5, "At"}}));

    // The order changes while the filter and the linear layout stay, so At moves from the fifth
    // column to the first.
    chooseOrder("Name");
    EXPECT_EQ(cellOf("At"), QPoint(1, 1));
    EXPECT_THAT(rows(), ElementsAre("At Astatine  [85]", "Br Bromine  [35]", "Cl Chlorine  [17]", "F Fluorine  [9]",
                                    "I Iodine  [53]"));

    chooseCategory("All");
    // With the filter gone and the order by name kept, all 118 elements stand in one row and
    // zirconium comes last.
    EXPECT_EQ(cellOf("Zr"), QPoint(118, 1));
    EXPECT_NEAR(drawnDepth("Fe"), 4, 1e-9);
}

TEST_F(SidePanel, TheMeltingPointScaleRaisesGasesToo) {
    open();
    chooseScale("Melting point");
    // The depth scale is used as the measure of the comparison; the deepest cube must reach the
    // full depth of 20.
    const auto deepest = std::ranges::max(app().dataCtrl().elements(), {},
                                          [](const auto& element) { return element->cube()->depthScale(); });
    EXPECT_THAT(deepest->symbol(), testing::AnyOf("W", "C"));
    EXPECT_EQ(drawnDepth(deepest->symbol()), 20);
    // Full colour means that N has a value on this scale. Og is grey, as the elements left out by
    // a filter are.
    EXPECT_EQ(colorsOf("N"), "full");
    EXPECT_GT(drawnDepth("Hg"), drawnDepth("N"));
    EXPECT_EQ(colorsOf("Og"), "grey");

    openTab("TAB_ELEMENTS");
    const auto barOf = [&](int index) {
        // The second quad in a row is its bar, as wide as the list times the element's share of
        // the scale. Row 3 is Be and row 2 is Li, counted from zero.
        return test::findAll<display::Quad>(list().rendererAt(index)->control()).at(1);
    };
    EXPECT_NEAR(barOf(3)->width(), list().width() * element("Be")->currentPropScale(), 1);
    EXPECT_LT(barOf(2)->width(), barOf(3)->width());
}

TEST_F(SidePanel, AScaleThatIsTakenBackAtOnceLeavesNoCubeRaised) {
    open();
    openTab("TAB_TABLE");
    click(picker(2));
    // The list of choices gets two frames to appear before a button is looked for in it.
    advanceFrames(2);
    click(test::findButton(stage(), "Melting point"));
    // None is clicked while the cubes are still rising or waiting to rise. After 6 s a raise that
    // had not been dropped would show as a depth other than 4.
    advance(200ms);
    click(test::findButton(picker(2).list(), "None"));
    advance(6s);
    EXPECT_FALSE(picker(2).isOpen());
    for (const auto& each : app().dataCtrl().elements() | std::views::filter(&Element::isListed))
        EXPECT_NEAR(drawnDepth(each->symbol()), 4, 1e-9) << each->atomic();
}

TEST_F(SidePanel, TheListAndTheSceneShareOneSelection) {
    open();
    openTab("TAB_TABLE");
    tapCube("Au");
    // The tap turned the panel from the table's tab to the list, where the row of the picked
    // element is marked.
    EXPECT_EQ(ui().listPanel().currentTab(), "TAB_ELEMENTS");
    EXPECT_THAT(openPanels(), ElementsAre("callout", "side"));
    EXPECT_TRUE(test::findButton(list(), "Gold  [Au]")->isSelected());

    click(test::findButton(list(), "Mercury  [Hg]"));
    EXPECT_EQ(selected(), "Hg");
    EXPECT_THAT(openPanels(), ElementsAre("callout", "side"));

    // A new order rearranges the rows, and the selection is given up in the scene and in the list
    // alike.
    chooseOrder("Name");
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(list().selectedIndex(), -1);
}

TEST_F(SidePanel, InGermanItSortsByGermanNames) {
    open("de-DE");
    chooseOrder("Name");
    // Both pairs would stand the other way round in English, where Gold comes before Iron and
    // Hydrogen before Oxygen.
    EXPECT_LT(rows().indexOf("Fe Eisen  [26]"), rows().indexOf("Au Gold  [79]"));
    EXPECT_GT(rows().indexOf("H Wasserstoff  [1]"), rows().indexOf("O Sauerstoff  [8]"));
    EXPECT_EQ(rows().size(), 118);

    chooseOrder("Kategorie");
    const int header = rows().indexOf("ÜBERGANGSMETALLE");
    // Sorted by category, a row starts with the number and ends with the symbol; sorted by name it
    // is the reverse.
    EXPECT_EQ(rows().value(header + 1), "21 Scandium  [Sc]");
    EXPECT_LT(header, rows().indexOf("UNBEKANNT"));
    // The header is in the data already; scrolling to it and letting two frames pass checks that
    // it is drawn as well.
    list().scrollToDisplayIndex(header);
    advanceFrames(2);
    EXPECT_THAT(test::visibleTexts(list()), Contains("ÜBERGANGSMETALLE"));
}

} // namespace
} // namespace lm::kelvorn
