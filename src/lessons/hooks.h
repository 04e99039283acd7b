#pragma once

#include "platform/core/callback.h"

#include <QString>

#include <functional>

namespace lm::display {
class Container;
}

namespace lm::lessons {

class IPlayerRecorderController;

/// What the lessons reach of the libraries above them: the bottom bar and the scene display tools of the player. The
/// application fills these when it wires the libraries together. With a slot left empty a lesson module still loads and
/// shows its models: it only lacks that part.
struct LessonHooks {
    /// The switch of the bottom bar, on the main view that it is given, with the player first or the recorder, and
    /// the recorder's record button on or off. Empty: no bar, so a model shows its first frame and plays no further.
    std::function<Ref<IPlayerRecorderController>(display::Container& view, bool initWithPlayer,
                                                 bool enableRecordButton)>
        createPlayerSwitch;

    /// The element states of every scene display tool shown, as the JSON text that projects and slides store, and
    /// their restoring from such a text. Empty: no states are saved, and restoring does nothing.
    std::function<QString()> serializeElementStates;
    Callback<QString> deserializeElementStates;
};

LessonHooks& lessonHooks();

} // namespace lm::lessons
