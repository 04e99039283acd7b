/*
 * Checks how screens, callouts, pop-ups and drawers come and go, and who gets touches, keys and
 * focus meanwhile. Most tests put a recorded button beneath the thing under test: a touch or key
 * that leaks through shows up as an extra name in the log. Transitions and placement take time or
 * frames, so the tests advance the clock before they look at the outcome. Sizes and positions are
 * reckoned on a stage of 1280 by 720.
 */
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/kit_harness.h"
#include "platform/kit/navigation/drawers.h"
#include "platform/kit/navigation/screen_navigator.h"
#include "platform/kit/popups/callout.h"
#include "platform/kit/popups/pop_ups.h"

namespace lm::kit {
namespace {

using namespace testing;
using display::Quad;
using test::Box;

/// Notes the transitions that it hears of in its name, having subscribed as pages do.
class Page final : public Screen {
protected:
    void initialize() override {
        // The size differs by id, so that a navigator sized by its content shows which page it
        // measured.
        addChild(make<Box>(screenID() == "a" ? 100 : 200, 50));
        // A start adds "<" and a completion ">", so "<>" in the name is one whole transition heard
        // in order.
        owner()->on(ScreenNavigator::TRANSITION_START, this, [this] { setName(name() + "<"); });
        owner()->on(ScreenNavigator::TRANSITION_COMPLETE, this, [this] { setName(name() + ">"); });
    }
};

class Navigation : public test::KitHarness {
public:
    Ref<ScreenNavigator> showNavigator(ScreenTransition transition) {
        const auto navigator = show(make<ScreenNavigator>());
        navigator->setTransition(transition);
        for (const char* id : {"a", "b", "c"})
            navigator->addScreen<Page>(id);
        return navigator;
    }
};

TEST_F(Navigation, EveryScreenHearsItsTransitionsTheFirstToo) {
    for (const auto transition : {ScreenTransition::None, ScreenTransition::Fade, ScreenTransition::SlidingStack}) {
        const auto navigator = showNavigator(transition);
        const auto first = navigator->showScreen("a");
        // Without a transition both events come before showScreen returns, and the page must have
        // subscribed by then to hear them. The others are still under way here.
        EXPECT_EQ(first->name(), transition == ScreenTransition::None ? "<>" : "<");
        advance(1s);
        EXPECT_EQ(first->name(), "<>");
        EXPECT_EQ(first->width(), 1280);

        const auto interrupted = navigator->showScreen("b");
        // Asked for while the change to "b" may still be running.
        const auto last = navigator->showScreen("c");
        advance(1s);
        for (const auto& left : {first, interrupted}) {
            // Each page hears the transition that brings it and the one that takes it away, even
            // when the two follow at once, and is then disposed. A missing mark means a page that
            // waits for ever on an event.
            EXPECT_EQ(left->name(), "<><>");
            EXPECT_TRUE(left->isDisposed());
        }
        EXPECT_THAT(navigator->children(), ElementsAre(last));
        EXPECT_EQ(last->alpha(), 1);
        EXPECT_EQ(last->x(), 0);
        EXPECT_THROW(navigator->showScreen("unknown"), Error);
    }
}

TEST_F(Navigation, AStackSlidesBackTheWayItCameAndTakesItsPagesSize) {
    const auto navigator = showNavigator(ScreenTransition::SlidingStack);
    navigator->setAutoSize(ScreenNavigator::AutoSize::Content);
    const auto kept = make<Box>(70, 70);
    // This item wraps a control that exists already, so the navigator takes it off on leaving but
    // must not dispose of it, unlike the pages it makes from a type.
    navigator->addScreen("kept", make<ScreenNavigatorItem>(kept));
    navigator->showScreen("a");
    // The page "a" holds a box of 100 by 50 and nothing more.
    EXPECT_EQ(navigator->actualSize(), QSizeF(100, 50));

    navigator->showScreen("kept");
    // A screen new to the stack enters from the right. Below, "a" was shown before, so going to it
    // counts as going back and it enters from the left.
    EXPECT_GT(kept->x(), 0);
    advance(1s);
    EXPECT_LT(navigator->showScreen("a")->x(), 0);
    advance(1s);
    EXPECT_FALSE(kept->parent() || kept->isDisposed());
    // A kept control may be shown again, so the transition must leave it open to touches.
    EXPECT_TRUE(kept->touchable());
}

TEST_F(Navigation, ACalloutStandsWhereThereIsRoomAndFollowsItsOrigin) {
    const auto origin = showAt(make<Box>(), {1240, 0, 40, 40});
    const auto callout = Callout::show(make<Box>(200, 100), *origin);
    // Centred under the origin it would span 1160 to 1360, past the stage's 1280, so it is pushed
    // left to 1080. It hangs from the origin's bottom at 40.
    EXPECT_EQ(callout->bounds(), QRectF(1080, 40, 200, 100));
    origin->setPosition(500, 660);
    advanceFrames();
    // The origin now ends at 700, with 20 left below and 100 needed, so the callout goes above it:
    // 660 - 100 = 560. Its centre is the origin's, 520, which gives x 420.
    EXPECT_EQ(callout->bounds(), QRectF(420, 560, 200, 100));

    origin->removeFromParent();
    advanceFrames();
    EXPECT_TRUE(callout->isDisposed());
    EXPECT_EQ(stage().numChildren(), 0);
}

TEST_F(Navigation, OneTouchOutsideOrOneEscapeClosesOneCalloutAndNothingElse) {
    const auto beneath = showAt(make<Button>(), {0, 0, 100, 100});
    record(*beneath, {Button::TRIGGERED});
    // The native stage is where an unhandled key would arrive. An Escape that closes a callout
    // must end there, so "keyDown" is absent from the log.
    record(nativeStage(), {display::KeyboardEvent::KEY_DOWN});
    record(calloutEvents(), {CalloutEvents::OPENED, CalloutEvents::CLOSED});
    const auto lower = Callout::show(make<Quad>(200, 100), *beneath);
    // The lower callout is the origin of the upper, yet closing the upper must not take it along.
    const auto upper = Callout::show(make<Quad>(200, 100), *lower);

    click(upper);
    EXPECT_FALSE(upper->isDisposed());
    press(Key::Escape);
    EXPECT_FALSE(lower->isDisposed());
    click({50, 50});
    EXPECT_TRUE(lower->content()->isDisposed());
    // One "calloutClosed" is for the Escape and one for the touch outside. That touch lay on the
    // button, which must not trigger; the next one reaches it.
    EXPECT_THAT(takeHeard(), ElementsAre("calloutOpened", "calloutOpened", "calloutClosed", "calloutClosed"));
    click({50, 50});
    EXPECT_THAT(takeHeard(), ElementsAre("triggered"));
}

TEST_F(Navigation, AModalPopUpKeepsTouchesAndFocusUntilItGoes) {
    FocusManager::enable(stage());
    const auto beneath = showAt(make<Button>(), {0, 0, 100, 100});
    record(*beneath, {Button::TRIGGERED});
    // Two buttons, one above the other, so that Tab has somewhere to go within the pop-up.
    const auto dialog = [](double x) {
        const auto popUp = make<display::Sprite>();
        kit::place(popUp->addChild(make<Button>()).get(), {x, 200, 100, 50});
        kit::place(popUp->addChild(make<Button>()).get(), {x, 300, 100, 50});
        return popUp;
    };

    const auto lower = dialog(200);
    addPopUp(lower);
    record(*lower->childAt(0), {Button::TRIGGERED});
    const auto upper = dialog(400);
    addPopUp(upper);
    EXPECT_FALSE(isTopLevelPopUp(*lower));
    EXPECT_TRUE(isTopLevelPopUp(*upper));
    click({50, 50});
    // This touch and the one before aim at buttons beneath the upper pop-up. Neither may trigger,
    // and the log, read once at the end, holds only the later touch that is let through.
    click(centreOf(*lower->childAt(0)));
    // Three presses are more than the two buttons, so the focus has to go round inside the pop-up
    // to stay there.
    for (int presses = 0; presses < 3; ++presses)
        press(Key::Tab);
    EXPECT_TRUE(FocusManager::focusedControl()->isWithin(upper.get()));

    upper->removeFromParent();
    EXPECT_TRUE(isTopLevelPopUp(*lower));
    press(Key::Tab);
    EXPECT_TRUE(FocusManager::focusedControl()->isWithin(lower.get()));
    lower->removeFromParent(true);
    // Not modal: it gets no overlay, and touches beside it reach what is beneath.
    addPopUp(dialog(200), false);
    click({50, 50});
    EXPECT_THAT(takeHeard(), ElementsAre("triggered"));
    // The button beneath and the last pop-up are the two that remain.
    EXPECT_EQ(stage().numChildren(), 2) << "the overlays went with their pop-ups";
}

TEST_F(Navigation, ADialogKeepsTheKeysIsSaidAndGivesTheFocusBackSaid) {
    FocusManager::enable(stage());
    QStringList said;
    const FocusPolicy former = focusPolicy();
    // The policy outlives the test, and the callbacks set below refer to locals of it. Left in
    // place they would write to a list that is gone.
    const auto restore = qScopeGuard([&] { focusPolicy() = former; });
    focusPolicy().focused = {Owner::none(), [&](Control& control, FocusCause) { said << control.name(); }};
    focusPolicy().opened = {Owner::none(), [&](display::Container& dialog) { said << "opened " + dialog.name(); }};
    const auto beneath = showAt(make<Button>(), {0, 0, 100, 100});
    beneath->setName("beneath");
    showAt(make<Button>(), {0, 100, 100, 100})->setName("other");
    record(nativeStage(), {display::KeyboardEvent::KEY_DOWN});
    record(*beneath, {Button::TRIGGERED});
    FocusManager::active()->setFocus(beneath.get(), FocusCause::Keyboard);
    // Focusing the button was said as well; the list is to start with the dialog.
    said.clear();

    const auto dialog = make<display::Sprite>();
    dialog->setName("dialog");
    for (const char* name : {"first", "second"}) {
        const auto button = dialog->addChild(make<Button>());
        button->setName(name);
        // The QString makes this a comparison of text; two char pointers would be compared by
        // address.
        kit::place(button.get(), {300, name == QString("first") ? 200.0 : 300.0, 100, 50});
    }
    record(*dialog, {display::KeyboardEvent::KEY_DOWN});
    addPopUp(dialog);
    advanceFrames();
    EXPECT_THAT(said, ElementsAre("opened dialog", "first")) << "the keyboard goes in with the dialog";
    for (const Key key : {Key::Tab, Key::Space, Key::Escape})
        press(key);
    EXPECT_EQ(FocusManager::focusedControl()->name(), "second");
    // Dialog and native stage log the same name, so a key that went on from the one to the other
    // would be counted twice, making six. The Escape leaves the dialog open, and the Space does
    // not trigger the button beneath.
    EXPECT_THAT(takeHeard(), ElementsAre("keyDown", "keyDown", "keyDown"))
        << "the dialog hears every key, and nothing beneath it does";

    said.clear();
    dialog->removeFromParent();
    EXPECT_EQ(FocusManager::focusedControl(), beneath.get());
    EXPECT_TRUE(beneath->showsFocus());
    EXPECT_THAT(said, ElementsAre("beneath"));
    press(Key::Space);
    // With the dialog gone this "keyDown" is the native stage's, and the key works the button that
    // got the focus back.
    EXPECT_THAT(takeHeard(), ElementsAre("keyDown", "triggered"));
}

TEST_F(Navigation, APanelThatClosesGivesTheFocusBackToTheControlThatHadItLast) {
    FocusManager::enable(stage());
    const auto first = showAt(make<Button>(), {0, 0, 100, 100});
    const auto opener = showAt(make<Button>(), {0, 100, 100, 100});
    const auto panel = show(make<display::Sprite>());
    for (const double y : {300.0, 400.0})
        kit::place(panel->addChild(make<Button>()).get(), {300, y, 100, 50});
    FocusManager::active()->setFocus(first.get(), FocusCause::Keyboard);
    press(Key::Tab);
    ASSERT_EQ(FocusManager::focusedControl(), opener.get());

    FocusManager::enterFocus(*panel);
    EXPECT_EQ(FocusManager::focusedControl(), panel->childAt(0).get());
    press(Key::Tab);
    EXPECT_EQ(FocusManager::focusedControl(), panel->childAt(1).get());
    // False means that the focus was given back and the caller has nothing to do. It goes to the
    // opener, the last to have it before the panel, and not to the first button or to the panel's
    // other one.
    EXPECT_FALSE(FocusManager::returnFocus(*panel));
    EXPECT_EQ(FocusManager::focusedControl(), opener.get());
    EXPECT_TRUE(opener->showsFocus());

    // The control that had it has gone: the caller finds the focus a place of its own.
    FocusManager::enterFocus(*panel);
    opener->removeFromParent();
    EXPECT_TRUE(FocusManager::returnFocus(*panel));
    EXPECT_FALSE(FocusManager::focusedControl());
}

TEST_F(Navigation, APopUpOfALayerMovesWithItAndLiesBeneathThoseOfTheStage) {
    FocusManager::enable(stage());
    const auto beneath = showAt(make<Button>(), {0, 0, 100, 100});
    record(*beneath, {Button::TRIGGERED});
    const auto layer = show(make<display::Sprite>());
    const auto dialog = make<display::Sprite>();
    kit::place(dialog->addChild(make<Button>()).get(), {200, 200, 100, 50});

    // A modal pop-up brings a focus manager of its own, which becomes the active one. One that is
    // not modal gives null, as below.
    EXPECT_EQ(addPopUp(dialog, true, layer.get()), FocusManager::active());
    // The overlay and the dialog, both put in the layer and not on the stage, so that they move
    // and go with it.
    EXPECT_EQ(layer->numChildren(), 2);
    const auto menu = make<display::Sprite>();
    addPopUp(menu, false);
    EXPECT_TRUE(isTopLevelPopUp(*dialog));
    // Each is the topmost of its own parent, so both count as top level although the menu lies
    // above the dialog.
    EXPECT_TRUE(isTopLevelPopUp(*menu));
    layer->setY(-100);
    click({50, 50});
    press(Key::Tab);
    EXPECT_EQ(FocusManager::focusedControl(), dialog->childAt(0).get());
    // The button's centre is at 200 + 50 across and 200 + 25 down, less the 100 by which the layer
    // moved up.
    EXPECT_EQ(centreOf(*dialog->childAt(0)), QPointF(250, 125));

    dialog->removeFromParent();
    EXPECT_EQ(layer->numChildren(), 0) << "the overlay went with its pop-up";
    EXPECT_EQ(addPopUp(make<display::Sprite>(), false, layer.get()), nullptr);
    click({50, 50});
    EXPECT_THAT(takeHeard(), ElementsAre("triggered"));
}

TEST_F(Navigation, AnOpenCalloutGivesWayToADialogOfALayerBeneathIt) {
    const auto origin = showAt(make<Button>(), {0, 0, 100, 100});
    const auto layer = show(make<display::Sprite>());
    const auto menu = Callout::show(make<Quad>(200, 100), *origin);
    const auto editor = Callout::show(make<Quad>(200, 100), *origin, {Side::Right}, false);
    editor->setCloseOnTouchOutside(false);

    // One of its own layer lies above it anyway.
    const auto above = make<display::Sprite>();
    addPopUp(above);
    EXPECT_FALSE(menu->isDisposed());
    above->removeFromParent();

    const auto dialog = make<display::Sprite>();
    const auto button = dialog->addChild(make<Button>());
    // Taken while the menu is still open, since opening the dialog closes it. The button is
    // centred on this point, where the menu would catch the click if it stayed.
    const QPointF centre = centreOf(*menu);
    kit::place(button.get(), {centre.x() - 50, centre.y() - 25, 100, 50});
    record(*button, {Button::TRIGGERED});
    addPopUp(dialog, true, layer.get());
    EXPECT_TRUE(menu->isDisposed());
    EXPECT_FALSE(editor->isDisposed()) << "one that a touch outside leaves open stays";
    click(button);
    EXPECT_THAT(takeHeard(), ElementsAre("triggered"));
}

TEST_F(Navigation, ADrawerPushesTheContentUpUntilThatIsTapped) {
    const auto drawers = show(make<Drawers>());
    const auto content = make<Button>();
    drawers->setContent(content);
    drawers->setBottomDrawer(make<Box>(10, 200));
    record(*content, {Button::TRIGGERED});
    record(*drawers, {Drawers::DISMISSED});
    drawers->setIsBottomDrawerOpen(true);
    resize(1000, 600);
    advance(1s);
    // The drawer was opened before the resize, so both places must follow the new size: the
    // content moves up by the drawer's 200, and the drawer fills 400 to 600 across the whole width
    // instead of its own 10.
    EXPECT_EQ(content->bounds(), QRectF(0, -200, 1000, 600));
    EXPECT_EQ(drawers->bottomDrawer()->bounds(), QRectF(0, 400, 1000, 200));

    click({100, 100});
    advance(1s);
    // The tap on the content closes the drawer and must not trigger the button that the content
    // is.
    EXPECT_THAT(takeHeard(), ElementsAre("dismissed"));
    EXPECT_EQ(content->y(), 0);
}

} // namespace
} // namespace lm::kit
