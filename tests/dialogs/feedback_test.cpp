/*
 * Covers the feedback that appears over the page: busy overlay, cards, toasts, tooltips and
 * counters. The tests move simulated time to a point within a delay or fade and check what is
 * visible, what takes touches and keys, and which callbacks ran. Overlay, toasts and cards are
 * reached through static calls, so a test finds the object on the stage when it needs to look at
 * it.
 */
#include "dialogs/dialog_fixture.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/feedback/count_down_timer.h"
#include "dialogs/feedback/mini_counter.h"
#include "dialogs/feedback/notify.h"
#include "dialogs/feedback/spinner.h"
#include "dialogs/feedback/toast.h"
#include "dialogs/feedback/tool_tip.h"
#include "dialogs/modals/modal.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/display/text/shown_text.h"
#include "platform/display/text/text_field.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/text/text_input.h"

namespace lm::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Feedback = DialogFixture;
constexpr Modifiers Ctrl{.control = true};

TEST_F(Feedback, TheBusyOverlayHidesOnlyWhenBothLocksAreReleased) {
    noteNotification(NotificationCenter::ON_OPENED_BUSY_INDICATOR);
    noteNotification(NotificationCenter::ON_CLOSED_BUSY_INDICATOR);
    BusyIndicator::setTitle("Projekt wird geladen");
    BusyIndicator::show();
    BusyIndicator::hide();
    advance(200ms);
    BusyIndicator::lock("A"); // Calls the fade-out off.
    BusyIndicator::lock("B");
    // B still holds the overlay, so this request to hide has no effect, and it is not remembered
    // either: releasing B leaves the overlay fully visible. It takes the hide() further down to
    // close it. The fade-out that was called off sent no closing notification, hence one of each
    // kind in the list.
    BusyIndicator::unlockAndHide("A");
    BusyIndicator::unlock("B");
    advance(1s);
    EXPECT_EQ(find<BusyIndicator>(stage())->alpha(), 1);
    saveShot("busy-dots");
    BusyIndicator::setProgress(0.4);
    saveShot("busy-bar");

    BusyIndicator::hide();
    advance(500ms);
    EXPECT_FALSE(BusyIndicator::isOpen());
    EXPECT_THAT(calls, ElementsAre("ON_OPENED_BUSY_INDICATOR", "ON_CLOSED_BUSY_INDICATOR"));
}

TEST_F(Feedback, AClearBusyOverlaySwallowsTouchesAndStaysOutOfScreenshots) {
    BusyIndicator::show(false);
    const auto overlay = find<BusyIndicator>(stage());
    EXPECT_TRUE(stage().targetAt({5, 5})->isWithin(overlay.get()));
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_SCREENSHOT_START);
    EXPECT_FALSE(overlay->visible());
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_SCREENSHOT_END);
    EXPECT_TRUE(overlay->visible());

    BusyIndicator::hide();
    // The small indicator is separate from the overlay: hiding the large one leaves it alone.
    const auto small = BusyIndicator::showSmall();
    advance(1s);
    EXPECT_THAT(findAll<BusyIndicator>(stage()), ElementsAre(small));
}

TEST_F(Feedback, AQuestionAskedAsTheBusyOverlayFadesOutOpensWithNothingOverIt) {
    BusyIndicator::show();
    advance(1s);
    BusyIndicator::hide();
    // Stops in the middle of the fade-out, when the overlay is still on the stage. Opening a
    // question now removes it at once instead of letting the fade finish.
    advance(100ms);
    Modal::confirm("Save?", note("yes"), note("no"), nullptr, "Y", "N");
    EXPECT_FALSE(BusyIndicator::isOpen());
    EXPECT_TRUE(findAll<BusyIndicator>(stage()).empty());
    advance(100ms);
    clickButton("Y"); // while the overlay, had it stayed, would still be fading out over it
    EXPECT_THAT(calls, ElementsAre("yes"));

    // An overlay that stays is another matter: what it covers waits.
    BusyIndicator::show();
    Modal::alert("Saved", note("alert"));
    EXPECT_TRUE(BusyIndicator::isOpen());
}

/// What a key beneath the overlay could set off: the focused button, a field being typed in, a shortcut of the page
/// (the program's own listen on the native stage) and one that stands ahead of the pages.
struct KeyTakers {
    Ref<kit::Button> button;
    Ref<kit::TextInput> field;
    QStringList heard;
};

