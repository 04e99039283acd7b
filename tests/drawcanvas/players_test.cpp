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

/// The older player by itself, over plain commands at given times.
struct OlderPlayer : lm::test::Harness {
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

    Ref<TimedMacroTimelineStrategy2> player = make<TimedMacroTimelineStrategy2>();
    std::vector<Ref<Step>> steps;
    std::vector<MacroTimeStamp> stamps;
    int ends = 0;
};

TEST_F(OlderPlayer, PlaysAStampUpTo30MsBeforeItsTime) {
    bind({40, 60, 70, 100, 200});
    advanceFrames();
    player->start(stamps, {Owner::none(), [this] { ++ends; }});
    advanceFrames();
    const Millis elapsed = player->position();
    const int due =
        int(std::ranges::count_if(stamps, [&](const auto& stamp) { return stamp.startTime <= elapsed + 30ms; }));
    EXPECT_GT(due, 0);
    EXPECT_EQ(played(), due);
}

TEST_F(OlderPlayer, AtItsLengthItPlaysWhatIsLeftAndEnds) {
    bind({0, 500, 1000}, 1000ms);
    player->start(stamps, {Owner::none(), [this] { ++ends; }});
    ASSERT_TRUE(advanceUntil([&] { return ends > 0; }, 3s));
    EXPECT_EQ(played(), 3);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isRunning());
    EXPECT_TRUE(player->isStopped());
}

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

} // namespace
} // namespace lm::drawcanvas
