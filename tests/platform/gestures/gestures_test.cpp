/*
 * Drives the gesture recognizers through the touch manager with made-up touches and a clock moved
 * by hand, and checks which events come out and in what order. The fixture puts a target sprite
 * inside a parent, so that gestures on the two compete for the same touch. Watched gestures write
 * their events as words into one shared log, and reading the log empties it, so an expectation
 * covers what happened since the last reading. The touch ids tie the begin, move and end of a
 * finger together and let several fingers overlap.
 */
#include "platform/core/time_sources.h"
#include "platform/display/sprite.h"
#include "platform/gestures/recognizers.h"
#include "platform/gestures/stage_adapters.h"
#include "platform/gestures/touch_manager.h"

#include <gmock/gmock.h>

namespace lm::gestures {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class Gestures : public testing::Test {
protected:
    Gestures() { touches.addDisplayListAdapter(make<DisplayTreeAdapter>()); }

    /// A gesture whose successes are logged under a name.
    template <class G>
    Ref<G> watch(const std::string& name, const Ref<Object>& on = nullptr) {
        // Without a sprite of its own the gesture goes on the target, which makes gestures watched
        // this way rivals on one object.
        const auto gesture = make<G>(on ? on : target);
        // A tap or swipe logs its bare name through RECOGNIZED; pans, zooms and long presses log
        // the phases of a lasting gesture.
        const std::pair<EventType<>, const char*> events[] = {{Gesture::RECOGNIZED, ""},
                                                              {Gesture::BEGAN, " began"},
                                                              {Gesture::CHANGED, " changed"},
                                                              {Gesture::ENDED, " ended"},
                                                              {Gesture::CANCELLED, " cancelled"}};
        // These log handlers are added before a test can add its own, so the tests that reset or
        // dispose of a gesture in BEGAN still find "began" in the log.
        for (const auto& [type, suffix] : events)
            gesture->on(type, Owner::none(), [this, line = name + suffix] { _log.push_back(line); });
        return gesture;
    }
    // The exchange leaves an empty log behind. Calling this for its effect alone drops events a
    // test does not care about.
    std::vector<std::string> heard() { return std::exchange(_log, {}); }

    // The object under the finger is named only at the start; later moves and the end find their
    // touch by id.
    void down(double x, double y = 0, int id = 1) { touches.onTouchBegin(id, {x, y}, target); }
    void move(double x, double y = 0, int id = 1) { touches.onTouchMove(id, {x, y}); }
    void up(double x, double y = 0, int id = 1) { touches.onTouchEnd(id, {x, y}); }
    void tap(double x = 0) {
        down(x);
        up(x);
    }