TEST_F(Feedback, TheBusyOverlayTakesEveryKeyAndADialogAboveItHearsThemAlone) {
    const auto showAt = [&](const auto& control, const QRectF& area) {
        kit::place(show(control).get(), area);
        return control;
    };
    KeyTakers beneath{showAt(make<kit::Button>(), {0, 0, 80, 40}), showAt(make<kit::TextInput>(), {0, 100, 200, 40})};
    const auto alive = make<Object>();
    beneath.button->on(kit::Button::TRIGGERED, alive, [&] { beneath.heard << "button"; });
    // Two listeners stand for the page's shortcuts and for one that runs before them. A higher
    // priority is called first, which lets the checks below tell how far a key got before
    // something claimed it.
    for (const auto& [priority, name] : std::vector<std::pair<int, QString>>{{0, "shortcut"}, {100, "ahead"}})
        nativeStage().on(display::KeyboardEvent::KEY_DOWN, alive,
                         [&, name](const display::KeyboardEvent& event) {
                             // A key counts as taken once its default is prevented, so such keys
                             // are left out of the log.
                             if (!event.isDefaultPrevented())
                                 beneath.heard << name + ":" + QString::number(event.keyCode());
                         },
                         {.priority = priority});
    const std::vector<std::pair<Key, Modifiers>> keys{{Key::Space, {}},  {Key::Enter, {}}, {Key::Right, {}},
                                                      {Key::Delete, {}}, {Key::Z, Ctrl},   {Key::S, Ctrl},
                                                      {Key::Tab, {}},    {Key::Escape, {}}};
    const auto pressAll = [&] {
        for (const auto& [key, modifiers] : keys)
            press(key, modifiers);
        type("x");
    };

    // Without an overlay the field and the button do react. This shows that the silence checked
    // later comes from the overlay and not from controls that never heard a key.
    click(beneath.field);
    type("a");
    kit::FocusManager::active()->setFocus(beneath.button.get(), kit::FocusCause::Keyboard);
    press(Key::Space);
    EXPECT_THAT(beneath.heard, Contains("button"));
    EXPECT_EQ(beneath.field->text(), "a");
    click(beneath.field);
    beneath.heard.clear();

    BusyIndicator::show();
    pressAll();
    EXPECT_THAT(beneath.heard, IsEmpty());
    EXPECT_EQ(beneath.field->text(), "a");

    // A question that the work asks, or one that was open before: Enter answers it, and still nothing beneath hears
    // a key.
    for (const bool asksFirst : {false, true}) {
        if (asksFirst)
            BusyIndicator::hide();
        advance(1s);
        Modal::confirm("Replace the file?", note("yes"), note("no"), nullptr, "Y", "N");
        if (asksFirst)
            BusyIndicator::show();
        advance(500ms);
        press(Key::S, Ctrl);
        press(Key::Right);
        press(Key::Enter);
        EXPECT_THAT(calls, ElementsAre("yes")) << asksFirst;
        EXPECT_THAT(beneath.heard,
                    ElementsAre("ahead:" + QString::number(int(Key::S)), "ahead:" + QString::number(int(Key::Right)),
                                "ahead:" + QString::number(int(Key::Enter))))
            << asksFirst;
        calls.clear();
        beneath.heard.clear();
        advance(500ms);
        pressAll();
        EXPECT_THAT(beneath.heard, IsEmpty()) << asksFirst;
    }

    // A fade-out called off keeps the keys; once it fades out, they are the page's again.
    BusyIndicator::hide();
    // The lock stops the fade-out that has just begun, so the key pressed next is still swallowed.
    // During the second fade-out keys pass through although the overlay has not gone yet.
    BusyIndicator::lock("again");
    press(Key::Right);
    EXPECT_THAT(beneath.heard, IsEmpty());
    BusyIndicator::unlockAndHide("again");
    advance(200ms);
    press(Key::Right);
    EXPECT_THAT(beneath.heard, ElementsAre("ahead:" + QString::number(int(Key::Right)),
                                           "shortcut:" + QString::number(int(Key::Right))));
    advance(1s);
    ASSERT_FALSE(BusyIndicator::isOpen());
    click(beneath.field);
    type("b");
    EXPECT_EQ(beneath.field->text(), "ab");
}

TEST_F(Feedback, CardsStackWaitUnderThePointerAndCloseTheGap) {
    Language::forAbbreviation("de")->activate();
    const auto first = Notify::success({.title = "", .message = "Die Änderungen wurden erfolgreich gespeichert."});
    const auto second = Notify::warning({.message = "Zweite Meldung"});
    Notify::info({.title = "Ohne Symbol", .message = "Unten links", .location = "BL", .useIcon = false});
    first->addListener(NotifyEvent::CLOSED, note("closed"));
    advance(500ms);
    saveShot("notify");
    EXPECT_NEAR(second->y(), first->bounds().bottom() + 20, 1);

    // The pointer holds the second card open past its time. The first one closes meanwhile, and
    // the second moves up to the top margin of 20.
    mouseMove(centreOf(*second));
    advance(5s);
    EXPECT_THAT(calls, ElementsAre("closed"));
    EXPECT_EQ(second->y(), 20);
    click(second);
    advance(1s);
    EXPECT_THAT(findAll<Notify>(stage()), IsEmpty());
}

