#pragma once

#include "platform/runtime/sound.h"

// The microphone and sound playback of the media plug-in.
namespace lm::runtime {

/// Null, with a warning, without an input device.
Ref<Microphone> openSystemMicrophone();
Ref<Sound> createSystemSound(const QByteArray& mp3, double length);

} // namespace lm::runtime
