#pragma once

#include "model/records/project_file.h"

namespace lm {

/// Stores and reads lesson recordings. Saving one does not mark the module as saved.
struct AnimationHandler {
    AnimationHandler() = delete;

    /// Asks where, and saves the recorder's state as a recording file. A cancelled save calls neither handler.
    static void save(const Ref<SerializedObject>& recording, Callback<> onSuccess, Callback<> onError);
    /// Reads the recording that the user picks. Nothing is alerted: the error handler gets a text for the user.
    static void loadLocalAnimation(Callback<Ref<AnimationFile>> onSuccess, Callback<QString> onError);
};

} // namespace lm
