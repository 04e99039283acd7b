#include "foundation/designpatterns/cmd_generic.h"
#include "foundation/designpatterns/command_history.h"
#include "foundation/designpatterns/timed_macro.h"
#include "foundation/designpatterns/unique_id.h"
#include "support/harness.h"

namespace lm {
namespace {

using testing::ElementsAre;

struct Step : ACommand {
    // A virtual call from the base constructor would not reach this override, so an entry here
    // shows that the id was assigned after construction.
    void setId(const QString& id) override {
        ids << id;
        ACommand::setId(id);
    }
    bool isUndoable() const override { return canUndo; }
    void undo(Callback<>) override { ++undone; }
    void execute(Callback<> callback) override {
        times.push_back(Clock::now());
        action();
        // Reported last, since the macro takes this call as the end of the step.
        callback();
    }

    QStringList ids;
    std::vector<Millis> times;
    Callback<> action;
    bool canUndo = true;
    int undone = 0;
};

TEST(Commands, IdsShareOneCounterAndPassThroughTheSubclassSetter) {
    UNIQUE_ID::installationId = +[] { return QString("I"); };
    EXPECT_THAT(make<Step>()->ids, ElementsAre("I0ACOMMAND_ICOMMAND00"));
    EXPECT_EQ(make<Step>()->id(), "I0ACOMMAND_ICOMMAND01");
    // The number goes on from the commands' 00 and 01 to 02, although the name differs.
    EXPECT_EQ(UNIQUE_ID::create("RECORD"), "I0RECORD02");
}

TEST(Commands, AStoredCallGetsItsArgumentsAndEndsWithDestroy) {
    int sum = 0;
    const auto command =
        make<CmdGeneric>(Callback<int, bool>(Owner::none(), [&](int a, bool b) { sum += a + b; }), 4, true);
    command->execute();
    command->destroy();
    command->execute();
    // 4 plus true makes 5; the second execute adds nothing, as destroy has dropped the call.
    EXPECT_EQ(sum, 5);
}

struct Macros : test::Harness {
    /// Records one step at each of the times, and starts the replay.
    void replay(std::initializer_list<int> times) {
        const Millis begin = Clock::now();
        macro->startRecording();
        for (const int at : times) {
            // Times are absolute from the start of recording, so only the difference to the
            // present is advanced; they must be given in ascending order.
            advance(begin + Millis(at) - Clock::now());
            macro->add(steps.emplace_back(make<Step>()));
        }
        macro->stopRecording();
        macro->run({Owner::none(), [this] { ++ends; }});
    }

    /// Counted from the first step's.
    std::vector<double> startTimes() const {
        std::vector<double> times;
        for (const auto& step : steps)
            for (const Millis at : step->times)
                times.push_back((at - steps.front()->times.front()).count());
        return times;
    }

