#include "player/wiring.h"

#include "animator/recorder/recorder_bar.h"
#include "player/recorder/lpl_recorder_controller.h"

namespace lm::player {

void connectPlayer() {
    animator::recorderBarFactory() = [](display::Container& container) -> Ref<animator::IRecorderBar> {
        return make<LPLRecorderController>(true, &container, true, true);
    };
}

} // namespace lm::player
