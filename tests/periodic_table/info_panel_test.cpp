/*
 * Checks the panel that describes one element: its property list, the gestures that step to a
 * neighbour or close it, its buttons, and its fit in windows down to 400 × 300. Most tests begin
 * with iron's panel already open and then work it through simulated mouse, wheel and pinch input.
 * They judge the outcome by the selected element, the open panels and the turns of cube and atom.
 * Animations run on advanced frames, so a result is read only after enough frames or a rest.
 */
#include "table_harness.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/shell_state.h"
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/view/info/element_box.h"
#include "periodic_table/view/info/property_list_box.h"
#include "periodic_table/view/logo_panel.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/title_text.h"
#include "platform/display/text/bitmap_font.h"
#include "platform/kit/lists/grouped_list.h"
#include "support/fake_machine.h"
#include "support/heap.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm::kelvorn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Information : public TableHarness {
public:
    // The fixture is made anew for each test, so each one starts with iron's panel open, whatever
    // the one before did.
    Information() {
        open();
        openInfo("Fe");
    }

    double cubeTurn() { return scene().infoCube().container()->rotationY(); }
    kit::GroupedList& properties() { return test::find<InfoPanel_PropertyListBox>(ui())->list(); }

    /// Too slowly for a swipe, and without letting go.
    void pull(double from, double to) {
        // Moves 5 pixels a frame, so 700 to 500 takes 40 frames. The loop ends only when x meets
        // the target exactly, so the distance must be a multiple of 5.
        for (double x = from; x != to; advanceFrames())
            mouseMove({x += std::copysign(5, to - from), Y});
    }

    static constexpr double Y = 250;
};

TEST_F(Information, ListsEveryGroupButOnlyThePropertiesThatHaveAValue) {
    QStringList rows;
    // Label and accessory are joined by a space; trimming leaves a row without an accessory, such
    // as a group's heading, as its bare label.
    for (const auto& item : properties().dataProvider()->items())
        rows << (as<kit::ListEntry>(item)->label + ' ' + as<kit::ListEntry>(item)->accessory).trimmed();
    EXPECT_THAT(rows, testing::IsSupersetOf({"GENERAL", "ATOMIC", "HISTORIC", "PHYSICAL", "Category Transition Metal",
                                             "Melting point 1538 °C (1811 K)"}));
    EXPECT_THAT(rows.filter("Triple"), IsEmpty());
}

// Three drags tell the conditions apart: 200 pixels is too short, 450 with a turn back at the end
// is called off, and 450 straight on steps.
TEST_F(Information, ASlowDragTurnsTheCubeAndStepsOnlyWhenItEndsFarOutAndGoingOn) {
    mouseDown({700, Y});
    pull(700, 500);
    EXPECT_NEAR(cubeTurn(), 25, 6);
    mouseUp({500, Y});
    rest();
    // Let go too near, the cube swings back to zero and the element stays.
    EXPECT_EQ(cubeTurn(), 0);

    mouseDown({700, Y});
    pull(700, 250);
    // The last 10 pixels go back, so the drag no longer ends going on, though it is still 440
    // pixels out.
    pull(250, 260);
    mouseUp({260, Y});
    rest();
    EXPECT_EQ(selected(), "Fe");

    mouseDown({700, Y});
    pull(700, 250);
    mouseUp({250, Y});
    // Leftwards leads to the next element, from iron to cobalt; the selection changes at once,
    // before the turn has run.
    EXPECT_EQ(selected(), "Co");
    advanceFrames(20);
    EXPECT_EQ(scene().atom().rotationY(), 90);
    EXPECT_EQ(cubeTurn(), 0);
}

// The flick goes rightwards, so it leads back to manganese and the atom ends at -90, the mirror of
// the leftward drag's 90.
TEST_F(Information, AFlickStepsAndAPinchCloses) {
    drag({300, Y}, {600, Y}, 3);
    EXPECT_EQ(selected(), "Mn");
    advanceFrames(20);
    EXPECT_EQ(scene().atom().rotationY(), -90);
    rest();

    // Spreading from 100 to 300 must leave the panel open; only the closing pinch shuts it.
    pinch({500, Y}, 100, 300);
    EXPECT_THAT(openPanels(), ElementsAre("info"));
    pinch({500, Y}, 300, 100);
    EXPECT_THAT(openPanels(), IsEmpty());
}

