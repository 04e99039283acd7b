#pragma once

#include "model/records/module_info.h"
#include "shell/modules/application_module.h"
#include "support/harness.h"

namespace lm {
class Main;
}

namespace lm::test {

/// The whole program on the virtual clock, wired as the real one is, in English, in a 1280 × 720 window. To use it, put
/// `target_link_libraries(${name}_test PRIVATE shell_support)` into the folder's `tests.cmake`.
///
///     auto& table = startWith<RevedizaVarezModule>();
class ShellHarness : public Harness {
public:
    ShellHarness();

    /// A descriptor for a class that is compiled in: "Sample", which creates projects of the type 7, "smp".
    static Ref<ModuleInfo> describe(ModuleClass type);

    /// The sample module as a loadable library; its class is "sample.Main".
    static QByteArray sampleLibrary();

    /// Each returns when the splash has gone. This one starts a single-module build.
    void start(const Ref<ModuleInfo>& builtIn, bool hasMenuBar = false);
    template <std::derived_from<ApplicationModule> T>
    T& startWith(bool hasMenuBar = false) {
        start(describe(moduleClass<T>()), hasMenuBar);
        return module<T>();
    }
    /// The platform edition, at its first screen.
    void startPlatform() { start(nullptr, true); }

    /// The two halves of `start`. No time passes in `launch`, so between them slots can be replaced by doubles.
    Main& launch(const Ref<ModuleInfo>& builtIn = nullptr, bool hasMenuBar = true);
    void finishStartUp();

    /// Opens a module as the apps page does, and lets it come up. The module need not be listed.
    void openModule(const Ref<ModuleInfo>& module);
    /// Lets a change of page and the menu bar's slide run to their ends.
    void settle() { advance(800ms); }

    /// The running module; throws when there is none of that class.
    template <std::derived_from<ApplicationModule> T = ApplicationModule>
    static T& module() {
        if (auto* running = dynamic_cast<T*>(ApplicationModule::instance()))
            return *running;
        throw Error("ShellHarness: no such module is running.");
    }

    /// The window's size, as if the last run had left it so. Unset, the program chooses.
    std::optional<QSize> windowSize = QSize(1280, 720);

private:
    Weak<Main> _main;
};

} // namespace lm::test
