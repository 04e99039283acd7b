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

/// Whether the stage keeps its content centred below its top edge alone, so that bars along an edge of the window
/// must be placed against the content's shift.
bool isTopAligned();

/// The application configuration's container, which keeps itself topmost; the log console stays just below it.
inline Global<Weak<display::DisplayObject>> topmostContainer;

} // namespace lm::nembrel
