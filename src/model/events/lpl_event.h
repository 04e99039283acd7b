#pragma once

#include "platform/core/event.h"
#include "platform/core/owner.h"

namespace lm {

/// The events of the lesson player, the recorder and lesson loading.
struct LPLEvent {
    static constexpr EventType<double> SPEED_CHANGE{"lpl_speed_change"};
    static constexpr EventType<> SAVE_FILE{"lpl_save_file"};
    static constexpr EventType<> ADD_SUBTITLE{"lpl_add_subtitle"};
    static constexpr EventType<> START_LABEL_MODE{"lpl_start_label_mode"};
    static constexpr EventType<> END_LABEL_MODE{"lpl_end_label_mode"};
    static constexpr EventType<> START_ADD_LABEL_MODE{"START_ADD_LABEL_MODE"};
    static constexpr EventType<> END_ADD_LABEL_MODE{"END_ADD_LABEL_MODE"};
    static constexpr EventType<> START_PLAY{"lpl_start_play"};
    static constexpr EventType<bool> SET_LOOP{"lpl_set_loop"};
    static constexpr EventType<> STOP_RECORD{"lpl_stop_record"};
    static constexpr EventType<> START_RECORD{"lpl_start_record"};
    static constexpr EventType<int> GO_TO_FRAME{"lpl_go_to_frame"};
    static constexpr EventType<bool> CAMERA_LOCK{"lpl_camera_lock"};
    static constexpr EventType<> PAUSE_PLAYBACK{"lpl_pause_playback"};
    static constexpr EventType<> PAUSE_RECORDING{"lpl_pause_recording"};
    static constexpr EventType<> CONTINUE_RECORDING{"lpl_continue_recording"};
    static constexpr EventType<> EXIT{"lpl_continue_exit"};
    /// Carries the player's state.
    static constexpr EventType<Ref<Object>> SWITCH_TO_EDIT_MODE{"lpl_switch_to_edit_mode"};
    static constexpr EventType<> OPEN_FILECHOOSER{"lpl_open_filechooser"};

    /// These two carry the lesson.
    static constexpr EventType<Ref<Object>> LPL_LOAD{"lpl_load"};
    static constexpr EventType<Ref<Object>> LPL_LOADED{"lpl_loaded"};
    /// From 0 to 1.
    static constexpr EventType<double> LPL_LOADING{"lpl_loading"};
    static constexpr EventType<QString> LPL_LOAD_ERROR{"lpl_load_error"};
    static constexpr EventType<> LPL_UNLOAD{"lpl_unload"};
    static constexpr EventType<> LPL_UNLOADED{"lpl_unloaded"};
};

} // namespace lm
