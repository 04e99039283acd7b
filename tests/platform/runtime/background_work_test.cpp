#include "platform/codec/byte_stream.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/worker.h"
#include "support/harness.h"

namespace lm::runtime {
namespace {

using namespace testing;

struct Background : test::Harness {
    /// Runs `work` as saving does, and notes what comes back.
    void start(BackgroundWork::Work work, const Ref<Object>& owner) {
        BackgroundWork::start(std::move(work), {owner, [this](double fraction) { heard.push_back(fraction); }},
                              {owner, [this](const BackgroundWork::Outcome& outcome) {
                                   try {
                                       outcomes.push_back(outcome());
                                   } catch (const codec::SizeError& error) {
                                       outcomes.push_back("refused: " + error.message().toUtf8());
                                   }
                               }});
    }

    std::vector<double> heard;
    QByteArrayList outcomes;
};

// The window goes on while the work is done elsewhere; what a work reports reaches the main thread in order, and what
// it throws is thrown where its outcome is taken.
TEST_F(Background, AWorkIsDoneOnAWorkerAndItsProgressAndOutcomeComeBackHere) {
    BackgroundWork::setModeForTests(BackgroundWork::Mode::Away);
    const auto owner = make<Object>();
    start(
        [](const BackgroundWork::Progress& progress) {
            for (const double fraction : {0.25, 0.5, 1.0})
                progress(fraction);
            return QByteArray(Worker::isCurrent() ? "away" : "here");
        },
        owner);
    start([](const auto&) -> QByteArray { throw codec::SizeError("too large"); }, owner);
    EXPECT_TRUE(outcomes.isEmpty()) << "nothing comes back inside the call";
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 2; }));
    // Each work has a worker of its own: either may end first.
    EXPECT_THAT(outcomes, UnorderedElementsAre("away", "refused: too large"));
    EXPECT_THAT(heard, ElementsAre(0.25, 0.5, 1.0));
}

TEST_F(Background, AnOwnerThatHasGoneHearsNothing) {
    BackgroundWork::setModeForTests(BackgroundWork::Mode::Away);
    auto owner = make<Object>();
    start(
        [](const auto& progress) {
            progress(1.0);
            return QByteArray("done");
        },
        owner);
    owner->dispose();
    const auto witness = make<Object>();
    start([](const auto&) { return QByteArray("witness"); }, witness);
    ASSERT_TRUE(waitUntil([&] { return !outcomes.isEmpty(); }));
    EXPECT_THAT(outcomes, ElementsAre("witness"));
    EXPECT_THAT(heard, IsEmpty());
}

// Tests decide when a work ends: held, it waits for them; by the clock, it ends as time goes on, never inside the call.
TEST_F(Background, HeldOrByTheClockAWorkEndsWhenATestSays) {
    const auto owner = make<Object>();
    BackgroundWork::setModeForTests(BackgroundWork::Mode::Held);
    start([](const auto&) { return QByteArray("held"); }, owner);
    advance(1s);
    EXPECT_EQ(BackgroundWork::heldCount(), 1);
    EXPECT_THAT(outcomes, IsEmpty());
    BackgroundWork::runHeld();
    EXPECT_THAT(outcomes, ElementsAre("held"));

    BackgroundWork::setModeForTests(BackgroundWork::Mode::ByTheClock);
    start([](const auto&) { return QByteArray("timed"); }, owner);
    EXPECT_THAT(outcomes, ElementsAre("held"));
    advance(1ms);
    EXPECT_THAT(outcomes, ElementsAre("held", "timed"));
    EXPECT_EQ(BackgroundWork::heldCount(), 0);
}

} // namespace
} // namespace lm::runtime
