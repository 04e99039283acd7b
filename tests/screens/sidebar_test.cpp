/*
 * Drives the sidebar, the camera buttons and free-standing controller bars through simulated taps,
 * holds and resizes, and checks positions, selections and the events they send. The fixture starts
 * a module before each test body, and its helpers look the sidebar and its buttons up afresh on
 * each call. Tests that press a sidebar button slide the bar out by its handle first. Camera tests
 * read their outcome from the running module's controller and its list of zoom steps.
 */
#include "controls/buttons/toggle_buttons.h"
#include "dialogs/modals/prompts.h"
#include "foundation/globals/globals.h"
#include "model/config/config.h"
#include "model/events/shell_events.h"
#include "platform/kit/base/image_loader.h"
#include "screens/menu_fixture.h"
#include "screens/sidebar/camera_controls.h"
#include "screens/sidebar/sidebar.h"
#include "theme/textures.h"
#include "viewmanager/cameracontroller/lm_camera_controller.h"

namespace lm::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;

struct SideBar : MenuFixture {
    SideBar() { startModule(); }

    Sidebar& sidebar() { return *Sidebar::instance(); }
    StateButton& button(const QString& event) { return *sidebar().bar().getButtonByEvent(event); }
    // The count of names so far doubles as the next index, so the loop ends at the first index
    // without an item.
    QString events() {
        QStringList names;
        while (const auto item = sidebar().bar().itemAt(static_cast<int>(names.size())))
            names << item->event;
        return names.join(' ');
    }
    void open() { tapAndSettle(sidebar().handle()); }
    Ref<ControllerBarItem> item(const QString& event) {
        return make<ControllerBarItem>(event, "sb-new-up", "sb-new-down", ControllerBarItem::Kind::Toggle, event);
    }
};

TEST_F(SideBar, ItsHandleSlidesItAndItReturnsToWhereItWas) {
    QStringList heard;
    for (const auto& type : {SidebarEvent::OPEN, SidebarEvent::CLOSE})
        sidebar().on(type, Owner::none(), [&](Event& event) { heard << event.type().text(); });
    const double hidden = sidebar().x();
    EXPECT_EQ(hidden, toInt(-94 * uiScale()));

    open();
    EXPECT_EQ(sidebar().x(), 0);
    sidebar().removeFromStage();
    settle();
    EXPECT_FALSE(sidebar().visible());
    sidebar().backToStage();
    settle();
    // The bar came back still open, so this tap closes it. The list below holds a single open
    // event, so the return itself must not announce another.
    tapAndSettle(sidebar().handle());
    EXPECT_EQ(sidebar().x(), hidden);
    EXPECT_THAT(heard, ElementsAre("sidebar-open", "sidebar-close"));
}

TEST_F(SideBar, ItemsComeAndGoAndADisabledOneStaysSo) {
    EXPECT_EQ(events(), "new open save record screenshot info help touch bgrswitch");
    sidebar().setIsSaveButtonEnabled(false);
    for (const bool isPresent : {false, true})
        for (const auto which : {Sidebar::Item::Open, Sidebar::Item::Info})
            sidebar().setHas(which, isPresent);
    // Open regains its old second place, while Info, once between screenshot and help, now comes
    // last.
    EXPECT_EQ(events(), "new open save record screenshot help touch bgrswitch info");

    open();
    // Save was disabled before the items were shuffled, so a callout here would mean that the
    // changes had enabled it again.
    tapAndSettle(button("save"));
    EXPECT_FALSE(callout());
}

TEST_F(SideBar, AListenerCanVetoOnePress) {
    open();
    sidebar().once(ControllerBarEvent::SELECTED, Owner::none(), [](Event& event) { event.preventDefault(); });
    tapAndSettle(button("new"));
    tapAndSettle(button("new"));
    // Two presses but one restart: the listener is gone after the first, which it cancelled.
    EXPECT_EQ(module<MenuModule>().restarts, 1);
    EXPECT_EQ(sidebar().bar().selectedIndex(), -1);
}

