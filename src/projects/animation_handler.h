#pragma once

#include "model/records/project_file.h"

namespace lm {

/// Stores and reads lesson recordings. Saving one does not mark the module as saved.
struct AnimationHandler {
    AnimationHandler() = delete;

    /// Asks where, and saves the recorder's state as a recording file. Exactly one of the handlers is called, once the
    /// save has ended; a save that the user cancels, or that another one under way turns away, calls `onCancel`.
    static void save(const Ref<SerializedObject>& recording, Callback<> onSuccess, Callback<> onError,
                     Callback<> onCancel = {});
    /// Reads the recording that the user picks. Nothing is alerted: the error handler gets a text for the user.
    static void loadLocalAnimation(Callback<Ref<AnimationFile>> onSuccess, Callback<QString> onError);
};

} // namespace lm
