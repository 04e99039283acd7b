/*
 * Has one sample module use three services of the shell together: an entered length goes from the
 * keypad to a worker, and the worker's result goes to the clipboard, where the test reads it.
 */
#include "controls/units/unit_label.h"
#include "input/keyboard/ui_keyboard.h"
#include "shell/clipboard/clipboard.h"
#include "shell/threads/thread_proxy.h"
#include "support/find.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"

namespace lm {
namespace {

struct Geometry : Object {
    double area(double side) const { return side * side; }
};

/// Has a worker square the length that the user enters, and leaves the result for other modules.
class SquareModule : public test::SampleModule {
public:
    Ref<UnitLabel> side;

protected:
    void init() override {
        SampleModule::init();
        const auto worker = ThreadProxy::createThread(
            "Geometry", WorkerProgram().add<Geometry>("Geometry", {{"area", workerMethod(&Geometry::area)}}));
        worker->on(ThreadEvent::ON_METHOD_EXEC_SUCCESS, this,
                   [](const ThreadEvent& event) { Clipboard::setText(event.data.toString()); });

        side = ui->addChild(make<UnitLabel>(Magnitudes::LENGTH, Unset, 0xFFFFFF));
        side->setPosition(300, 120);
        // The first argument must be the name under which the method was registered above.
        side->on(UnitLabelEvent::FINAL_VALUE_CHANGED, this, [this, worker] { worker->call("area", {side->value()}); });
    }
};

using ModuleOfferings = test::ShellHarness;

TEST_F(ModuleOfferings, AModuleUsesTheKeypadAWorkerAndTheClipboard) {
    const auto side = startWith<SquareModule>().side;
    click(side);
    settle();
    const auto keypad = test::find<UIKeyboard>(stage());
    ASSERT_TRUE(keypad);
    click(*keypad->getKeyByCommand("2"));
    type("km");
    saveShot("module-keypad");
    click(*keypad->getKeyByCommand("enter"));

    // The worker answers later, so the test waits; the text is null until then.
    ASSERT_TRUE(waitUntil([] { return !Clipboard::text().isNull(); }));
    EXPECT_EQ(side->text(), "2 km");
    // The label hands out metres whatever unit it shows: 2 km is 2000, and 2000 * 2000 = 4000000.
    EXPECT_EQ(Clipboard::text(), "4000000");
}

} // namespace
} // namespace lm