    VirtualTime time;
    TouchManager& touches = touchManager();
    Ref<display::Sprite> parent = make<display::Sprite>();
    // Being a child of the parent, the target passes its touches on to gestures of the parent too,
    // which the tests of inner and outer rivals rely on.
    Ref<display::Sprite> target = parent->addChild(make<display::Sprite>());

private:
    std::vector<std::string> _log;
};

TEST_F(Gestures, ATapIsOneShortTouchThatStaysPut) {
    const auto gesture = watch<TapGesture>("tap");
    down(0);
    // Letting go 20 away still counts as staying put, and the location is where the finger left,
    // not where it landed.
    up(20);
    EXPECT_THAT(heard(), ElementsAre("tap"));
    EXPECT_EQ(gesture->location(), QPointF(20, 0));

    // Going 21 away fails the tap for good, even though the finger comes back to its start before
    // it lifts.
    down(0);
    move(21);
    up(0);
    // Here the finger does not move but rests 1501 ms, which is too long.
    down(0);
    time.advance(1501ms);
    up(0);
    // A second finger spoils a tap that asks for one, however short both touches are.
    down(0);
    down(5, 0, 2);
    up(0);
    up(5, 0, 2);
    // A cancelled touch is no tap. None of these four failures may log anything.
    down(0);
    touches.onTouchCancel(1);
    EXPECT_THAT(heard(), IsEmpty());

    // Failing must not leave the gesture stuck: the next plain tap is recognized.
    tap();
    EXPECT_THAT(heard(), ElementsAre("tap"));
}

TEST_F(Gestures, ASingleTapWaitsForTheDoubleTapToFail) {
    const auto twice = watch<TapGesture>("double");
    twice->numTapsRequired = 2;
    twice->maxTapDelay = 200ms;
    const auto once = watch<TapGesture>("single");
    // The single tap now holds its result back until the double tap has failed, and drops it if
    // the double tap succeeds.
    once->requireToFail(twice);

    tap();
    time.advance(199ms);
    // The second tap comes 199 ms after the first, within the 200 ms allowed, and 30 away, which
    // is still near enough. The second that follows would bring out a late "single" if one were
    // pending.
    tap(30);
    time.advance(1s);
    EXPECT_THAT(heard(), ElementsAre("double"));

    tap(7);
    time.advance(199ms);
    EXPECT_THAT(heard(), IsEmpty());
    // 199 + 2 = 201 ms is past the delay, so the double tap fails and the waiting single tap is
    // let out with the place of its own touch.
    time.advance(2ms);
    EXPECT_THAT(heard(), ElementsAre("single"));
    EXPECT_EQ(once->location(), QPointF(7, 0));

    tap(0);
    // A second tap 300 away cannot complete the double tap, so the first is reported without any
    // time passing, and the location is still that of the first.
    tap(300);
    EXPECT_THAT(heard(), ElementsAre("single"));
    EXPECT_EQ(once->location(), QPointF(0, 0));
}

TEST_F(Gestures, TheInnermostWinsUnlessTheyGoTogether) {
    const auto inner = watch<TapGesture>("inner");
    const auto outer = watch<TapGesture>("outer", parent);
    const auto sibling = parent->addChild(make<display::Sprite>());
    const auto elsewhere = watch<TapGesture>("elsewhere", sibling);
    // With the outer gesture off, two fingers on separate sprites are recognized independently, in
    // the order in which they lift.
    outer->setEnabled(false);
    touches.onTouchBegin(2, {}, sibling);
    tap();
    up(0, 0, 2);
    EXPECT_THAT(heard(), ElementsAre("inner", "elsewhere"));

    outer->setEnabled(true);
    tap();
    EXPECT_THAT(heard(), ElementsAre("inner"));
    // Asking on one side is enough: the inner gesture is not told, yet both now succeed, the inner
    // first.
    outer->recognizeTogetherWith(inner);
    tap();
    EXPECT_THAT(heard(), ElementsAre("inner", "outer"));
    // Blocking outweighs the agreement made above, so the inner tap is alone again.
    inner->setBlockOtherGestures(true);
    tap();
    EXPECT_THAT(heard(), ElementsAre("inner"));
}

TEST_F(Gestures, ALongPressBeatsTheTapOnlyWhenItRests) {
    const auto press = watch<LongPressGesture>("press");
    const auto quick = watch<TapGesture>("tap");
    down(0);
    // The press begins by time alone, with the finger still down; from then on the tap is beaten,
    // so lifting logs no "tap".
    time.advance(500ms);
    move(3);
    up(3);
    tap();
    down(0);
    // Moving 30 before the time is up fails both gestures, and the long rest afterwards does not
    // revive the press.
    move(30);
    time.advance(1s);
    up(30);
    EXPECT_THAT(heard(), ElementsAre("press began", "press changed", "press ended", "tap"));
}

TEST_F(Gestures, APanFollowsTheMiddleOfItsTouchesWithoutJumps) {
    const auto pan = watch<PanGesture>("pan");
    down(0);
    // 20 is the slop itself and does not start the pan. At 25 it begins with an offset of 25 - 20
    // = 5, so the content does not leap by the whole way.
    move(20);
    EXPECT_THAT(heard(), IsEmpty());
    move(25);
    EXPECT_EQ(pan->offsetX(), 5);

    // The new finger shifts the middle from 25 to 262.5, which must not show up as an offset. When
    // it then moves down by 10, the middle moves by 5.
    down(500, 0, 2);
    move(500, 10, 2);
    EXPECT_EQ(QPointF(pan->offsetX(), pan->offsetY()), QPointF(0, 5));
    // Lifting one of two fingers shifts the middle again, again without an offset: the next move
    // from 500 to 501 reports 1. The pan ends with the last finger.
    up(25);
    move(501, 10, 2);
    EXPECT_EQ(pan->offsetX(), 1);
    up(501, 10, 2);
    EXPECT_THAT(heard(), ElementsAre("pan began", "pan changed", "pan changed", "pan ended"));

    // With at most one finger allowed, a second one keeps the pan from starting however far they
    // go.
    pan->maxNumTouchesRequired = 1;
    down(0);
    down(9, 0, 2);
    up(200);
    up(200, 0, 2);
    // Limited to the horizontal, the pan ignores a stroke straight down.
    pan->direction = Axis::Horizontal;
    down(0);
    up(0, 100);
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(Gestures, AZoomReportsEachStepAndResumesWithANewFinger) {
    const auto zoom = watch<ZoomGesture>("zoom");
    down(0);
    down(100, 0, 2);
    // The distance grows from 100 to 120, which is not yet enough to begin.
    move(120, 0, 2);
    EXPECT_THAT(heard(), IsEmpty());
    move(200, 0, 2);
    // Scales are steps from the last event, not from the start: 210 / 200 = 1.05.
    move(210, 0, 2);
    EXPECT_DOUBLE_EQ(zoom->scaleY(), 1.05);
    zoom->lockAspectRatio = false;
    // With the axes apart, x gives 105 / 210 = 0.5. The fingers were level before, so there is no
    // height to divide by and y stays 1.
    move(105, 30, 2);
    EXPECT_EQ(QPointF(zoom->scaleX(), zoom->scaleY()), QPointF(0.5, 1));
    up(105, 30, 2);
    // The first finger never left, so a new partner is enough to begin a second zoom.
    down(100, 0, 3);
    move(50, 0, 3);
    EXPECT_THAT(heard(), ElementsAre("zoom began", "zoom changed", "zoom changed", "zoom ended", "zoom began"));
}

TEST_F(Gestures, TwoFingersPanAndZoomInTheSameSteps) {
    const auto pan = watch<PanGesture>("pan");
    const auto zoom = watch<ZoomGesture>("zoom");
    pan->minNumTouchesRequired = 2;
    double travel = 0;
    double growth = 1;
    pan->on(Gesture::CHANGED, Owner::none(), [&] { travel += pan->offsetY(); });
    zoom->on(Gesture::CHANGED, Owner::none(), [&] { growth *= zoom->scaleY(); });

    // Both fingers drift down while they spread: in each step the middle moves 10 and the distance grows by 10.
    struct Step {
        std::vector<std::string> heard;
        double travel;
        double growth;
    };
    const auto stroke = [&](int steps) {
        down(0, 0, 1);
        down(100, 0, 2);
        std::vector<Step> log;
        for (int step = 1; step <= steps; ++step) {
            // The sums start anew in each step, because a step moves two fingers and so raises two
            // change events for each gesture.
            travel = 0, growth = 1;
            move(-5 * step, 10 * step, 1);
            move(100 + 5 * step, 10 * step, 2);
            log.push_back({heard(), travel, growth});
        }
        up(-5 * steps, 10 * steps, 1);
        up(100 + 5 * steps, 10 * steps, 2);
        // Drops the events of lifting the fingers, so that they do not leak into the next stroke.
        heard();
        return log;
    };

    EXPECT_THAT(stroke(4).back().heard,
                testing::AnyOf(ElementsAre("pan changed", "pan changed"), ElementsAre("zoom changed", "zoom changed")))
        << "the first to begin makes the other fail";

    pan->recognizeTogetherWith(zoom);
    const auto steps = stroke(6);
    EXPECT_THAT(steps[2].heard, Contains("pan began"));
    EXPECT_THAT(steps[2].heard, Contains("zoom began"));
    for (std::size_t index = 3; index < steps.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_THAT(steps[index].heard,
                    UnorderedElementsAre("pan changed", "pan changed", "zoom changed", "zoom changed"));
        EXPECT_DOUBLE_EQ(steps[index].travel, 10);
        // The two scales of a step multiply to the ratio of the distances before and after it: for
        // index 3, 140 / 130.
        EXPECT_DOUBLE_EQ(steps[index].growth, (110.0 + 10 * index) / (100.0 + 10 * index));
    }
}

TEST_F(Gestures, ASwipeWinsOverAPanThatWaitsForIt) {
    const auto swipe = watch<SwipeGesture>("swipe");
    swipe->direction = Axis::Horizontal;
    const auto pan = watch<PanGesture>("pan");
    pan->requireToFail(swipe);
    const auto stroke = [this](QPointF step, int steps) {
        down(0);
        // A finger may rest before it swipes; the second spent here does not count against the
        // speed.
        time.advance(1s);
        for (int index = 1; index <= steps; ++index) {
            time.advance(30ms);
            move(step.x() * index, step.y() * index);
        }
        up(step.x() * steps, step.y() * steps);
        return heard();
    };

    EXPECT_THAT(stroke({-40, 3}, 8), ElementsAre("swipe"));
    // The swipe keeps its sign, so a stroke to the left has a negative offset.
    EXPECT_LT(swipe->offsetX(), 0);
    EXPECT_THAT(stroke({30, 0}, 2), ElementsAre("swipe")) << "short, but let go at speed";
    // 10 in 30 ms is too slow for a swipe, so it fails on the way and the waiting pan takes over.
    EXPECT_THAT(stroke({10, 0}, 8), ElementsAre("pan began", "pan changed", "pan ended"));
    // Fast enough, but along the wrong axis, so the pan gets it.
    EXPECT_THAT(stroke({0, 40}, 2), ElementsAre("pan began", "pan changed", "pan ended"));
    // Slow and only 30 long: the finger lifts before either gesture has come through.
    EXPECT_THAT(stroke({10, 0}, 3), IsEmpty());
    EXPECT_THAT(stroke({40, 0}, 4), ElementsAre("swipe"));
}

TEST_F(Gestures, AnInterruptedGestureIsCancelledAndWorksAgain) {
    auto pan = watch<PanGesture>("pan");
    const std::function<void()> interruptions[] = {
        [&] { touches.onTouchCancel(1); },
        [&] { pan->reset(); },
        [&] { pan->setEnabled(false), pan->setEnabled(true); },
    };
    for (const auto& interrupt : interruptions) {
        down(0);
        move(50);
        interrupt();
        // The finger lifts after the interruption; that must add neither an end nor a second
        // cancel.
        up(100);
        EXPECT_THAT(heard(), ElementsAre("pan began", "pan cancelled"));
    }

    down(0);
    move(50);
    // A second begin with the same id cancels the pan and starts a fresh touch, which the next
    // move turns into a pan again.
    down(0);
    EXPECT_THAT(heard(), ElementsAre("pan began", "pan cancelled")) << "the first touch never ended";
    // The handler destroys the gesture while it is reporting. The rest of the touch must pass
    // without events and still leave the manager with no active touch.
    pan->on(Gesture::BEGAN, Owner::none(), [&] { disposeAndClear(pan); });
    move(50);
    up(100);
    EXPECT_THAT(heard(), ElementsAre("pan began"));
    EXPECT_EQ(touches.activeTouchesCount(), 0U);
}

TEST_F(Gestures, ABegunGestureThatLetsGoGivesItsTouchBackToTheRivalsItBeat) {
    // A picker that takes only the drags it wants, beside the view's own pan, which waits longer.
    auto picker = watch<PanGesture>("picker");
    picker->setBlockOtherGestures(true);
    picker->setSlop(8);
    auto pan = watch<PanGesture>("pan");
    pan->setSlop(16);
    bool wants = false;
    picker->on(Gesture::BEGAN, Owner::none(), [&] {
        // Resetting inside BEGAN is how a gesture turns down a drag it has just won.
        if (!wants)
            picker->reset();
    });

    down(0);
    move(10);
    // 20 is only 10 from where the pan started over, below its slop of 16. At 30 it is 20 away and
    // begins.
    move(20);
    EXPECT_THAT(heard(), ElementsAre("picker began", "picker cancelled")) << "the pan starts over at 10";
    move(30);
    move(40);
    up(40);
    EXPECT_THAT(heard(), ElementsAre("pan began", "pan changed", "pan ended"));

    wants = true;
    down(0);
    move(10);
    move(40);
    EXPECT_THAT(heard(), ElementsAre("picker began", "picker changed")) << "the pan stays beaten";
    // This time the release comes long after the beginning, and the pan still gets the running
    // touch.
    picker->reset();
    move(60);
    move(80);
    up(80);
    EXPECT_THAT(heard(), ElementsAre("picker cancelled", "pan began", "pan changed", "pan ended"))
        << "and takes the touch back whenever the picker lets go";

    down(0);
    move(10);
    up(10);
    picker->reset();
    move(60);
    EXPECT_THAT(heard(), ElementsAre("picker began", "picker ended")) << "an ended touch is nobody's to give back";
}

TEST_F(Gestures, HitTestersAreAskedByPriority) {
    // Gives the same answer for any point, so that the priorities alone decide.
    struct Answering : HitTester {
        explicit Answering(Ref<Object> answer) : answer(std::move(answer)) {}
        Ref<Object> hitTest(QPointF, const Ref<Object>&) override { return answer; }
        Ref<Object> answer;
    };
    const auto inner = watch<TapGesture>("inner");
    const auto outer = watch<TapGesture>("outer", parent);
    // With neither a named object nor a hit tester there is nothing to touch, and the manager
    // turns the touch down.
    EXPECT_FALSE(touches.onTouchBegin(1, {}));

    touches.addHitTester(make<Answering>(target), 1);
    touches.addHitTester(make<Answering>(nullptr), 9);
    touches.addHitTester(make<Answering>(parent), 5);
    // Priority 9 answers null and is passed over, then 5 names the parent. That answer outweighs
    // the target named by the tap, so the inner gesture hears nothing.
    tap();
    EXPECT_THAT(heard(), ElementsAre("outer"));
}

} // namespace
} // namespace lm::gestures
