#include "projects/animation_handler.h"

#include "dialogs/modals/prompts.h"
#include "foundation/designpatterns/notification_center.h"
#include "projects/flows/local_file_commands.h"
#include "projects/project_handler.h"

namespace lm {

void AnimationHandler::save(const Ref<SerializedObject>& recording, Callback<> onSuccess, Callback<> onError) {
    const auto saveTo = [recording, onSuccess, onError](const QString& destination, bool isEditable) {
        const auto file = make<AnimationFile>(recording);
        file->saveAsEditableProject = isEditable;
        NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ASSIGN_RECORDED_ANIMATION_THUMB, file);
        if (destination == PromptAskWhereToSave::CLOUD)
            ProjectHandler::save(file, onSuccess, onError);
        else
            ProjectHandler::saveLocal(file, onSuccess, onError);
    };
    PromptAskWhereToSave::show({Owner::none(), saveTo}, true);
}

void AnimationHandler::loadLocalAnimation(Callback<Ref<AnimationFile>> onSuccess, Callback<QString> onError) {
    make<CMDLoadLocalAnimation>(std::move(onSuccess), std::move(onError))->browseFile();
}

} // namespace lm
