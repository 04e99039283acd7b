#pragma once

#include "platform/core/global.h"

namespace lm {

namespace display {
class NativeStage;
} // namespace display

/// Where the shell leaves its native stage for the libraries that lie below it.
struct StageUtil {
    StageUtil() = delete;

    /// The shell's native stage; null until the shell has reached it.
    static inline Global<Weak<display::NativeStage>> STAGE;
};

} // namespace lm
