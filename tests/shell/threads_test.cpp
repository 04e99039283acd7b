/*
 * Runs an object in a real worker and talks to it from the main thread through a proxy. program()
 * lists the methods that can be called by name, and the fixture turns each success or fault event
 * into one text in a shared list. Since the worker runs in its own time, tests wait for a number
 * of replies before they compare. Calls go out in the order they were made, also those queued
 * before the worker is ready.
 */
#include "platform/codec/class_aliases.h"
#include "platform/runtime/worker.h"
#include "shell/clipboard/math_function_vo.h"
#include "shell/threads/thread_proxy.h"
#include "support/harness.h"

namespace lm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Counter : public Object {
public:
    // Runs where the object is built, so the aliases are registered on the worker's side and not
    // on the caller's.
    Counter() { MathFunctionVO::registerAliases(); }

    int add(int amount) { return total += amount; }
    bool isInWorker() const { return runtime::Worker::isCurrent(); }
    void explode() { throw Error("out of range"); }
    // Tries to start a thread from inside a worker, which is refused with an error.
    void nest() { ThreadProxy::createThread("Other", {}); }
    // Changes its argument in place, so the caller's object would change too if it were shared
    // instead of copied.
    Ref<VarDomain> widen(const Ref<VarDomain>& domain) {
        domain->max *= 2;
        return domain;
    }

    const PropertyTable& properties() const override {
        // Makes "total" available by name, which is how the proxy's set() reaches it.
        static const PropertyTable table{Object::properties(), {property("total", &Counter::total)}};
        return table;
    }

    int total = 0;
};

WorkerProgram program() {
    // A name that is not listed here, such as "missing", leads to a fault when it is called.
    return WorkerProgram().add<Counter>("sample::Counter", {{"add", workerMethod(&Counter::add)},
                                                            {"isInWorker", workerMethod(&Counter::isInWorker)},
                                                            {"explode", workerMethod(&Counter::explode)},
                                                            {"nest", workerMethod(&Counter::nest)},
                                                            {"widen", workerMethod(&Counter::widen)}});
}

class Threads : public test::Harness {
public:
    Ref<ThreadProxy> start(const QString& className = "sample::Counter") {
        const auto proxy = ThreadProxy::createThread(className, program());
        proxy->on(ThreadEvent::ON_METHOD_EXEC_SUCCESS, Owner::none(), [this](const ThreadEvent& event) {
            // A success reads "add=101", and a fault has "!" and the stack trace in place of "="
            // and the result.
            replies << event.method + '=' + event.data.toString();
            lastResult = event.data;
        });
        proxy->on(ThreadEvent::ON_METHOD_EXEC_FAULT, Owner::none(),
                  [this](const ThreadEvent& event) { replies << event.method + '!' + event.faultStacktrace; });
        return proxy;
    }
    bool awaitReplies(int count) {
        // The count is the total since the test began, not the number of new replies.
        return waitUntil([&] { return replies.size() >= count; });
    }

    QStringList replies;
    Value lastResult;
};

TEST_F(Threads, CallsMadeBeforeTheWorkerIsReadyAreAnsweredInOrder) {
    const auto proxy = start();
    proxy->set("total", 100);
    proxy->call("add", {1});
    proxy->call("add", {20});
    // The handler's call joins the queue behind the two made above, so its answer comes third.
    proxy->on(ThreadEvent::READY, proxy, [&] { proxy->call("isInWorker"); });
    ASSERT_FALSE(proxy->isReady());
    ASSERT_TRUE(awaitReplies(3));

    // The worker's total is 121 by now, but get() still gives the value last set through the
    // proxy.
    EXPECT_EQ(proxy->get("total"), Value(100));
    proxy->set("total", 0);
    // The 0 set just before reaches the worker ahead of this call, hence 5 and not 126.
    proxy->call("add", {5});
    ASSERT_TRUE(awaitReplies(4));
    EXPECT_THAT(replies, ElementsAre("add=101", "add=121", "isInWorker=true", "add=5"));
    // A class name with a dot means the same as one with "::", and asking again gives the existing
    // proxy.
    EXPECT_EQ(ThreadProxy::createThread("sample.Counter", {}), proxy);
}

TEST_F(Threads, AFailingCallGivesAFaultAndTheWorkerGoesOn) {
    const auto proxy = start();
    // None of these calls passes an argument, so "add" fails as well instead of counting with 0.
    for (const auto* method : {"explode", "missing", "add", "nest"})
        proxy->call(method);
    proxy->call("add", {2});
    ASSERT_TRUE(awaitReplies(5));

    EXPECT_EQ(replies[0], "explode!Error: out of range\n\tat sample.Counter.explode()");
    EXPECT_TRUE(replies[1].startsWith("missing!"));
    EXPECT_TRUE(replies[2].startsWith("add!"));
    EXPECT_THAT(replies[3].toStdString(), HasSubstr("must run in main thread"));
    EXPECT_EQ(replies[4], "add=2");
}

TEST_F(Threads, ObjectsCrossAsCopiesUnderEachSidesOwnAliases) {
    const auto proxy = start();
    ASSERT_TRUE(waitUntil([&] { return proxy->isReady(); }));
    // The worker has registered its aliases by now, yet the main thread does not know them. It
    // registers its own below, before an object crosses.
    EXPECT_FALSE(codec::createByClassAlias("VariableDomain"));

    MathFunctionVO::registerAliases();
    const auto domain = make<VarDomain>();
    proxy->call("widen", {domain});
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(lastResult.asObject<VarDomain>()->max, 20);
    // The worker doubled its copy to 20, while the object that was sent keeps 10.
    EXPECT_EQ(domain->max, 10);
}

TEST_F(Threads, AnUnknownClassIsReportedAndNeverReady) {
    const auto proxy = start("sample::Unknown");
    QStringList errors;
    // Taking the errors also removes them, so the list is stored within the condition for the
    // check below.
    ASSERT_TRUE(waitUntil([&] { return !(errors = takeUncaughtErrors()).isEmpty(); }));
    EXPECT_THAT(errors.first().toStdString(), HasSubstr("sample.Unknown"));
    EXPECT_FALSE(proxy->isReady());
}

TEST_F(Threads, EndingTheProgramWithCallsInFlightIsClean) {
    // A weak reference does not keep the proxy alive, so it can show whether the restart released
    // it.
    Weak<ThreadProxy> proxy = start();
    ASSERT_TRUE(waitUntil([&] { return proxy->isReady(); }));
    for (int i = 0; i < 2000; ++i)
        proxy->call("add", {1});
    restart();
    EXPECT_FALSE(proxy);

    start()->call("add", {7});
    ASSERT_TRUE(awaitReplies(1));
    // No answer from the 2000 earlier calls arrives, and 7 shows that the new worker counts from
    // 0.
    EXPECT_THAT(replies, ElementsAre("add=7"));
}

} // namespace
} // namespace lm
