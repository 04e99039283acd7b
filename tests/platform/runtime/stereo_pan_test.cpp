/*
 * Checks the path from a volume and a pan to sound output: stereoGains turns the pair into one
 * gain per side, and panToPcm16 applies such gains to interleaved float samples and writes 16-bit
 * ones.
 */
#include "platform/runtime/stereo_pan.h"

#include <gmock/gmock.h>

#include <limits>
#include <vector>

namespace lm::runtime {
namespace {

using namespace testing;

TEST(StereoPan, TheBalanceFadesTheFarSideAndTheVolumeScalesBoth) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        SoundTransform transform;
        StereoGains gains;
    };
    for (const Case& each : std::vector<Case>{
             {{1, 0}, {1, 1}},
             {{1, 1}, {0, 1}},
             {{1, -1}, {1, 0}},
             {{1, 0.25}, {0.75f, 1}},
             {{0.5, -0.5}, {0.5f, 0.25f}},
             {{2, 3}, {0, 1}},     // held to the ranges
             {{nan, nan}, {1, 1}}, // unset
             {{0, 0}, {0, 0}},
         }) {
        // A pan of 0.25 leaves the right at full volume and cuts the left to 1 - 0.25 = 0.75.
        const StereoGains gains = stereoGains(each.transform);
        EXPECT_FLOAT_EQ(gains.left, each.gains.left) << each.transform.volume << " " << each.transform.pan;
        EXPECT_FLOAT_EQ(gains.right, each.gains.right) << each.transform.volume << " " << each.transform.pan;
    }
}

TEST(StereoPan, FramesAreScaledPerSideCutToTheRangeAndNaNIsSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> stereo{1, 1, -1, -0.5f, 0.5f, 2, nan, -3, 0.25f};
    std::vector<qint16> out(stereo.size(), 99);

    // The gains are 0.5 and 1, and fractions are cut towards zero: 0.5 * 0.5 * 32767 = 8191.75
    // gives 8191.
    panToPcm16(stereo, stereoGains({1, 0.5}), out);

    // Left at half, right whole; the odd last sample is no frame and is left alone.
    EXPECT_THAT(out, ElementsAre(16383, 32767, -16383, -16383, 8191, 32767, 0, -32767, 99));
}

} // namespace
} // namespace lm::runtime
