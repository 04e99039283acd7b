/*
 * Starts the whole program inside the harness and opens modules in it. `launch` puts an `Entry` on
 * the native stage and `finishStartUp` advances the clock until its splash has gone, so `launch`
 * has to come first. `start` does both in that order.
 */
#include "support/shell/shell_harness.h"

#include "dialogs/feedback/busy_indicator.h"
#include "entry/main_entry.h"
#include "model/config/config.h"
#include "model/records/screen_data.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "shell/modules/module_commands.h"

namespace lm::test {
namespace {

// Its constructor makes the choices that must stand before the program joins the stage: the
// built-in module, if there is one, and whether a menu bar is wired.
class Entry final : public Main {
public:
    Entry(const Ref<ModuleInfo>& builtIn, bool hasMenuBar) {
        if (builtIn)
            setMainModuleInfo(builtIn);
        if (!hasMenuBar)
            ScreenData::APPLICATION()->menuItemsController = nullptr;
    }
};

} // namespace

ShellHarness::ShellHarness() {
    runtime::device().language = "en";
}

Ref<ModuleInfo> ShellHarness::describe(ModuleClass type) {
    const auto module = make<ModuleInfo>();
    // Has to be read before the next line, which moves `type` away.
    module->version = versionOf(type);
    module->type = std::move(type);
    module->id = "org.example.sample";
    module->name = "Sample";
    module->extension = "smp";
    module->fileTypeId = 7;
    module->createsProjects = true;
    return module;
}

QByteArray ShellHarness::sampleLibrary() {
    return runtime::readFile(SAMPLE_MODULE_FILE);
}

void ShellHarness::start(const Ref<ModuleInfo>& builtIn, bool hasMenuBar) {
    launch(builtIn, hasMenuBar);
    finishStartUp();
}

Main& ShellHarness::launch(const Ref<ModuleInfo>& builtIn, bool hasMenuBar) {
    if (windowSize) {
        // Saved before `Entry` is made, so that the program already finds this size when it
        // starts.
        window().setBounds({{}, *windowSize});
        Config::saveWindowPosition();
    }
    _main = nativeStage().addChild(make<Entry>(builtIn, hasMenuBar));
    return *_main;
}

void ShellHarness::finishStartUp() {
    // Throws, where an expectation would let the test go on with a program that is only half
    // started.
    if (!advanceUntil([this] { return !_main->splash(); }))
        throw Error("ShellHarness: the start-up did not end.");
}

void ShellHarness::openModule(const Ref<ModuleInfo>& module) {
    make<CMDOpenModule>(module)->execute();
    settle();
    EXPECT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
    // Until the back button is enabled.
    advance(1000ms);
}

} // namespace lm::test