    Ref<TimedMacro> macro = make<TimedMacro>();
    std::vector<Ref<Step>> steps;
    int ends = 0;
};

TEST_F(Macros, ReplayKeepsTheSpacingAndStartsCloseCommandsTogether) {
    replay({0, 100, 110, 200, 260, 289, 319});
    EXPECT_THAT(startTimes(), ElementsAre());
    EXPECT_TRUE(macro->isRunning());

    advance(1s);

    // Gaps below 30 ms are skipped and not made up later: 110 starts with 100, and 200 follows 90
    // ms after that, at 190. The gap of 29 is dropped, the gap of 30 is waited for.
    EXPECT_THAT(startTimes(), ElementsAre(0, 100, 100, 190, 250, 250, 280));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(macro->isStopped());
    EXPECT_EQ(macro->totalTime(), 319ms);
}

TEST_F(Macros, APauseKeepsWhatIsLeftOfTheWaitAndAStopEndsSilently) {
    replay({0, 100, 200});
    advance(41ms);
    macro->pauseExecution();
    advance(5s);
    macro->resumeExecution();
    advance(70ms);
    // The wait of 100 ms is stretched by the pause of 5000 only. The 70 ms after resuming cover
    // the 59 or so that were left, but not the third step.
    EXPECT_THAT(startTimes(), ElementsAre(0, 5100));

    macro->pauseExecution();
    macro->stopExecution();
    macro->resumeExecution();
    advance(1s);
    EXPECT_THAT(startTimes(), ElementsAre(0, 5100));
    EXPECT_EQ(ends, 0);
}

TEST_F(Macros, APauseReachesANestedMacro) {
    replay({0, 100});
    // Stopped before the clock moves, so no step has run yet and the inner macro's own end
    // callback stays silent; the final 10 therefore comes from the outer one alone.
    macro->stopExecution();
    const auto outer = make<TimedMacro>();
    outer->startRecording();
    outer->add(macro);
    outer->run({Owner::none(), [this] { ends += 10; }});
    advance(50ms);

    outer->pauseExecution();
    advance(1s);
    EXPECT_TRUE(macro->isPaused());
    outer->resumeExecution();
    advance(1s);

    EXPECT_THAT(startTimes(), ElementsAre(0, 1100));
    EXPECT_EQ(ends, 10);
}

TEST_F(Macros, ReplayPassesOverDisposedCommandsButNotOverRemovedOnes) {
    replay({0, 50, 100, 150});
    macro->remove(steps[1]);
    steps[2]->dispose();
    steps[3]->dispose();
    // The list changes at once, yet the removed step still runs at 50: the replay under way no
    // longer depends on this list.
    EXPECT_THAT(macro->commands(), ElementsAre(steps[0]));

    advance(1s);

    EXPECT_THAT(startTimes(), ElementsAre(0, 50));
    EXPECT_EQ(ends, 1);
}

TEST_F(Macros, ACommandMayDisposeTheMacroThatIsReplayingIt) {
    replay({0, 1, 2});
    steps[1]->action = {Owner::none(), [this] { disposeAndClear(macro); }};
    advance(1s);
    // Gaps of 1 ms put all three in one group, and the second step's disposal must stop the third
    // within it.
    EXPECT_THAT(startTimes(), ElementsAre(0, 0));
    EXPECT_TRUE(std::ranges::all_of(steps, &Object::isDisposed));
}

TEST_F(Macros, EmptyAndVeryLongMacrosRunToTheirEnd) {
    replay({});
    // An empty macro ends inside run, without any advance of the clock.
    EXPECT_EQ(ends, 1);

    const auto step = make<Step>();
    // One command may be added repeatedly. A replay that nested a call for each would go 50,000
    // levels deep here.
    for (int i = 0; i < 50'000; ++i)
        macro->add(step);
    replay({});
    advance(1s);
    EXPECT_EQ(step->times.size(), 50'000u);
    EXPECT_EQ(ends, 2);
}

struct History : testing::Test {
    History() {
        for (const auto& type : {HistoryEvent::ADDED, HistoryEvent::ADDED_AND_EXECUTED, HistoryEvent::ON_UNDO,
                                 HistoryEvent::ON_REDO, HistoryEvent::CLEAR})
            history->on(type, Owner::none(), [this](const HistoryEventData& data) {
                // Each entry reads as the event's text, then undoable and redoable counts as they
                // stand after the change.
                events << QString("%1 %2/%3")
                              .arg(data.eventAction.text())
                              .arg(data.countUndoables)
                              .arg(data.countRedoables);
            });
    }

    Ref<Step> add() {
        const auto step = make<Step>();
        history->add(step);
        return step;
    }

    Ref<CommandHistory> history = make<CommandHistory>();
    QStringList events;
};

TEST_F(History, ANewCommandDisposesWhatWasUndone) {
    EXPECT_EQ(history->undo(), nullptr);
    const auto a = add(), b = add(), c = add();
    c->canUndo = false;
    events.clear();

    history->undo();
    history->undo();
    EXPECT_EQ(history->getLatest(), a);
    EXPECT_EQ(history->redo(), b);
    history->addAndExecute(make<Step>());

    // The second undo moves b to the redo side, and redo brings it back. The new command then
    // discards what is still there, which is only c.
    EXPECT_THAT(events, ElementsAre("on_undo 2/1", "on_undo 1/2", "on_redo 2/1", "on_added_to_stack_and_executed 3/0"));
    // A command that is not undoable still moves to the redo side, but its undo is not called.
    EXPECT_THAT((std::vector{b->undone, c->undone}), ElementsAre(1, 0));
    EXPECT_EQ(b->times.size(), 1u);
    EXPECT_FALSE(b->isDisposed());
    EXPECT_TRUE(c->isDisposed());
}

TEST_F(History, TheLimitDisposesTheOldestAndClearMayLeaveCommandsAlive) {
    history->setUndoLevels(2);
    const auto a = add(), b = add(), c = add();
    EXPECT_TRUE(a->isDisposed());
    EXPECT_FALSE(b->isDisposed());

    history->setUndoLevels(1);
    EXPECT_TRUE(b->isDisposed());
    history->clear(false);
    EXPECT_FALSE(c->isDisposed());
    // The first two additions are cut off. The third reports 2, as the oldest has already gone,
    // and lowering the limit posts no event.
    EXPECT_THAT(events.mid(2), ElementsAre("on_added_to_stack 2/0", "on_cleared_stack 0/0"));

    const auto d = add();
    history->clear();
    EXPECT_TRUE(d->isDisposed());
}

} // namespace
} // namespace lm
