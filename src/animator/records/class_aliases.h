#pragma once

namespace lm::animator {

/// The aliases of the lesson records that project states and recordings carry: subtitles, slides (written as
/// "SlideData" until an animation encoder registers its own), labels, assets and the model's records. Later calls
/// cost nothing.
void registerAnimatorClassAliases();

} // namespace lm::animator
