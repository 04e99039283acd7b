/*
 * Drives an animated object on the native stage frame by frame and checks its position, rotation,
 * colour and tween events. The fixture puts a new object on the stage for a test; a test that
 * wants event tallies calls count() before the tween and seen() after it. Velocities are given in
 * frames, so the frame counts in the tests follow from them.
 */
#include "nembrel/display/ani_object.h"
#include "support/harness.h"

namespace lm::nembrel {
namespace {

class Animation : public test::Harness {
protected:
    Ref<AniObject> object = nativeStage().addChild(make<AniObject>());

    /// Counts the object's tween events by type.
    std::map<QString, int> count() {
        // The listeners hold the map by shared pointer, so the tallies outlast this call. The
        // returned map is empty; read the numbers through seen().
        auto counts = std::make_shared<std::map<QString, int>>();
        for (const auto* type :
             {&TweenEvent::TWEEN_START, &TweenEvent::ON_TWEEN, &TweenEvent::TWEEN_STOP, &TweenEvent::TWEEN_CANCEL})
            object->addListener(*type, Listener(Owner::none(), [counts](Event& event) {
                ++(*counts)[QString::fromUtf8(event.type().name.data(), event.type().name.size())];
            }));
        _counts = counts;
        return {};
    }
    // A type that has not occurred gives 0, as does asking before count() was called.
    int seen(const char* type) const { return _counts ? (*_counts)[type] : 0; }

private:
    std::shared_ptr<std::map<QString, int>> _counts;
};

TEST_F(Animation, AMoveTakesFifteenFramesAndEndsExactlyThere) {
    count();
    int stops = 0;
    object->onTweenStop = {Owner::none(), [&] { ++stops; }};
    object->move(100, 50);
    // Thirty frames are twice what the move needs, so an event sent after its end would show up in
    // the tallies.
    advanceFrames(30);
    EXPECT_EQ(seen("on_tween"), 16);
    EXPECT_EQ(seen("tween_stop"), 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(object->position(), QPointF(100, 50));
}

TEST_F(Animation, ASecondMoveCancelsTheFirstAndGoesOnFromWhereItStands) {
    count();
    object->move(100, 0);
    advanceFrames(5);
    const double x = object->x();
    object->move(0, 0);
    EXPECT_EQ(seen("tween_cancel"), 1);
    // Two frames into the way back, x must lie between 0 and the place where the first move was
    // cut off; a jump to either end would fail.
    advanceFrames(2);
    EXPECT_LT(object->x(), x);
    EXPECT_GT(object->x(), 0);
}

TEST_F(Animation, VelocitiesAreAtLeastOneAndRotationIsInDegrees) {
    for (int given : {0, -5}) {
        object->setVelocity(given);
        EXPECT_EQ(object->velocity(), 1);
    }
    object->setVelocity(15);
    object->rotate(90);
    advanceFrames(20);
    EXPECT_NEAR(object->rotationDegrees(), 90, 1e-9);
}

TEST_F(Animation, TintsTakeWholeColoursAndRefuseOthers) {
    object->tint(std::int64_t(0xFF0000));
    advanceFrames(20);
    // The four zeros cancel the object's own colour and opacity, and the last four values put in
    // full red, opaque: 255, 0, 0, 255.
    EXPECT_EQ(display::colorTransformOf(*object), (display::ColorTransform{0, 0, 0, 0, 255, 0, 0, 255}));
    EXPECT_THROW(object->tint(QString("red")), std::exception);
    EXPECT_FALSE(object->isTweening());
}

TEST_F(Animation, APulseSwingsUntilStoppedAndOutlivesStopAll) {
    const display::ColorTransform red{0, 0, 0, 0, 255, 0, 0, 255};
    object->pulse(red, 5);
    // With a velocity of 5 the swing is at its red end after 7 frames and back at identity after
    // 13.
    advanceFrames(7);
    EXPECT_EQ(display::colorTransformOf(*object), red);
    advanceFrames(6);
    EXPECT_TRUE(display::colorTransformOf(*object).isIdentity());
    object->stopAllTweens();
    EXPECT_TRUE(object->isTweening());
    advanceFrames(3);
    // Stopping three frames into the next swing freezes the colour there instead of restoring the
    // object's own.
    object->stopPulsing();
    const auto stopped = display::colorTransformOf(*object);
    advanceFrames(5);
    EXPECT_EQ(display::colorTransformOf(*object), stopped);
    EXPECT_FALSE(object->isTweening());
}

TEST_F(Animation, ASequenceRunsStepByStepAndStopsWithTheStepThatRuns) {
    std::vector<QString> done;
    const auto steps = std::make_shared<std::vector<TweenOptions>>();
    for (const char* name : {"a", "b", "c"})
        steps->push_back(
            {.values = {{"x", 10}}, .velocity = 2, .onComplete = {Owner::none(), [&, name] { done.push_back(name); }}});
    object->startTweenSequence(steps);
    // Each step leaves the caller's list as it starts.
    EXPECT_EQ(steps->size(), 2u);
    // With two frames to a step, "a" is done after four frames and "b" has been taken from the
    // list, which leaves "c". The stop below then ends "b" before its onComplete and drops "c".
    advanceFrames(4);
    EXPECT_EQ(done, std::vector<QString>{"a"});
    EXPECT_EQ(steps->size(), 1u);
    advanceFrames(1);
    object->stopTweenSequence();
    EXPECT_TRUE(steps->empty()) << "the steps left are dropped";
    advanceFrames(10);
    EXPECT_EQ(done, std::vector<QString>{"a"});
}

TEST_F(Animation, ASequenceRunsEveryStepToItsEndAndANewOneTakesOver) {
    std::vector<double> reached;
    const auto steps = std::make_shared<std::vector<TweenOptions>>();
    for (const double x : {10.0, 30.0, 60.0})
        steps->push_back({.values = {{"x", x}}, .velocity = 3, .onComplete = {Owner::none(), [&] {
                                                                                  reached.push_back(object->x());
                                                                              }}});
    object->startTweenSequence(steps);
    std::vector<std::size_t> left;
    for (int frame = 0; frame < 20; ++frame) {
        // The size is noted before the frame advances, so the first entry, 2, shows that starting
        // the sequence already took out a step.
        left.push_back(steps->size());
        advanceFrames();
    }
    EXPECT_EQ(reached, (std::vector<double>{10, 30, 60}));
    EXPECT_TRUE(steps->empty());
    EXPECT_EQ(left.front(), 2u);
    EXPECT_NE(std::ranges::find(left, 1u), left.end()) << "the second step started on its own";
    EXPECT_FALSE(object->isTweening());

    // A step that starts another sequence hands over to it: the rest of the first is not run.
    reached.clear();
    const auto first = std::make_shared<std::vector<TweenOptions>>();
    const auto second = std::make_shared<std::vector<TweenOptions>>();
    second->push_back({.values = {{"x", 5}}, .velocity = 2});
    first->push_back({.values = {{"x", 100}}, .velocity = 2, .onComplete = {Owner::none(), [&] {
                                                                                object->startTweenSequence(second);
                                                                            }}});
    first->push_back({.values = {{"x", 200}}, .velocity = 2});
    object->startTweenSequence(first);
    // Fifteen frames would also be enough for the step to 200, so an x of 5 shows that it did not
    // run.
    advanceFrames(15);
    EXPECT_EQ(object->x(), 5);
    EXPECT_TRUE(second->empty());
    EXPECT_TRUE(first->empty());
}

TEST_F(Animation, ADelayedTweenStartsOnce) {
    object->tween({.values = {{"x", 10}}, .delay = 500ms});
    // Three frames are well short of the 500 ms delay, so nothing may have moved yet.
    advanceFrames(3);
    EXPECT_EQ(object->x(), 0);
    advance(600ms);
    advanceFrames(20);
    EXPECT_EQ(object->x(), 10);
}

TEST_F(Animation, LeavingTheStageEndsTheObjectsEventLife) {
    object->onTweenStop = {Owner::none(), [] {}};
    nativeStage().removeChild(object);
    nativeStage().addChild(object);
    EXPECT_FALSE(object->onTweenStop);
    // These listeners are added after the object came back, and still no tween_stop reaches them,
    // although the move itself runs to its end.
    count();
    object->move(10, 10);
    advanceFrames(20);
    EXPECT_EQ(seen("tween_stop"), 0);
    EXPECT_EQ(object->x(), 10);
}

} // namespace
} // namespace lm::nembrel
