/*
 * Takes event listeners, timers and callbacks through the moments when their owner goes away, and
 * pins the order in which they run. The fixture gives each test a fresh source and a virtual
 * clock, so timers and frames fire only inside time.advance. Results are read mostly from the
 * notes that listeners leave or from a Probe's counters.
 */
#include "platform/core/errors.h"
#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"

#include <gmock/gmock.h>

namespace lm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr EventType<> PING{"ping"};
constexpr EventType<int> COUNTED{"counted"};
constexpr EventType<> RISING{"rising", Bubbles};

struct Probe : EventDispatcher {
    void count() { ++calls; }
    void add(int amount) { calls += amount; }
    void onDispose() override {
        ++disposals;
        EventDispatcher::onDispose();
    }
    // A bubbling event climbs along this link. It is weak, so a test has to keep the parents alive
    // itself.
    EventDispatcher* eventParent() const override { return parent.get(); }
    using Object::holdSelf;

    Weak<Probe> parent;
    int calls = 0;
    int disposals = 0;
};

struct Lifetime : testing::Test {
    auto note(std::string entry) {
        return [this, entry] { notes.push_back(entry); };
    }

    VirtualTime time;
    Ref<Probe> source = make<Probe>();
    std::vector<std::string> notes;
};

TEST_F(Lifetime, AnObjectMayDisposeAndDropItselfInItsOwnListenerOrTimer) {
    for (const bool byTimer : {false, true}) {
        auto probe = make<Probe>();
        const Weak<Probe> watched = probe;
        // While it runs, the closure drops the only Ref to its owner, yet goes on to read raw and
        // the captured string: both must last until the call returns. The second dispose must not
        // reach onDispose again.
        const auto leave = [&, raw = probe.get(), captured = std::string(40, 'x')] {
            raw->dispose();
            raw->dispose();
            probe.reset();
            EXPECT_EQ(raw->disposals, 1);
            EXPECT_EQ(captured.back(), 'x');
        };
        if (byTimer) {
            probe->every(5ms, leave);
            time.advance(20ms);
        } else {
            probe->on(PING, probe, leave);
            probe->dispatch(PING);
        }
        EXPECT_FALSE(watched);
    }
    EXPECT_EQ(Clock::pendingTimerCount(), 0);
}

TEST_F(Lifetime, CallbacksOfAnOwnerThatIsGoneAreSkipped) {
    auto disposed = make<Probe>();
    auto destroyed = make<Probe>();
    for (const auto& owner : {disposed, destroyed}) {
        source->on(PING, owner, note("listener"));
        owner->after(1ms, note("timer"));
    }
    const Callback<int> reply{destroyed, &Probe::add};
    disposed->dispose();
    // Neither the listener, the timer nor the reply holds its owner, so this destroys the probe,
    // and reply(1) must then do nothing.
    destroyed.reset();

    EXPECT_EQ(Clock::pendingTimerCount(), 0);
    EXPECT_FALSE(source->hasListener(PING));
    source->dispatch(PING);
    reply(1);
    time.advance(5ms);
    EXPECT_THAT(notes, IsEmpty());
}

TEST_F(Lifetime, AConstructorCanAlreadyListenAndStartTimers) {
    struct Eager : Probe {
        explicit Eager(Probe& source) {
            // Registers a bare this before make has returned a Ref to it. The dispatch below
            // counts one call and the timer the second.
            source.on(PING, this, &Probe::count);
            source.dispatch(PING);
            after(1ms, &Probe::count);
        }
    };
    const auto eager = make<Eager>(*source);
    time.advance(1ms);
    EXPECT_EQ(eager->calls, 2);
}

TEST_F(Lifetime, DispatchRunsOverASnapshotByPriorityThenRegistration) {
    Listener second;
    source->once(PING, source, [&] {
        notes.push_back("first");
        source->off(PING, second);
        source->on(PING, source, note("late"));
    });
    second = source->on(PING, source, note("second"));
    source->on(PING, source, note("urgent"), {.priority = 1});

    // The first round works on the list as it stood: the removed "second" still runs and "late"
    // waits. By the next round "first", registered with once, is gone as well.
    source->dispatch(PING);
    source->dispatch(PING);
    EXPECT_THAT(notes, ElementsAre("urgent", "first", "second", "urgent", "late"));
}

