#pragma once

#include "support/harness.h"

#include <random>

namespace lm::test {

/// A user who does not know what they are doing: taps, drags, pinches, wheel steps, keys and resizes, at random moments
/// of whatever is running. The test fails, with the seed, on an uncaught error, a camera that is not finite, a busy
/// overlay that stays up or a busy lock still held at rest, or when at rest nothing can be pressed. LUMETRAS_WALK_SEED
/// and LUMETRAS_WALK_EVENTS choose another walk or a longer one.
class RandomWalk {
public:
    /// A walk that is too long for one test under the sanitizers on a busy machine is cut into legs, each a test of its
    /// own: leg n of `legs` walks the seed after n others, for its share of the events.
    explicit RandomWalk(Harness& harness, int leg = 0, int legs = 1);

    /// `atRest` runs now and then, when nothing is under way and before the check that something can be pressed: it
    /// brings back what the test walks over where the walk has closed it, as the rest of the program would.
    void run(const std::function<void()>& atRest = [] {});

private:
    int between(int least, int most) { return std::uniform_int_distribution(least, most)(_random); }
    bool oneIn(int count) { return between(1, count) == 1; }
    /// The controls and whatever else shows a hand, on both stages.
    std::vector<Ref<display::DisplayObject>> pressables();
    /// When a tap at its centre reaches it.
    static bool isReachable(const display::DisplayObject& object);
    QPointF anywhere();
    /// Mostly on something to press, which pure chance would seldom hit.
    QPointF somewhereLikely();

    void act();
    void drag();
    void pressKey();
    void letTimePass();
    void comeToRest(const std::function<void()>& atRest);

    Harness& _harness;
    int _seed;
    int _events;
    std::mt19937 _random;
};

} // namespace lm::test
