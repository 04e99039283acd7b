#pragma once

#include "platform/runtime/sound.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <span>

namespace lm::runtime {

/// How loud each side of a stereo output plays.
struct StereoGains {
    float left = 1;
    float right = 1;

    bool operator==(const StereoGains&) const = default;
};

/// The gains of a sound transform, by a balance law: in the centre both sides play as recorded, and moving the pan
/// towards one side fades the other out in a straight line, so a pan of 1 silences the left and leaves the right
/// whole. The volume scales both. Values outside the ranges are held to them, and NaN counts as the default.
inline StereoGains stereoGains(const SoundTransform& transform) {
    const double volume = std::isnan(transform.volume) ? 1.0 : std::clamp(transform.volume, 0.0, 1.0);
    const double pan = std::isnan(transform.pan) ? 0.0 : std::clamp(transform.pan, -1.0, 1.0);
    return {static_cast<float>(volume * std::min(1.0, 1 - pan)), static_cast<float>(volume * std::min(1.0, 1 + pan))};
}

/// Turns interleaved stereo frames of floats in [-1, 1] into interleaved 16-bit frames with the gains applied; each
/// sample is cut to the range, and NaN plays as silence. `out` takes as many samples as `stereo` holds (a trailing
/// half frame is left out of both).
inline void panToPcm16(std::span<const float> stereo, StereoGains gains, std::span<qint16> out) {
    const std::size_t count = std::min(stereo.size(), out.size()) / 2 * 2;
    for (std::size_t i = 0; i < count; ++i) {
        const float sample = stereo[i] * (i % 2 == 0 ? gains.left : gains.right);
        out[i] = std::isnan(sample) ? qint16(0) : static_cast<qint16>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    }
}

} // namespace lm::runtime
