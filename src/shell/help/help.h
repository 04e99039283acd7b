#pragma once

namespace lm {

class ModuleInfo;

/// Help outside the program: a page in the web browser, or without the network a PDF from the storage folder.
struct Help {
    Help() = delete;

    /// From now on F1 opens the running module's help, or the general one.
    static void init();
    /// Falls back on the general help.
    static void openModuleHelp(const ModuleInfo& module);
    static void openGenericHelp();
};

} // namespace lm
