/*
 * Replays for each fuzz target its seeds, whole and cut short, the inputs kept for it under
 * CASES_FOLDER and its largest inputs. Nothing is asserted: a test passes when every
 * FuzzTarget::run returns, and the costs gathered on the way are printed.
 */
#include "fuzz/targets.h"
#include "platform/runtime/files.h"

#include <gmock/gmock.h>

namespace lm::test {
namespace {

// One test a target, so that the targets run side by side. A failure ends the program, as it does under the fuzzer.
class Fuzzing : public testing::TestWithParam<FuzzTarget> {};

TEST_P(Fuzzing, TheSeedsTheirBeginningsAndEveryPastFindingAreSurvived) {
    const FuzzTarget& target = GetParam();
    const QTemporaryDir folder;
    const QString home = folder.filePath("home");
    // A seed of 10 bytes is run at lengths 3, 6 and 10, so truncated input comes before the whole.
    for (const auto& seed : target.wellFormedInputs(home))
        for (const int thirds : {1, 2, 3})
            target.run(seed.left(seed.size() * thirds / 3), home);
    for (const auto& path : runtime::listDirectory(QString(CASES_FOLDER "/") + target.name))
        target.run(runtime::readFile(path), home);
    for (const auto& input : target.largestInputs(home))
        target.run(input, home);
    const FuzzCosts& costs = fuzzCosts();
    std::printf("largest peak memory per input byte %.0f (%.0f bytes, input of %lld bytes); longest time per byte "
                "%.3g s (%.3f s, input of %lld bytes)\n",
                costs.peakBytesPerByte, costs.peakBytes, static_cast<long long>(costs.peakBytesInput),
                costs.secondsPerByte, costs.seconds, static_cast<long long>(costs.secondsInput));
}

// GoogleTest evaluates the generator when it is initialised, after static objects have added their
// targets.
INSTANTIATE_TEST_SUITE_P(Targets, Fuzzing, testing::ValuesIn(fuzzTargets().begin(), fuzzTargets().end()),
                         [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lm::test
