/*
 * Fills the shell's createRecorder hook with a maker of scene recorders, handed out as
 * ISceneRecorder.
 */
#include "animator/recorder/recorder_wiring.h"

#include "animator/recorder/scene_animation_recorder.h"
#include "controls/widgets/serializeable_sprite.h"
#include "shell/hooks.h"
#include "shell/modules/application_module.h"
#include "shell/stage/deep_3d_view.h"

namespace lm::animator {

void connectRecorder(RecorderBarFactory makeBar) {
    if (!makeBar)
        return;
    // The hook keeps makeBar and copies it into each recorder; the module is passed weakly, so a
    // recorder does not keep it alive.
    shellHooks().createRecorder = [makeBar = std::move(makeBar)](Deep3DView& view, SerializeableSprite& overlay,
                                                                 ApplicationModule& module) {
        return Ref<ISceneRecorder>(
            make<SceneAnimationRecorder>(ref(&view), ref(&overlay), Weak<ApplicationModule>(ref(&module)), makeBar));
    };
}

} // namespace lm::animator
