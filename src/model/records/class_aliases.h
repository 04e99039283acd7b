#pragma once

namespace lm {

/// Registers the class aliases of the model's stored records, and of the dates and languages inside them. Later calls
/// cost nothing.
void registerModelClassAliases();

} // namespace lm
