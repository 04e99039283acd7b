#include "drawcanvas/actions/macro/timed_macro_timeline_strategy.h"
#include "drawcanvas/actions/macro/timeline_strategies.h"
#include "support/harness.h"

namespace lm::drawcanvas {
namespace {

struct Step : ACommand {
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback) override {
        ++runs;
        callback();
    }
    void undo(Callback<>) override { ++undone; }
    int runs = 0;
    int undone = 0;
};

/// The older players by themselves, over plain commands at given times: the base player of the one in use, and the
/// player of the bitmap strokes, which share their ticking.
template <class Player>
struct SelfTickingPlayer : lm::test::Harness {
    void bind(std::initializer_list<int> times, Millis length = 0ms) {
        for (const int at : times) {
            steps.push_back(make<Step>());
            stamps.push_back({Millis(at), 0ms, steps.back()});
        }
        player->maxTime = length;
    }
    int played() const {
        return int(std::ranges::count_if(steps, [](const auto& step) { return step->runs > 0; }));
    }

    Ref<Player> player = make<Player>();
    std::vector<Ref<Step>> steps;
    std::vector<MacroTimeStamp> stamps;
    int ends = 0;
};

using SelfTickingPlayers = testing::Types<TimedMacroTimelineStrategy2, TimedMacroTimelineStrategy>;
TYPED_TEST_SUITE(SelfTickingPlayer, SelfTickingPlayers);

TYPED_TEST(SelfTickingPlayer, PlaysAStampUpTo30MsBeforeItsTime) {
    auto& t = *this;
    t.bind({40, 60, 70, 100, 200});
    t.advanceFrames();
    t.player->start(t.stamps, {Owner::none(), [this] { ++this->ends; }});
    t.advanceFrames();
    const Millis elapsed = t.player->position();
    const int due =
        int(std::ranges::count_if(t.stamps, [&](const auto& stamp) { return stamp.startTime <= elapsed + 30ms; }));
    EXPECT_GT(due, 0);
    EXPECT_EQ(t.played(), due);
}

TYPED_TEST(SelfTickingPlayer, AtItsLengthItPlaysWhatIsLeftAndEnds) {
    auto& t = *this;
    t.bind({0, 500, 1000}, 1000ms);
    t.player->start(t.stamps, {Owner::none(), [this] { ++this->ends; }});
    ASSERT_TRUE(t.advanceUntil([&] { return t.ends > 0; }, 3s));
    EXPECT_EQ(t.played(), 3);
    EXPECT_EQ(t.ends, 1);
    EXPECT_FALSE(t.player->isRunning());
    EXPECT_TRUE(t.player->isStopped());
}

using OlderPlayer = SelfTickingPlayer<TimedMacroTimelineStrategy2>;
using BitmapStrokePlayer = SelfTickingPlayer<TimedMacroTimelineStrategy>;

TEST_F(OlderPlayer, SeeksBackByUndoingAndForwardByPlaying) {
    bind({0, 100, 200});
    player->isMainTimeline = true;
    player->init(stamps, {Owner::none(), [this] { ++ends; }});
    player->setPosition(250ms);
    EXPECT_EQ(played(), 3);
    EXPECT_EQ(player->position(), 250ms);
    player->setPosition(50ms);
    EXPECT_EQ(steps[2]->undone, 1);
    EXPECT_EQ(steps[1]->undone, 1);
    EXPECT_EQ(steps[0]->undone, 0);
    EXPECT_EQ(player->position(), 50ms);
}

TEST_F(BitmapStrokePlayer, SeeksBackUndoingTheCommandItLandsOnAndResumesAtTheEndFromTheStart) {
    bind({0, 100, 200});
    player->init(stamps, {Owner::none(), [this] { ++ends; }});
    player->setPosition(250ms);
    EXPECT_EQ(played(), 3);
    player->setPosition(50ms);
    // The command at or before the target is undone too, so that the next tick plays it again.
    for (const auto& step : steps)
        EXPECT_EQ(step->undone, 1);
    EXPECT_EQ(player->position(), 50ms);
    EXPECT_EQ(player->index(), 0);

    player->goToEnd();
    EXPECT_EQ(steps[2]->runs, 2);
    player->resume();
    EXPECT_EQ(player->position(), 0ms);
    EXPECT_TRUE(player->isRunning());
    ASSERT_TRUE(advanceUntil([&] { return steps[2]->runs == 3; }, 2s));
}

} // namespace
} // namespace lm::drawcanvas
