/*
 * Checks that changing the bound on turns takes effect while turns are held and a thread is
 * queued, and that a processor count follows the waiting times it is told. The turn tests use a
 * real second thread, joined when its jthread leaves scope, so they must release enough turns for
 * it to end.
 */
#include "processors.h"
#include "turns.h"

#include <thread>

namespace lm::service {
namespace {

using namespace std::chrono_literals;

/// A thread that waits for a turn, and holds it until it is joined.
std::jthread waitInLine(Turns& turns) {
    std::jthread waiter([&turns] {
        turns.acquire();
        turns.release();
    });
    // Returns once the thread is queued, so that the caller's next release or new bound meets a
    // waiter. The caller must have taken every turn first, or the waiter may pass through unseen
    // and this loop never end.
    while (!turns.isWaitedFor())
        std::this_thread::yield();
    return waiter;
}

TEST(Turns, aLoweredBoundLetsNoneFollowUntilFewerHoldATurn) {
    Turns turns(3);
    for (int held = 0; held < 3; ++held)
        turns.acquire();
    turns.setAtOnce(1);
    const std::jthread waiter = waitInLine(turns);
    turns.release();
    turns.release();
    EXPECT_TRUE(turns.isWaitedFor()) << "one still holds a turn, as many as the bound";
    turns.release();
    EXPECT_FALSE(turns.isWaitedFor());
}

TEST(Turns, aRaisedBoundLetsTheWaitingGoAtOnce) {
    Turns turns(1);
    turns.acquire();
    const std::jthread first = waitInLine(turns);
    turns.setAtOnce(2);
    EXPECT_FALSE(turns.isWaitedFor());
    turns.release();
}

TEST(Processors, followWhatTheComputationsHad) {
    struct Case {
        const char* name;
        int most;
        int count; ///< reached first, by computations that hardly waited
        double share;
        bool othersWaited;
        int computations;
        int expected;
    };
    const Case cases[] = {
        {"too little: as many as would each have had just too little", 14, 14, 0.32, true, 14, 12},
        {"far too little: fewer still", 14, 14, 0.12, true, 14, 4},
        {"too little with one: stays", 14, 1, 0.05, true, 1, 1},
        {"enough while others waited: one more", 14, 4, 0.9, true, 4, 5},
        {"enough, nobody waited: stays", 14, 4, 0.9, false, 4, 4},
        {"enough at the most: stays", 4, 4, 1.0, true, 4, 4},
        {"between the two: stays", 14, 4, 0.5, true, 4, 4},
        {"fewer ended than the count: not yet", 14, 4, 0.1, true, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Processors processors(c.most);
        // Steers a new object to the row's starting count: shares of 0.1 bring it down, shares of
        // 1.0 while others waited bring it up.
        while (processors.count() > c.count)
            for (int index = processors.count(); index > 0; --index)
                processors.tell(1ms, 10ms, true);
        while (processors.count() < c.count)
            for (int index = processors.count(); index > 0; --index)
                processors.tell(10ms, 10ms, true);
        ASSERT_EQ(processors.count(), c.count);
        // A share of 0.32 becomes 3200 µs out of 10 ms.
        for (int index = 0; index < c.computations; ++index)
            processors.tell(std::chrono::microseconds(int(c.share * 10'000)), 10ms, c.othersWaited);
        EXPECT_EQ(processors.count(), c.expected);
    }
}

} // namespace
} // namespace lm::service