TEST_F(Feedback, ToastsWaitForTheThemeAndTakeTurns) {
    // While the stage is not ready, messages queue up unseen. One removed in that time is never
    // shown, so "first" leads once the flag is set.
    shellState().isGpuStageReady = false;
    const int offline = Toast::pushMessage("offline");
    Toast::pushMessage("first");
    Toast::pushMessage("second");
    Toast::removeMessage(offline);
    advance(1s);
    EXPECT_THAT(visibleTexts(nativeStage()), IsEmpty());

    shellState().isGpuStageReady = true;
    advance(1s);
    EXPECT_THAT(visibleTexts(nativeStage()), ElementsAre("first"));
    const QPointF box = centreOf(*find<Toast>(nativeStage()));
    // A click skips to the next message at once. The second click, on the last one, starts the
    // fade-out.
    click(box);
    EXPECT_THAT(visibleTexts(nativeStage()), ElementsAre("second"));

    click(box);
    advanceFrames(5);
    // A message pushed now has to bring the fading toast back to full opacity.
    const int late = Toast::pushMessage("Es besteht keine Verbindung zum Netzwerk."); // During the fade-out.
    advance(2s);
    saveShot("toast");
    EXPECT_EQ(find<Toast>(nativeStage())->alpha(), 1);
    Toast::removeMessage(late);
    advance(1s);
    // With the queue empty and the toast gone, numbering starts again at 0.
    EXPECT_EQ(Toast::pushMessage("anew"), 0);
}

TEST_F(Feedback, ToastsAndCardsOfAVeryLongMessageLayOutTheFewLinesThatTheyShow) {
    shellState().isGpuStageReady = true;
    const QString message = "Cannot open " + QString(20'000, 'x');
    const int id = Toast::pushMessage(message);
    advance(1s);
    const auto field = find<display::TextField>(*find<Toast>(nativeStage()));
    ASSERT_TRUE(field);
    // The message has 20,012 characters. The text is cut before layout, with an ellipsis at its
    // end, because laying out all of it would cost time for lines that are not shown.
    EXPECT_LE(field->layout().text().size(), 4'000);
    EXPECT_TRUE(field->layout().text().startsWith("Cannot open x"));
    EXPECT_TRUE(field->layout().text().endsWith(display::Ellipsis));
    Toast::removeMessage(id);
    advance(1s);

    const auto card = Notify::error({.title = "Cannot open", .message = message});
    advance(500ms);
    for (const auto& text : findAll<display::TextField>(*card))
        EXPECT_LE(text->layout().text().size(), 4'000) << "a card shows a few lines too";
}

TEST_F(Feedback, ATooltipWaitsOnceAndStaysOnTheStage) {
    ToolTip::enableOn(stage());
    const auto addTarget = [&](QPointF position, const QString& text) {
        const auto target = show(make<display::Quad>(40, 40, 0x2F7AC6));
        target->setPosition(position);
        target->setTooltip(text);
        return target;
    };
    const auto middle = addTarget({600, 300}, "Speichern @speak(de:Projekt speichern)");
    const auto edge = addTarget({1240, 300}, "Einstellungen");

    mouseMove(centreOf(*middle));
    // The first tip appears between 1.4 and 1.9 seconds after the pointer arrives. Moving on to
    // another target while it shows cuts the wait to under 0.4 seconds. The @speak part is not
    // displayed.
    advance(1400ms);
    EXPECT_THAT(visibleTexts(stage()), IsEmpty());
    advance(500ms);
    saveShot("tooltip");
    EXPECT_THAT(visibleTexts(stage()), ElementsAre("Speichern"));
    EXPECT_NEAR(find<ToolTip>(stage())->bounds().bottom(), 300, 1);

    mouseMove(centreOf(*edge));
    advance(400ms);
    EXPECT_THAT(visibleTexts(stage()), ElementsAre("Einstellungen"));
    // The target touches the right edge of the stage, at 1240 + 40, so a centred tip would stick
    // out; it is shifted to end at 1280.
    EXPECT_NEAR(find<ToolTip>(stage())->bounds().right(), 1280, 1);
    advance(9s);
    EXPECT_THAT(visibleTexts(stage()), IsEmpty());

    mouseMove(centreOf(*middle));
    advance(2s);
    // Leaving closes the tip without any time passing.
    mouseLeave();
    EXPECT_THAT(visibleTexts(stage()), IsEmpty());
}

TEST_F(Feedback, TheCountdownCountsAndEndsOnce) {
    show(make<Spinner>())->show();
    const auto counter = show(make<MiniCounter>());
    counter->setX(200);
    counter->setCounter(12);
    const auto clock = show(make<CountDownTimer>());
    clock->start(3, note("end"));
    // With 1.5 of 3 seconds left the clock shows 2, so it rounds up.
    advance(1500ms);
    saveShot("countdown");
    EXPECT_THAT(visibleTexts(stage()), ElementsAre("12", "2"));

    counter->setVisible(false);
    // A new number must not make a hidden counter visible again.
    counter->setCounter(5);
    // Goes 1.5 seconds past the end, enough for a second call of the callback to show up.
    advance(3s);
    EXPECT_THAT(calls, ElementsAre("end"));
    EXPECT_THAT(visibleTexts(stage()), IsEmpty());
}

} // namespace
} // namespace lm::test
