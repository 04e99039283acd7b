/*
 * Checks animation from the single tween up to the helpers for display objects, promises and
 * glides. Time moves only when a test advances the harness, so frames and written values can be
 * counted exactly. The lower tests record each write to a property, while the display tests look
 * at the quad after a while. Callbacks add words to a shared list, whose content and order show
 * which handlers ran. Many tests deliberately drop, stop or destroy something midway, because
 * ownership and late callbacks are what breaks most easily here.
 */
#include "foundation/tween/tween.h"

#include "foundation/tween/glide.h"
#include "foundation/tween/tween_promise.h"
#include "platform/core/property_table.h"
#include "platform/display/quad.h"
#include "support/harness.h"

namespace lm {
namespace {

using testing::ElementsAre;

// Records each value written to x and reads back the last one, or 0 before the first. An animation
// therefore starts at 0 as long as the list is empty.
struct Mover : Object {
    double x() const { return written.empty() ? 0 : written.back(); }
    void setX(double x) { written.push_back(x); }
    // Tweens name their properties as text, so x has to be entered in this table next to those
    // inherited from Object.
    const PropertyTable& properties() const override {
        static const PropertyTable table{Object::properties(), {property("x", &Mover::x, &Mover::setX)}};
        return table;
    }

    std::vector<double> written;
};

struct Tweens : test::Harness {
    // The text is copied into the callback, but the list is reached through the fixture, which
    // must outlive the callback.
    Callback<> note(const QString& text) {
        return {Owner::none(), [this, text] { notes << text; }};
    }
    Callback<TweenEvent> noteEvents() {
        return {Owner::none(), [this](const TweenEvent& event) {
                    // The event for each step is skipped, as it would drown the start, stop and
                    // cancel notes.
                    if (!event.is(TweenEvent::ON_TWEEN))
                        notes << event.type().text() + ' ' + event.changedProperties()["x"].toString();
                }};
    }

