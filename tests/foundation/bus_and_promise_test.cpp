/*
 * Checks the two ways in which code here hears of events: the notification centre, shared by
 * everyone, and the promise, held by those who wait for one result. Bus tests register listeners,
 * post, and compare order, counts or the returned event. Promise tests collect what slots hear in
 * a list kept by the fixture, whose harness also supplies the clock that delayed commands wait
 * for.
 */
#include "foundation/designpatterns/notification_center.h"
#include "foundation/react/promise.h"
#include "support/harness.h"

namespace lm {
namespace {

using testing::ElementsAre;
using Bus = NotificationCenter;

struct Hearer : Object {
    void hear() { ++count; }
    int count = 0;
};

TEST(NotificationCenter, DeliversByPriorityThenInOrderAndFinishesNestedPostsFirst) {
    QStringList calls;
    Bus::addEventListener(Bus::RC_CANCEL, Owner::none(), [&] { calls << "nested"; });
    Bus::addEventListener(Bus::RESET_CAMERA, Owner::none(), [&] {
        calls << "first";
        Bus::dispatchEvent(nullptr, Bus::RC_CANCEL);
    });
    Bus::addEventListener(Bus::RESET_CAMERA, Owner::none(), [&] { calls << "second"; });
    Bus::addEventListener(
        Bus::RESET_CAMERA, Owner::none(), [&] { calls << "urgent"; }, 1);

    // The notification is built from its text and still reaches listeners registered with the
    // constant. Priority 1 goes first, equals follow in order of registration, and the nested post
    // finishes before "second" is called.
    Bus::dispatchEvent(nullptr, Notification("reset_camera"));

    EXPECT_THAT(calls, ElementsAre("urgent", "first", "nested", "second"));
}

TEST(NotificationCenter, AMethodIsRegisteredOnceAndLapsesWhenRemovedOrDisposed) {
    const auto removed = make<Hearer>();
    const auto disposed = make<Hearer>();
    // One object is listed twice but hears the post once, as the same method of the same object is
    // not registered again.
    for (const auto& hearer : {removed, removed, disposed})
        Bus::addEventListener(Bus::ON_STAGE_RESIZE, hearer, &Hearer::hear);
    EXPECT_TRUE(Bus::dispatchEvent(nullptr, Bus::ON_STAGE_RESIZE));

    Bus::removeListener(Bus::ON_STAGE_RESIZE, removed, &Hearer::hear);
    disposed->dispose();

    // With one listener removed and the other disposed nobody is left, and the post returns
    // nothing.
    EXPECT_FALSE(Bus::dispatchEvent(nullptr, Bus::ON_STAGE_RESIZE));
    EXPECT_EQ(removed->count, 1);
    EXPECT_EQ(disposed->count, 1);
}

TEST(NotificationCenter, ListenersSeePosterAndDataAndCanDelayButNotVeto) {
    const auto poster = make<Hearer>();
    Bus::addEventListener(Bus::PROJECT_WILL_BE_SAVED, Owner::none(), [&](NotificationEvent& event) {
        EXPECT_EQ(event.target(), poster.get());
        event.preventDefault();
        // Data of another type reads as null, so only the post that carries text gets delayed.
        if (event.data<QString>())
            event.delayDefault();
    });

    const auto withText = Bus::dispatchEvent(poster, Bus::PROJECT_WILL_BE_SAVED, "slides");
    EXPECT_TRUE(withText->isDefaultDelayed());
    EXPECT_EQ(withText->delayTime(), 500ms);
    // The listener did ask to prevent the default, but this event ignores the request. A delay is
    // kept, though a clone starts without it.
    EXPECT_FALSE(withText->isDefaultPrevented());
    EXPECT_FALSE(withText->clone().isDefaultDelayed());

    const auto withObject = Bus::dispatchEvent(poster, Bus::PROJECT_WILL_BE_SAVED, Ref<Object>(poster));
    EXPECT_FALSE(withObject->isDefaultDelayed());
    // The payload was passed as a plain object; asking for its actual class still finds it.
    EXPECT_EQ(withObject->data<Hearer>(), poster);
}

struct Promises : test::Harness {
    Callback<double> recorder() {
        return {Owner::none(), [this](double value) { heard.push_back(value); }};
    }

    Ref<Promise<double>> promise = make<Promise<double>>();
    std::vector<double> heard;
};

TEST_F(Promises, LateSlotsHearOnlyTheLatestFiringThatWasRemembered) {
    promise->succeed(1);
    promise->setRememberExecutedActions(true);
    promise->onSuccess(recorder());
    // The 1 was fired before remembering was switched on, so a late slot does not hear it.
    EXPECT_THAT(heard, ElementsAre());

    promise->progress(0.2);
    promise->progress(0.9);
    promise->onProgress(recorder());
    EXPECT_THAT(heard, ElementsAre(0.9));

    promise->complete(7);
    promise->setRememberExecutedActions(false);
    promise->complete(8);
    promise->onComplete(recorder());
    // Switching remembering off also forgets the 7 that was kept, and the 8 is never stored.
    EXPECT_THAT(heard, ElementsAre(0.9));
}

TEST_F(Promises, DisposingEndsTheFiringAndLeavesAnEmptyUsablePromise) {
    promise->setRememberExecutedActions(true);
    // The null callback registers nothing. The first success slot disposes the promise during the
    // firing, so the recorder after it must not be called.
    promise->onFail(nullptr).onSuccess({Owner::none(), [&] { promise->dispose(); }}).onSuccess(recorder());
    EXPECT_FALSE(promise->hasHandlerForAction("onFail"));

    promise->succeed(1);
    EXPECT_FALSE(promise->hasHandlerForAction("onSuccess"));

    promise->onSuccess(recorder());
    promise->succeed(2);
    promise->dispose();
    promise->succeed(3);
    // Neither the 1 nor the 3 is heard: disposal drops what was remembered as well as the slots.
    EXPECT_THAT(heard, ElementsAre(2));
}

TEST_F(Promises, TheCommandRunsLaterOncePerExecuteEvenWhenThePromiseIsDroppedOrDisposed) {
    EXPECT_THROW(promise->execute(), Error);
    promise->setExecutionDelay(0ms);
    // The command captures a bare pointer, because a counted reference would make the promise own
    // itself and the weak check at the end would fail.
    promise->setCommand([self = promise.get()] { self->succeed(5); });
    promise->execute();
    promise->execute();
    promise->dispose();
    promise->onSuccess(recorder());
    // Gives up the fixture's reference. From here the two pending executions alone keep the
    // promise alive, and it goes once they have run.
    const Weak<Object> weak = std::exchange(promise, nullptr);
    EXPECT_THAT(heard, ElementsAre());

    advance(1ms);

    EXPECT_THAT(heard, ElementsAre(5, 5));
    EXPECT_FALSE(weak);
}

} // namespace
} // namespace lm
