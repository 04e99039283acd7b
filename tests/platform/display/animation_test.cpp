/*
 * Drives tweens, delayed calls and frame animations through the shared animation clock and checks
 * the values they leave on a red quad. Time passes in two ways: the harness runs whole frames,
 * which is how delays and joining between frames are tested, or pass() hands seconds straight to
 * the clock, which makes exact positions easy to state. What a test adds stays on the clock until
 * it completes or is removed, so several tests also check that the clock ends up empty.
 */
#include "platform/core/frames.h"
#include "platform/display/animation/frame_animation.h"
#include "platform/display/animation/tween.h"
#include "support/harness.h"

namespace lm::display {
namespace {

using testing::ElementsAre;

class Animation : public test::Harness {
protected:
    // The tween is on the clock before it is returned, so a test sets its delay, repeats or
    // callback afterwards, while no time has passed yet.
    Ref<Tween> slide(double seconds, double x) {
        auto tween = make<Tween>(quad, seconds);
        tween->animate("x", x);
        animationClock().add(tween);
        return tween;
    }
    static void pass(double seconds) { animationClock().advanceTime(seconds); }

    Ref<Quad> quad = show(make<Quad>(10, 10, 0xFF0000));
};

TEST_F(Animation, ATweenTakesItsStartAfterItsDelayAndEndsOnItsFrame) {
    int completions = 0;
    const auto tween = slide(0.4, 200);
    tween->delay = 0.1;
    tween->animate("color", 0x0000FF);
    tween->onComplete = {Owner::none(), [&] { completions += tween->isComplete(); }};

    advanceFrames(2);
    // Two frames are still within the delay, so this becomes the start value. Nine frames of 1/30
    // s make 0.3 s, which is 0.2 s into a tween of 0.4 s: halfway from 100 to 200 is 150. Six more
    // frames reach 0.5 s, the exact end.
    quad->setX(100);
    advanceFrames(7);
    EXPECT_NEAR(quad->x(), 150, 1e-6);
    EXPECT_THAT(quad->color(), test::IsColor(0x800080));
    advanceFrames(6);
    EXPECT_EQ(quad->x(), 200);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(animationClock().count(), 0);
}

TEST_F(Animation, WhatJoinsBetweenFramesIsAdvancedOnlyByTheTimeSinceItJoined) {
    const auto slideOf = [](const Ref<Quad>& target) {
        auto tween = make<Tween>(target, 1);
        tween->animate("x", 100);
        animationClock().add(tween);
    };
    lm::frames().setRate(1);
    advanceFrames(2);
    slide(1, 100);
    advance(900ms);
    // A second passes between these frames; what joins 0.1 s before the next one has had 0.1 s of it.
    const auto late = make<Quad>(10, 10);
    slideOf(late);
    int calls = 0;
    // The call has waited 0.1 s at the next frame, short of its 0.15 s, and comes due in the frame
    // after that.
    animationClock().delayCall(0.15, {quad, [&] { ++calls; }});
    advanceFrames();
    EXPECT_EQ(quad->x(), 100) << "there for the whole second";
    EXPECT_NEAR(late->x(), 10, 1e-6);
    EXPECT_EQ(calls, 0);
    advanceFrames();
    EXPECT_EQ(calls, 1);

    // After a stall longer than the longest frame that the stage counts, a newcomer still has only its own time.
    lm::frames().setRate(0.25);
    advanceFrames();
    // A frame now lasts 4 s, so the quad added after 3.9 s has 0.1 s of its own and moves to 10 of
    // 100.
    advance(3900ms);
    const auto afterStall = make<Quad>(10, 10);
    slideOf(afterStall);
    advanceFrames();
    EXPECT_NEAR(afterStall->x(), 10, 1e-6);
}

TEST_F(Animation, RepeatsReverseAndWaitAndCarryTimeOver) {
    const auto tween = slide(1, 100);
    tween->repeatCount = 3;
    tween->repeatDelay = 0.5;
    tween->reverse = true;
    std::vector<double> seen;
    // The sums are 1.25, 1.75, 3.25 and 8.25 s. Runs start at 0, 1.5 and 3 s: the first time falls
    // in the pause at 100, the second 0.25 s into the way back, the third 0.25 s into the way
    // forth, and the last is past the end at 4 s.
    for (const double seconds : {1.25, 0.5, 1.5, 5.0}) {
        pass(seconds);
        seen.push_back(quad->x());
    }
    EXPECT_THAT(seen, ElementsAre(100, 75, 25, 100));
    EXPECT_TRUE(tween->isComplete());
}

TEST_F(Animation, TheTargetMayDisposeAndDropItselfOnCompletion) {
    const Weak<Quad> weak = quad;
    // Clears the fixture's own reference in the middle of the advance. The weak reference being
    // empty afterwards shows that neither tween keeps the target alive.
    slide(1, 100)->onComplete = {quad, [this] { disposeAndClear(quad); }};
    slide(2, 50)->onComplete = [] { FAIL() << "its target is gone"; };
    pass(1);
    pass(1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(animationClock().count(), 0);
}

TEST_F(Animation, ChangesDuringAnAdvanceTakeEffectInOrder) {
    std::string calls;
    const auto call = [&](char name) { return Callback<>(quad, [&calls, name] { calls += name; }); };
    animationClock().delayCall(1, [] { throw Error("broken"); });
    animationClock().repeatCall(0.4, call('r'), 3);
    // Runs at 1 s, after the repeating call has fired at 0.4 and 0.8 s. It removes the third
    // repetition and the call for 'x', which is due at the same time but comes later in order. The
    // call that it adds waits for the next advance, even with no delay.
    animationClock().delayCall(1, {quad, [&] {
                                       animationClock().removeAll();
                                       animationClock().delayCall(0, call('n'));
                                   }});
    animationClock().delayCall(1, call('x'));

    pass(1);
    EXPECT_EQ(calls, "rr");
    pass(1);
    EXPECT_EQ(calls, "rrn");
    EXPECT_THAT(takeUncaughtErrors(), ElementsAre("broken"));
}

TEST_F(Animation, TransitionsFollowTheStandardCurves) {
    const std::tuple<const char*, double, double> cases[] = {
        {"easeIn", 0.5, 0.125},           {"easeOut", 0.5, 0.875},         {"easeInOut", 0.25, 0.0625},
        {"easeOutIn", 0.25, 0.4375},      {"easeOutBack", 0.5, 1.0876975}, {"easeOutBounce", 0.5, 0.765625},
        {"easeOutElastic", 0.5, 1.015625}};
    for (const auto& [name, time, expected] : cases)
        EXPECT_NEAR(transitions::named(name)(time), expected, 1e-6) << name;
    // An unknown transition is refused when the tween is made, an unknown property when it is
    // animated.
    EXPECT_THROW(make<Tween>(quad, 1, "wobble"), Error);
    EXPECT_THROW(slide(1, 0)->animate("depth", 1), Error);
}

TEST_F(Animation, FramesLoopOrRestOnTheLast) {
    const std::vector frames{Texture::fromColor(1, 1, 1), Texture::fromColor(1, 1, 2), Texture::fromColor(1, 1, 3)};
    const auto animation = make<FrameAnimation>(frames, 10);
    int rounds = 0;
    animation->on(FrameAnimation::COMPLETE, animation, [&] { ++rounds; });
    animationClock().add(animation);

    // Three frames at 10 a second last 0.3 s, so 0.4 s completes one round and stands on the
    // second frame. Without looping, the next second completes one more round and stays there; the
    // last advance adds none.
    pass(0.4);
    EXPECT_EQ(animation->texture(), frames[1]);
    animation->setLoop(false);
    pass(1);
    pass(1);
    EXPECT_EQ(animation->texture(), frames[2]);
    EXPECT_EQ(rounds, 2);
}

} // namespace
} // namespace lm::display
