#pragma once

namespace lm::nembrel {

/// "Arial" and "Courier New" as the framework's texts name them, on metric-compatible free faces. Idempotent.
void registerFrameworkFonts();

} // namespace lm::nembrel
