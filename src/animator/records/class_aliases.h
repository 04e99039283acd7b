#pragma once

namespace lm::animator {

/// The aliases of the lesson records that project states and recordings carry: subtitles, slides (written as
/// "SlideData" until an animation encoder registers its own), labels, assets and the model's records. Later calls
/// cost nothing.
void registerAnimatorClassAliases();
/// The same, with the lesson project state: the shell's start-up list takes this one.
void registerLessonClassAliases();

} // namespace lm::animator
