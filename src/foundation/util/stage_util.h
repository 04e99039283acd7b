#pragma once

#include "platform/core/global.h"
#include "platform/core/value.h"

namespace lm {

namespace display {
class DisplayObject;
class NativeStage;
} // namespace display

/// Where a program of the general framework keeps its stage and what it was started with.
struct StageUtil {
    StageUtil() = delete;

    /// `container` must be on a stage; `parameters` maps names to texts. Only the first call counts.
    static void init(const display::DisplayObject& container, Value parameters = Value::map());

    /// Both throw before `init`, even when `STAGE` was assigned.
    static display::NativeStage& getRootContainer();
    /// "true" and "false" come back as flags.
    static Value getStageParam(const QString& name, const Value& alternative = nullptr);

    static inline Global<Weak<display::NativeStage>> STAGE;
    /// The address of the folder that the program was loaded from.
    static inline Global<QString> URL;
};

} // namespace lm
