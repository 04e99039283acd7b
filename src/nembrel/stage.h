#pragma once

#include "platform/core/global.h"
#include "platform/display/display_object.h"

namespace lm::display {
class DisplayObject;
class NativeStage;
} // namespace lm::display

namespace lm::nembrel {

/// The stage that the framework's programs run on: the one `StageUtil` knows, else the main window's.
display::NativeStage& frameworkStage();

/// The application configuration's container, which keeps itself topmost; the log console stays just below it.
inline Global<Weak<display::DisplayObject>> topmostContainer;

} // namespace lm::nembrel