    Ref<Mover> mover = make<Mover>();
    QStringList notes;
};

TEST_F(Tweens, WritesNothingInTheCallThenSixteenValuesOnSixteenFrames) {
    // The test holds the tween weakly, so it has to stay alive by itself until it ends. The mover
    // has no property called missing, and that entry must not disturb the other.
    const Weak<Tween> tween = Tween::doTween(
        mover, {.values = {{"x", 100}, {"missing", 1}}, .onComplete = note("done")}, 15, nullptr, noteEvents());
    for (std::size_t frame = 0; frame < 16; ++frame) {
        // The start is announced within the call itself, but the first value is written by the
        // first frame. That frame writes the start value, so 15 steps make 16 writes.
        EXPECT_EQ(mover->written.size(), frame);
        EXPECT_THAT(notes, ElementsAre("tween_start 0"));
        advanceFrames();
    }
    EXPECT_THAT(notes, ElementsAre("tween_start 0", "tween_stop 100", "done"));
    advanceFrames(5);

    ASSERT_EQ(mover->written.size(), 16u);
    EXPECT_EQ(mover->written.front(), 0);
    // A fifth of the way, the default easing has covered 2 * 0.2 * 0.2 = 0.08 of the distance.
    EXPECT_DOUBLE_EQ(mover->written[3], 8);
    EXPECT_EQ(mover->written.back(), 100);
    EXPECT_FALSE(tween);
}

TEST_F(Tweens, TheDelayOfDoTweenIsWaitedTwiceAndEitherWaitCanBeStopped) {
    const TweenOptions options{.values = {{"x", 100}}, .delay = 200ms, .onComplete = note("done")};
    const auto stoppedEarly = Tween::doTween(mover, options, 15, nullptr, noteEvents());
    const auto stoppedLate = Tween::doTween(mover, options, 15, nullptr, noteEvents());
    Tween::doTween(mover, options);

    // At 199 ms all three are in their first wait, and at 399 ms in the second. The second wait
    // already counts as tweening, although nothing has been written.
    advance(199ms);
    EXPECT_FALSE(stoppedLate->isTweening());
    stoppedEarly->stopAllTransitions();
    advance(200ms);
    EXPECT_TRUE(stoppedLate->isTweening());
    stoppedLate->stopAllTransitions();
    EXPECT_THAT(mover->written, ElementsAre());

    advance(2s);
    EXPECT_EQ(mover->written.size(), 16u);
    // Two tweens were stopped, but only one cancel event arrives. It carries no x, because no
    // value had been written. The note "done" belongs to the third tween.
    EXPECT_THAT(notes, ElementsAre("tween_cancel ", "done"));
}

TEST_F(Tweens, AQueueRunsEntryByEntryUntilOneIsStopped) {
    const auto tween = make<Tween>(mover, TransformObject::Linear(), 2);
    tween->startTransitions({{.values = {{"x", 10}}, .onComplete = note("first")},
                             {.values = {{"x", 50}}, .velocity = 4, .onComplete = note("second")},
                             {.values = {{"x", 99}}, .onComplete = note("third")}});
    advanceFrames(5);
    tween->stopTransition();
    advanceFrames(20);

    // Two frames bring 0, 5 and 10. The second entry overrides the duration with 4 frames, so its
    // steps are 40 / 4 = 10: it writes 10 and 20 before the stop, which also discards the third
    // entry.
    EXPECT_THAT(mover->written, ElementsAre(0, 5, 10, 10, 20));
    EXPECT_THAT(notes, ElementsAre("first"));
}

TEST_F(Tweens, RetargetingUsesTheFramesThatAreLeft) {
    const auto tween = make<Tween>(mover, TransformObject::Linear(), 4);
    tween->startTransition({{{"x", 40}}});
    advanceFrames(2);
    tween->changeValuesInActualTransition({{"x", -10}});
    advanceFrames(10);
    // After 0 and 10, two of the four frames are left. The new course starts at the current 10 and
    // covers 20 in two steps, writing 10 again, then 0 and -10.
    EXPECT_THAT(mover->written, ElementsAre(0, 10, 10, 0, -10));
}

TEST_F(Tweens, WithNoFrameLeftTheEndValueIsWritten) {
    // A duration of zero or less writes the end value once and still completes.
    for (const int frames : {0, -3})
        Tween::doTween(mover, {.values = {{"x", 7}}, .onComplete = note("done")}, frames);
    advanceFrames(3);
    // Emptying the list also makes the mover read 0 again, which is where the next tween starts.
    EXPECT_THAT(std::exchange(mover->written, {}), ElementsAre(7, 7));
    EXPECT_EQ(notes.size(), 2);

    const auto tween = Tween::doTween(mover, {{{"x", 10}}}, 2, TransformObject::Linear());
    advanceFrames(2);
    // Both frames are used up although the value has only reached 5, so the new target is written
    // straight away.
    tween->changeValuesInActualTransition({{"x", 3}});
    advanceFrames(3);
    EXPECT_THAT(mover->written, ElementsAre(0, 5, 3));
}

TEST_F(Tweens, ACompletionCallbackMayRestartOrDestroyItsTween) {
    auto tween = make<Tween>(mover, TransformObject::Linear(), 1);
    // The tween is captured by reference, so that this callback, run by the tween itself, can
    // clear the test's own variable.
    const Callback<> destroy{Owner::none(), [&] { disposeAndClear(tween); }};
    const Callback<> restart{Owner::none(), [&] {
                                 // The finished transition is cleared away first; the new one then
                                 // starts from 1, which gives the second 1 among the writes.
                                 tween->stopAllTransitions();
                                 tween->startTransition({.values = {{"x", 2}}, .onComplete = destroy});
                             }};
    tween->startTransition({.values = {{"x", 1}}, .onComplete = restart});
    advanceFrames(10);
    EXPECT_THAT(mover->written, ElementsAre(0, 1, 1, 2));
    EXPECT_EQ(tween, nullptr);
}

TEST_F(Tweens, ATargetThatGoesAwayStillLetsTheTweenEnd) {
    Tween::doTween(mover, {.values = {{"x", 1}}, .onComplete = note("done")});
    advanceFrames(2);
    // This drops the fixture's reference in mid-course. Completion must still be reported, or
    // whoever waits for it would wait forever.
    mover = nullptr;
    advanceFrames(20);
    EXPECT_THAT(notes, ElementsAre("done"));
}

TEST(Easings, FollowTheStandardEquationsAndFallBackForUnknownNames) {
    // Family names ignore case, ease names do not: "EASEIN" falls back to easeInOut, 4 * 0.25^3 =
    // 0.0625 for cubic. An unknown family replaces the ease as well, giving 2 * 0.25^2 = 0.125.
    // Negative results are the back family swinging out the other way first.
    const std::tuple<const char*, const char*, double, double> cases[] = {
        {"QUAD", "easeIn", 0.5, 0.25},
        {"cubic", "easeOut", 0.5, 0.875},
        {"quart", "easeInOut", 0.25, 0.03125},
        {"quint", "easeIn", 0.5, 0.03125},
        {"sine", "easeOut", 0.5, 0.70711},
        {"circ", "easeIn", 0.6, 0.2},
        {"expo", "easeIn", 0.9, 0.5},
        {"back", "easeIn", 0.5, -0.08770},
        {"back", "easeInOut", 0.25, -0.09968},
        {"bounce", "easeOut", 0.5, 0.76563},
        {"bounce", "easeOut", 0.9, 0.98813},
        {"elastic", "easeOut", 0.5, 1.01563},
        {"elastic", "easeInOut", 0.25, 0.01197},
        {"cubic", "EASEIN", 0.25, 0.0625},
        {"wobble", "easeIn", 0.25, 0.125},
    };
    for (const auto& [family, ease, time, progress] : cases)
        EXPECT_NEAR(TransformObject(family, ease).transform(time * 20, 0, 1, 20), progress, 1e-4) << family << ease;
}

struct DisplayTweens : Tweens {
    Ref<display::Quad> quad = show(make<display::Quad>(10, 10, 0x000000));
};

TEST_F(DisplayTweens, AnIdenticalRequestAnswersTheRunningTweenAndOthersRunBesideIt) {
    const auto fade = TweenUtil::fade(quad, 0, 0.2, note("first"));
    // The target and the end value make the request identical, not the duration or handler: the 5
    // seconds and "second" are dropped.
    EXPECT_EQ(TweenUtil::fade(quad, 0, 5, note("second")), fade);
    // Fractions of a position are cut, so the second move goes to (100, 80). Both moves run, and
    // the later one has the last word on y.
    EXPECT_NE(TweenUtil::moveTo(quad, 100, 50), TweenUtil::moveTo(quad, 100.9, 80.9));
    EXPECT_NE(TweenUtil::toRGB(quad, 0xFF0000), TweenUtil::toRGB(quad, 0xFF0000));
    TweenUtil::scale(quad, 2);

    advance(1s);

    EXPECT_THAT(notes, ElementsAre("first"));
    EXPECT_THAT((std::vector{quad->alpha(), quad->x(), quad->y(), quad->scaleY()}), ElementsAre(0, 100, 80, 2));
    EXPECT_EQ(quad->color(), 0xFF0000u);
    EXPECT_TRUE(fade->isDisposed());
    // The old tween is still referenced here, so a new one cannot turn up at its address and pass
    // for it.
    EXPECT_NE(TweenUtil::fade(quad, 0), fade);
}

TEST_F(DisplayTweens, ADelayedColourStartsFromTheColourAtTheRequestAndCanBeCalledOff) {
    // Destroyed during its delay, the fade must neither change alpha nor report completion.
    TweenUtil::fade(quad, 0, 0.1, note("faded"), 100ms)->destroy();
    TweenUtil::toRGB(quad, 0x0000FF, 1, {}, 100ms, "linear");
    quad->setColor(0xFFFF00);

    advance(600ms);

    // After the delay half of the second has passed: halfway from black to blue. Starting from the
    // yellow set meanwhile would give a grey.
    EXPECT_THAT(quad->color(), test::IsColor(0x000080, 12));
    EXPECT_EQ(quad->alpha(), 1);
    EXPECT_THAT(notes, ElementsAre());
}

TEST_F(DisplayTweens, APromiseThatNobodyHoldsCompletesAndGoes) {
    // The weak reference also keeps the handler below from owning the promise that owns it.
    Weak<TweenPromise> promise = TweenPromise::tween(quad, {{"x", 30}});
    promise->onComplete({Owner::none(), [&](const Ref<Object>& target) {
                             EXPECT_EQ(target, quad);
                             // A handler added while completion is being reported must still be
                             // called.
                             promise->onComplete(note("late"));
                         }});
    advance(1s);
    EXPECT_EQ(quad->x(), 30);
    EXPECT_THAT(notes, ElementsAre("late"));
    EXPECT_FALSE(promise);
}

TEST_F(DisplayTweens, APulseSwingsUntilCancelledAndThenRestoresTheColour) {
    const auto pulse = TweenPromise::pulseColors(quad, 0xFF0000, 0x0000FF, 1);
    pulse->onComplete(note("done"));
    // The first colour is set by the call itself, before any frame.
    EXPECT_EQ(quad->color(), 0xFF0000u);
    advance(1s);
    EXPECT_THAT(quad->color(), test::IsColor(0x0000FF, 16));
    advance(1s);
    EXPECT_THAT(quad->color(), test::IsColor(0xFF0000, 16));

    pulse->cancel();
    advance(1s);

    // Cancelling brings back the black from before the pulse, and the completion handler stays
    // silent.
    EXPECT_EQ(quad->color(), 0x000000u);
    EXPECT_THAT(notes, ElementsAre());
}

TEST_F(DisplayTweens, AGlideSentElsewhereEndsThereOnceWithItsOwnCompletion) {
    Glide glide(quad.get());
    // There is no move to redirect yet, so the call refuses and starts nothing.
    EXPECT_FALSE(glide.redirect(50, 50));
    glide.to(100, 0, 1, note("dropped"));
    // A new move replaces the running one together with its handlers.
    glide.to(100, 0, 1, note("arrived"), "linear", note("step"));
    advance(500ms);
    const double halfway = quad->x();
    EXPECT_NEAR(halfway, 50, 5);

    // Sent back from halfway, the glide takes its whole time again and ends with its own handlers.
    ASSERT_TRUE(glide.redirect(0, 40));
    advance(600ms);
    // Had the new course used just the half second that was left, it would be over by now.
    EXPECT_TRUE(glide.isRunning());
    EXPECT_LT(quad->x(), halfway);
    advance(500ms);
    EXPECT_FALSE(glide.isRunning());
    EXPECT_THAT((std::vector{quad->x(), quad->y()}), ElementsAre(0, 40));
    // The redirection itself must not count as an arrival.
    EXPECT_EQ(notes.count("arrived"), 1);
    EXPECT_EQ(notes.last(), "arrived");
    EXPECT_GT(notes.count("step"), 20);
    EXPECT_FALSE(notes.contains("dropped"));

    // Stopped, it stays where it stood and says nothing more.
    notes.clear();
    glide.to(90, 90, 1, note("stopped"));
    advance(300ms);
    glide.stop();
    const QPointF stood(quad->x(), quad->y());
    advance(2s);
    EXPECT_EQ(QPointF(quad->x(), quad->y()), stood);
    EXPECT_THAT(notes, ElementsAre());
    EXPECT_FALSE(glide.redirect(10, 10));
}

TEST_F(DisplayTweens, AMoveThatHasEndedHoldsNothingWhicheverWayItEnded) {
    advanceFrames(); // the first frame makes the animation clock
    const auto before = Object::liveCount();
    {
        Glide glide(quad.get());
        for (int place = 1; place <= 40; ++place) {
            glide.to(place, 0, 0.1, note("arrived"));
            advance(200ms);
            EXPECT_FALSE(glide.isRunning());
            // After its end a glide has no move to redirect, so handlers of a past move cannot run
            // again.
            EXPECT_FALSE(glide.redirect(0, 0));
        }
        EXPECT_EQ(quad->x(), 40);
        EXPECT_EQ(notes.count("arrived"), 40);
        // Checked while the glide still exists: being at rest is enough to release the tween and
        // its handlers, without waiting for the destructor.
        EXPECT_EQ(Object::liveCount(), before) << "a glide at rest";
    }

    // Moves whose target goes away, before or after their delay, end without a word and let go of what their
    // handlers hold; so does one that is destroyed while it waits.
    auto keepsake = make<Mover>();
    const Weak<Mover> kept = keepsake;
    // The outer lambda refers to the variable, the inner one copies the reference. All handlers
    // must therefore be made before the variable is cleared below, after which they alone keep the
    // object alive.
    const auto holding = [&keepsake] { return TweenHandler{Owner::none(), [keepsake] {}}; };
    auto doomed = make<display::Quad>(1, 1, 0x000000);
    TweenUtil::moveTo(doomed, 50, 50, 1, holding());
    TweenUtil::fade(doomed, 0, 1, holding(), 500ms);
    TweenUtil::scale(quad, 3, 1, holding(), 500ms)->destroy();
    keepsake = nullptr;
    // At 300 ms the move is running while the fade still waits, so one loss of the target covers
    // both cases.
    advance(300ms);
    doomed = nullptr;
    advance(2s);
    // The weak reference is empty only if all three handlers were released, the destroyed one
    // included.
    EXPECT_FALSE(kept);
    EXPECT_EQ(quad->scaleX(), 1);
    EXPECT_THAT(notes, testing::Each("arrived"));
    EXPECT_EQ(Object::liveCount(), before);
}

} // namespace
} // namespace lm
