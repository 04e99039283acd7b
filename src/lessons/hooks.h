#pragma once

#include "platform/core/callback.h"

#include <QString>

#include <functional>

namespace lm::display {
class Container;
}

namespace lm::lessons {

class IPlayerRecorderController;

/// What the lessons reach of the libraries above them: the bottom bar and the scene display tools of the player, and
/// the lesson-model chooser. The application fills these when it wires the libraries together. With a slot left
/// empty a lesson module still loads and shows its models: it only lacks that part.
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

    /// Opens the lesson-model chooser over the running lesson module's taxonomy; while one is open, no second one.
    /// `onCancel` runs when the user leaves it without a choice, `onSelected` once a model was chosen (the choice
    /// itself travels as the notification "ON_LPL_CHOOSER_SELECT"). Empty: nothing opens.
    std::function<void(Callback<> onCancel, Callback<> onSelected)> showModelChooser;
    /// Closes an open chooser, which then posts "ON_LPL_CHOOSER_CLOSE".
    Callback<> closeModelChooser;
};

LessonHooks& lessonHooks();

} // namespace lm::lessons
