#pragma once

#include "platform/core/global.h"
#include "services/kiln_zephyr_wrappers/projector_host.h"

namespace lm {

namespace display {
class NativeStage;
}

/// The switches by which every wrapper picks its back end: "Kiln" for the program's own runtime, "Zephyr" for the
/// projector runtime.
struct KILN_ZEPHYR_WRAPPERS_INFO {
    KILN_ZEPHYR_WRAPPERS_INFO() = delete;

    /// The stage whose window `MainWindow` stands for; the main window's until it is set.
    static inline Global<Weak<display::NativeStage>> STAGE;
    static inline Global<QString> MAIN_FORM_NAME{[] { return QStringLiteral("MainForm"); }};
    /// Asks for the system's own web engine where there is a choice. The desktop runtime has just the one.
    static inline Global<bool> USE_NATIVE_WEB_RENDERER;
    static inline Global<Ref<IProjectorHost>> PROJECTOR_HOST;

    /// Whether the projector runtime hosts the program. The first answer holds for the whole run.
    static bool USING_ZEPHYR() {
        static Global<bool> answer{[] { return PROJECTOR_HOST && PROJECTOR_HOST->personalFolder().has_value(); }};
        return answer;
    }
};

} // namespace lm