TEST_F(SideBar, AButtonStaysPressedWhileItsOptionsShow) {
    open();
    tapAndSettle(button("touch"));
    // The pointer leaves the button, so only the open options can still hold it down.
    mouseMove({600, 300});
    EXPECT_EQ(button("touch").currentState(), kit::ButtonState::Down);
    choose("Touch");
    EXPECT_FALSE(Config::HANDLE_MOUSE_EVENTS());
    EXPECT_EQ(as<kit::ImageLoader>(button("touch").currentIcon())->texture(), Textures::named("sb-touch-up"));

    tapAndSettle(button("save"));
    choose("Save as");
    EXPECT_EQ(button("save").currentState(), kit::ButtonState::Up);
    EXPECT_TRUE(find<PromptAskWhereToSave>(stage()));
}

TEST_F(SideBar, CameraButtonsRepeatWhileHeldAndKeepTheMoveModeSelected) {
    auto& running = module<MenuModule>();
    running.cameraController()->setMoveMode(ControllerMode::ROTATE);
    auto& bar = show(make<CameraControls>())->bar();
    EXPECT_EQ(bar.selectedIndex(), 3);
    click(bar.getButtonByEvent("CAM_MOVE"));
    EXPECT_EQ(running.cameraController()->moveMode(), ControllerMode::ORBIT);

    // Presses for three frames, releases at the given offset and waits three more, so steps that
    // went on after the release would be counted too. The exchange empties the list for the next
    // hold.
    const auto hold = [&](const QString& event, QPointF slide) {
        const QPointF centre = centreOf(*bar.getButtonByEvent(event));
        mouseDown(centre);
        advanceFrames(3);
        mouseUp(centre + slide);
        advanceFrames(3);
        return std::exchange(running.zoomSteps, {});
    };
    // Three frames held give three steps. Letting go on the button adds a fourth, letting go 300
    // to its left does not.
    EXPECT_THAT(hold("ZOOM_IN", {}), AllOf(SizeIs(4), Each(0.975)));
    EXPECT_THAT(hold("ZOOM_OUT", {-300, 0}), AllOf(SizeIs(3), Each(1.025)));
    EXPECT_EQ(bar.selectedIndex(), 2);
}

TEST_F(SideBar, ABarFollowsItsEdgeOfTheStage) {
    // Length of two buttons, and the bar's thickness. At a scale of 1 they are 232 and 84, so the
    // left bar starts at y = (800 - 232) / 2 = 284.
    const double along = 2 * 116 * uiScale(), across = 84 * uiScale();
    const std::pair<ControllerBar::Position, QRectF> cases[] = {
        {ControllerBar::LEFT, {10, std::floor((800 - along) / 2), across, along}},
        {ControllerBar::TOP, {(1000 - along) / 2 + 10, 0, along, across}},
        {ControllerBar::BOTTOM, {(1010 - along) / 2, 800 - across, along, across}},
        {ControllerBar::BOTTOM_RIGHT, {1010 - across, 800 - along, across, along}}};
    for (const auto& [position, expected] : cases) {
        // Starting from another size makes the later resize a real change, which the bar has to
        // follow.
        resize(900, 900);
        const auto bar = show(make<ControllerBar>(position));
        const auto last = item("b");
        bar->addButton(item("a"));
        bar->addButton(last);
        bar->setXOffset(10);
        resize(1000, 800);
        EXPECT_EQ(bar->bounds(), expected);

        bar->setSelectedIndex(1);
        bar->removeButton(last);
        EXPECT_EQ(bar->selectedIndex(), 0);
        // The offset cancels the stage's whole width of 1000. The bottom bar, centred in width
        // plus offset, has no room left and hides; the others stay visible.
        bar->setXOffset(-1000);
        EXPECT_EQ(bar->visible(), position != ControllerBar::BOTTOM);
    }
}

} // namespace
} // namespace lm::test
