#pragma once

#include <QByteArrayList>
#include <QString>
#include <span>

namespace lm::test {

/// What one input may cost a reader: a part for the program's own setting up and a part for each byte of the
/// input. The defaults lie far above what any target has been measured to take, so that only a reader whose cost
/// grows out of proportion to what it reads trips them. Only the fuzzer holds an input to the time bound: the tests
/// share the machine with others, so they hold it to the memory bound alone and report the time.
struct FuzzBounds {
    double fixedBytes = 192.0 * 1024 * 1024;
    double bytesPerByte = 4096;
    double fixedSeconds = 8;
    double secondsPerByte = 2e-4;
};

/// A reader of outside input. `read` must come through any bytes without a crash, a leak or an exception, and
/// within the bounds: an input that costs more in time or, under the address sanitizer, in memory at its peak ends
/// the program as a crash does.
struct FuzzTarget {
    const char* name;
    void (*read)(const QByteArray& input);

    QByteArrayList (*seeds)();
    /// Inputs of the largest structures the format can hold in few bytes (deep nesting, many thousands of objects,
    /// empty blocks), which the tests run and the fuzzer does not start from; none for a target without them.
    QByteArrayList (*largest)() = nullptr;
    FuzzBounds bounds = {};

    /// `read`, as the one act of a fresh run of the program whose storage lies below `home`.
    void run(const QByteArray& input, const QString& home) const;
    /// `seeds`, in the same way: what the fuzzer starts from.
    QByteArrayList wellFormedInputs(const QString& home) const;
    /// `largest`, in the same way.
    QByteArrayList largestInputs(const QString& home) const;
};

/// The most that one input of this run has cost for each of its bytes, and the input it was.
struct FuzzCosts {
    double peakBytesPerByte = 0, secondsPerByte = 0;
    qsizetype peakBytesInput = 0, secondsInput = 0;
    double peakBytes = 0, seconds = 0;
};
const FuzzCosts& fuzzCosts();

/// Set by the fuzzer: every input is held to its time bound too.
inline bool fuzzTimeBounded = false;

/// Archives that once took minutes or GB to refuse: one entry of 255 MiB under forty names, 255 MiB of zeros as
/// JSON, and twenty languages that name one folder of 250 MB of terms. For each target that reads archives.
QByteArrayList hostileArchives();

/// Every target: those of targets.cpp, then those that other files of this folder add, in the order of their names.
std::span<const FuzzTarget> fuzzTargets();

/// Adds a file's own targets. Keep one as a static object in a `targets_<library>.cpp` beside this header:
///     const FuzzTargets SceneTargets{"scene_format", {{"scene_file", readSceneFile, sceneFileSeeds}}};
struct FuzzTargets {
    FuzzTargets(const char* file, std::initializer_list<FuzzTarget> targets);
};

} // namespace lm::test