TEST_F(Information, ScrollingThePropertiesTurnsNothing) {
    const QPointF start = centreOf(properties());
    mouseDown(start);
    // The first ten steps go straight up, 50 pixels in all, so the list takes the gesture. Then
    // each step also goes 15 pixels sideways, ending 450 out and 200 up: far enough to step an
    // element, had the cube been listening.
    for (int step = 1; step <= 40; ++step, advanceFrames())
        mouseMove(start - QPointF(std::max(0, step - 10) * 15, step * 5));
    // Read before letting go, since a cube that had turned would swing back to zero afterwards.
    EXPECT_EQ(cubeTurn(), 0);
    mouseUp(start - QPointF(450, 200));
    EXPECT_GT(properties().verticalScrollPosition(), 100);
    EXPECT_EQ(selected(), "Fe");
}

TEST_F(Information, ItsControlsWorkAndTheSceneBehindItDoesNot) {
    // A corner outside the panel: neither a click nor the wheel there may reach the scene, so the
    // panel stays and the camera keeps its distance.
    click(QPointF(3, 3));
    wheel({3, 3}, 5);
    EXPECT_THAT(openPanels(), ElementsAre("info"));
    EXPECT_EQ(camera().distance(), 110);

    openTab(SideListPanel::TAB_ID_APPINFO);
    // The side panel is open when the button is tapped, and afterwards the information panel
    // stands alone.
    tapInfoButton("atom");
    EXPECT_FALSE(scene().atom().isShellBent());
    EXPECT_THAT(openPanels(), ElementsAre("info"));

    click(test::find<LMLabel>(ui().infoPanel()));
    // Without the tablet's version the label opens the full site in the browser, not the mobile
    // page in a tab.
    EXPECT_THAT(test::fakeDesktop().openedUrls, ElementsAre("https://en.wikipedia.org/wiki/Iron"));

    tapInfoButton("previous");
    EXPECT_EQ(selected(), "Mn");
    tapInfoButton("close");
    EXPECT_THAT(openPanels(), IsEmpty());
    // Read after closing, to show that the same wheel which did nothing above moves the camera
    // again.
    const double distance = camera().distance();
    wheel(bareStage(), 1);
    EXPECT_NE(camera().distance(), distance);
}

TEST_F(Information, AResizeFitsItToTheWindowAndKeepsItOpen) {
    for (const QSize size : {QSize(1600, 1000), QSize(1024, 600), QSize(1280, 720)}) {
        resize(size.width(), size.height());
        advanceFrames();
        SCOPED_TRACE(size.width());
        const QRectF window({}, size);
        InfoPanel& panel = ui().infoPanel();
        // The halves are whole-number divisions; every size in the list is even, so nothing is
        // lost.
        EXPECT_EQ(panel.position(), QPointF(size.width() / 2, size.height() / 2));
        EXPECT_THAT(openPanels(), ElementsAre("info"));
        EXPECT_EQ(panel.alpha(), 1);
        EXPECT_EQ(test::find<TitleText>(panel)->text(), "Iron");
        const Ref<display::DisplayObject> parts[] = {test::find<TitleText>(panel),
                                                     test::find<InfoPanel_ElementBox>(panel),
                                                     test::find<InfoPanel_PropertyListBox>(panel)};
        for (const auto& part : parts)
            EXPECT_TRUE(window.contains(part->boundsIn(nullptr)));
        // The list panel starts at the window's right edge, so it has to move along with each
        // resize.
        EXPECT_EQ(ui().listPanel().x(), size.width());
    }
    // Stepping to another element must not change the width that the resize gave the panel.
    const double width = ui().infoPanel().width();
    tapInfoButton("next");
    EXPECT_EQ(selected(), "Co");
    EXPECT_EQ(ui().infoPanel().width(), width);
    tapInfoButton("close");
    EXPECT_THAT(openPanels(), IsEmpty());
}

