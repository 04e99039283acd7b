#include "drawcanvas/actions/macro/bitmap_stroke_player.h"
#include "drawcanvas/actions/macro/vector_player.h"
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

    /// A fresh player over stamps at 0, 100, 200 and 300 ms, every one played by a seek past the last, then sought
    /// back to each case's target: how often each stamp was undone, and where the player then stands.
    struct SeekBack {
        int target;
        std::vector<int> undone;
        int position;
        int index;
    };
    void expectSeeksBack(bool mainTimeline, std::initializer_list<SeekBack> cases) {
        for (const auto& expected : cases) {
            SCOPED_TRACE(testing::Message() << "back to " << expected.target << " ms");
            player = make<Player>();
            steps.clear();
            stamps.clear();
            bind({0, 100, 200, 300});
            player->isMainTimeline = mainTimeline;
            player->init(stamps, {Owner::none(), [this] { ++ends; }});
            player->setPosition(350ms);
            ASSERT_EQ(played(), 4);
            player->setPosition(Millis(expected.target));
            std::vector<int> undone;
            for (const auto& step : steps)
                undone.push_back(step->undone);
            EXPECT_EQ(undone, expected.undone);
            EXPECT_EQ(player->position(), Millis(expected.position));
            EXPECT_EQ(player->index(), expected.index);
        }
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

// The two walk back alike but undo differently: the bitmap strokes' player undoes the commands after the target and the
// one it lands on, so that the next tick plays that one again; the vector player's base undoes only what starts at or
// after the target, and a main timeline stands at the target even when it found nothing there.
TEST_F(BitmapStrokePlayer, SeekingBackUndoesWhatFollowsTheTargetAndTheCommandItLandsOn) {
    expectSeeksBack(false, {
                               {250, {0, 0, 1, 1}, 250, 1},
                               {200, {0, 0, 1, 1}, 200, 1},
                               {50, {1, 1, 1, 1}, 50, 0},
                               {0, {1, 1, 1, 1}, 0, 0},
                           });
}

TEST_F(OlderPlayer, SeekingBackUndoesWhatStartsFromTheTargetOn) {
    expectSeeksBack(true, {
                              {250, {0, 0, 0, 1}, 250, 0},
                              {200, {0, 0, 1, 1}, 200, 0},
                              {50, {0, 1, 1, 1}, 50, 0},
                              {0, {1, 1, 1, 1}, 0, 0},
                          });
    // Not a main timeline: the time stays at the earliest stamp undone.
    expectSeeksBack(false, {{250, {0, 0, 0, 1}, 300, 0}});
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