TEST_F(Lifetime, AMethodIsRegisteredOnceAndCanBeRemovedByName) {
    const auto probe = make<Probe>();
    source->on(COUNTED, probe, &Probe::add);
    source->on(COUNTED, probe, &Probe::add);
    source->on(COUNTED, probe, &Probe::count);
    source->dispatch(COUNTED, 10);
    source->off(COUNTED, probe, &Probe::add);
    source->dispatch(COUNTED, 10);
    // The doubled add counts once: 10 and 1 in the first round, then 1 from count alone.
    EXPECT_EQ(probe->calls, 12);

    source->on(COUNTED, probe, &Probe::add);
    // The listener takes an int, so the same event name with a QString argument is refused.
    EXPECT_THROW(source->dispatch(EventType<QString>{"counted"}, "ten"), Error);
}

TEST_F(Lifetime, ABubblingEventIsCapturedOnTheWayDownAndCanBeStopped) {
    const auto middle = make<Probe>();
    const auto root = make<Probe>();
    source->parent = middle;
    middle->parent = root;
    root->on(RISING, root, note("root down"), {.capture = true});
    root->on(RISING, root, note("root up"));
    middle->on(RISING, middle, [&](Event& event) {
        EXPECT_EQ(event.target(), source.get());
        event.stopPropagation();
        event.preventDefault();
    });
    middle->on(RISING, middle, note("middle up"));
    source->on(RISING, source, note("target"));

    // Stopping at middle keeps the event from root's second listener, but middle's own later one
    // still runs. The false result comes from preventDefault.
    EXPECT_FALSE(source->dispatch(RISING));
    EXPECT_THAT(notes, ElementsAre("root down", "target", "middle up"));
}

TEST_F(Lifetime, ACallbackTakesOnlyTheArgumentsThatItDeclares) {
    const Callback<int> add{source, &Probe::add};
    const Callback<int, QString> wider = add;
    wider(3, "ignored");
    add.with(4)();
    // 3 from the wider callback, which drops its text, and 4 from the bound argument.
    EXPECT_EQ(source->calls, 7);
    EXPECT_FALSE(Callback<int>(Callback<>()));
}

TEST_F(Lifetime, TimersFireInOrderAndNeverInline) {
    source->after(10ms, note("b"));
    source->after(10ms, note("c"));
    source->after(0ms, note("a"));
    source->after(5ms, note("cancelled")).cancel();
    EXPECT_THAT(notes, IsEmpty());
    time.advance(10ms);
    EXPECT_THAT(notes, ElementsAre("a", "b", "c"));
}

TEST_F(Lifetime, AThrowingHandlerIsReportedAndTheFramesRunOn) {
    QStringList reported;
    problems().on(Problems::UNCAUGHT_ERROR, source, [&](const Error& error) { reported << error.message(); });
    frames().once(Frames::ENTER_FRAME, source, [] { throw Error("in a frame"); });
    frames().on(Frames::ENTER_FRAME, source, &Probe::count);
    source->after(50ms, [] { throw std::out_of_range("in a timer"); });

    time.advance(1s);
    // Thirty frames pass in the second, the one with the throwing handler included. The first
    // comes before 50ms, so its error is reported ahead of the timer's.
    EXPECT_EQ(source->calls, 30);
    EXPECT_THAT(reported, ElementsAre("in a frame", "in a timer"));
}

TEST_F(Lifetime, ResettingTheGlobalsLeavesNothingBehind) {
    static Global<double> scale{[] { return 1.0; }};
    static Global<Ref<Probe>> current;
    const auto before = Object::liveCount();
    scale = 2;
    current = make<Probe>();
    current->every(1ms, &Probe::count);
    EXPECT_TRUE(current);
    make<Probe>()->holdSelf();
    singleton<Probe>().calls = 5;
    // The three are the probe in current, the one that holds itself with no Ref outside, and the
    // singleton.
    EXPECT_EQ(Object::liveCount(), before + 3);

    resetGlobals();
    // Counted before the singleton is asked for again, since that call makes a new one, with calls
    // at 0.
    EXPECT_EQ(Object::liveCount(), before);
    EXPECT_EQ(3 * scale, 3);
    EXPECT_EQ(singleton<Probe>().calls, 0);
}

} // namespace
} // namespace lm
