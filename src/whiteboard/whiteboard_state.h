/*
 * Gives players and recorders one shared set of texts for status and sound source, to be compared
 * as whole strings.
 */
#pragma once

#include <QString>

namespace lm::whiteboard {

/// The status texts of the whiteboard's players and recorders.
struct WhiteboardState {
    static inline const QString HOLD = "hold";
    static inline const QString READY = "ready";
    static inline const QString STANDBY = "standby";
    static inline const QString PAIRED = "paired";
    static inline const QString RECORDING = "recording";
    static inline const QString PAUSED = "paused";
    static inline const QString REC_PAUSED = "rec_paused";
    static inline const QString PLAYING = "playing";
    static inline const QString STOPPED = "stopped";
};

// Names for where sound comes from. They are upper case and the status texts lower case, so the
// two sets never compare equal.
struct AudioSourceType {
    static inline const QString MICROPHONE = "MICROPHONE";
    static inline const QString STREAM = "STREAM";
    static inline const QString NONE = "NONE";
};

} // namespace lm::whiteboard
