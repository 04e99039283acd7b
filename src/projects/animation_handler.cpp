/*
 * Wraps a recording in an animation file and saves it to the cloud or locally, as the user picks
 * in a prompt; loading is left to a command that browses for a file.
 */
#include "projects/animation_handler.h"

#include "dialogs/modals/prompts.h"
#include "foundation/designpatterns/notification_center.h"
#include "projects/flows/local_file_commands.h"
#include "projects/project_handler.h"

namespace lm {

void AnimationHandler::save(const Ref<SerializedObject>& recording, Callback<> onSuccess, Callback<> onError,
                            Callback<> onCancel) {
    // Called by the prompt with the choice, so it keeps its own copies of the recording and the
    // handlers.
    const auto saveTo = [recording, onSuccess, onError, onCancel](const QString& destination, bool isEditable) {
        const auto file = make<AnimationFile>(recording);
        file->saveAsEditableProject = isEditable;
        // Dispatched before the save, which gets this same file object.
        NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ASSIGN_RECORDED_ANIMATION_THUMB, file);
        if (destination == PromptAskWhereToSave::CLOUD)
            ProjectHandler::save(file, onSuccess, onError, onCancel);
        else
            ProjectHandler::saveLocal(file, onSuccess, onError, onCancel);
    };
    PromptAskWhereToSave::show({Owner::none(), saveTo}, true, {}, onCancel);
}

void AnimationHandler::loadLocalAnimation(Callback<Ref<AnimationFile>> onSuccess, Callback<QString> onError) {
    make<CMDLoadLocalAnimation>(std::move(onSuccess), std::move(onError))->browseFile();
}

} // namespace lm