/// Down to a window of 400 × 300 every text of the panel is readable, whole and uncovered: technetium, whose box the
/// logo covered, and the element with the longest name; with the menu bar above the table too.
void expectReadableInSmallWindows(TableHarness& table) {
    auto& app = table.app();
    auto& ui = table.ui();
    const Elements& all = app.dataCtrl().elements();
    // Taken from the loaded names, so the test follows the language; of several equally long names
    // the first is used.
    const auto longest = *std::ranges::max_element(all, {}, [](const auto& one) { return one->name().size(); });
    for (const QSize size : {QSize(640, 400), QSize(400, 300)})
        for (const QString& symbol : {QString("Tc"), longest->symbol()}) {
            SCOPED_TRACE(QString("%1 × %2, %3").arg(size.width()).arg(size.height()).arg(symbol).toStdString());
            table.resize(size.width(), size.height());
            table.advanceFrames();
            // Selected twice with a rest between, and only then is the panel expected. The panel
            // of the element before is not closed first, so the later rounds also cover a change
            // of element.
            app.selectElement(table.element(symbol));
            table.rest();
            app.selectElement(table.element(symbol));
            table.rest();
            InfoPanel& panel = ui.infoPanel();
            // A failure here leaves this function at once, since the checks below need the panel;
            // the remaining sizes and elements are then skipped.
            ASSERT_THAT(table.openPanels(), ElementsAre("info"));
            // The reach is relative to the panel's position, so it is moved into the window's
            // coordinates before it is compared.
            const QRectF reach = panel.reach().translated(panel.position());
            EXPECT_TRUE(QRectF({}, size).contains(reach)) << "with its buttons";
            EXPECT_GE(reach.top(), shellState().menuBarBottom) << "below the menu bar";
            const double tabs = size.width() - SideListPanel::closedWidth();
            EXPECT_LE(reach.right(), tabs) << "the side panel's tabs stand beside it";
            // There may be no logo at all in a small window, and that passes too.
            const auto logo = test::find<LogoPanel>(ui);
            EXPECT_FALSE(logo && logo->boundsIn(nullptr).intersects(reach)) << "nor does the logo cover it";

            const QRectF list = test::find<InfoPanel_PropertyListBox>(panel)->boundsIn(nullptr);
            const auto& title = *test::find<TitleText>(panel);
            EXPECT_EQ(title.text(), table.element(symbol)->name());
            // Measured by the width of the letters rather than by the title's box, which may be
            // wider than its text.
            EXPECT_LE(title.boundsIn(nullptr).left() + title.textWidth(), list.left())
                << "the title ends before the list";
            EXPECT_GE(title.fontSize(), 10);
            for (const auto& label : test::findAll<kit::TextRenderer>(panel)) {
                if (label->text().isEmpty() || !label->stage())
                    continue;
                SCOPED_TRACE(label->text().toStdString());
                EXPECT_GE(label->format().size, 10) << "readable";
                // A line breaks between words only.
                const double room = label->wordWrap() ? label->width() : Unset;
                // Each word is measured alone: one wider than the room would have to break inside.
                // A label without word wrap gets Unset as its room, and the finite check is there
                // for it.
                for (const QString& word : label->text().split(QRegularExpression("\\s"), Qt::SkipEmptyParts))
                    if (std::isfinite(room))
                        EXPECT_LE(display::TextLayout(word, label->format()).size().width(), room);
            }
        }
}

TEST_F(Information, InASmallWindowEveryTextIsReadableWholeAndUncovered) {
    expectReadableInSmallWindows(*this);
}

// Not derived from Information, whose constructor would already have opened the table with the
// default arguments.
class InformationBelowTheMenuBar : public TableHarness {};

TEST_F(InformationBelowTheMenuBar, InASmallWindowEveryTextIsReadableWholeAndUncovered) {
    open("en", true);
    expectReadableInSmallWindows(*this);
}

/// A name from a language archive may be of any length. The title's letters shrink to fit their room, and the name is
/// measured only as far as the smallest letters could show of it: a name of a million letters costs what its beginning
/// does, and comes out at the same size.
TEST_F(Information, ATitleShrunkToFitMeasuresOnlyWhatItCouldShow) {
    LM_REQUIRE_HEAP_COUNTED();
    const display::TextFormat full{.font = AppAssets::titleFont()->name(), .size = 48};
    for (const QString& letters : {QString("W"), QString("il ")}) {
        SCOPED_TRACE(letters.toStdString());
        // For three letters this gives 349,525 repeats, or 1,048,575 letters; a single W gives
        // 1,048,576. Wide and narrow letters differ in how many fit the room.
        const QString name = letters.repeated((1 << 20) / letters.size());
        const double beginning = fitted(full, name.left(20'000), 300).size;
        display::TextFormat format;
        const auto peak = test::heapPeakOf([&] { format = fitted(full, name, 300); });
        // At two bytes a letter, a mere copy of the name would take 2 MiB, so even that would
        // break the limit.
        EXPECT_LT(peak, test::MiB) << "a megabyte's name measured whole";
        EXPECT_EQ(format.size, beginning);
    }
}

} // namespace
} // namespace lm::kelvorn
