#pragma once

#include <QByteArrayList>
#include <QString>
#include <span>

namespace lm::test {

/// A reader of outside input. `read` must come through any bytes without a crash, a leak or an exception.
struct FuzzTarget {
    const char* name;
    void (*read)(const QByteArray& input);

    QByteArrayList (*seeds)();

    /// `read`, as the one act of a fresh run of the program whose storage lies below `home`.
    void run(const QByteArray& input, const QString& home) const;
    /// `seeds`, in the same way: what the fuzzer starts from.
    QByteArrayList wellFormedInputs(const QString& home) const;
};

/// Every target: those of targets.cpp, then those that other files of this folder add, in the order of their names.
std::span<const FuzzTarget> fuzzTargets();

/// Adds a file's own targets. Keep one as a static object in a `targets_<library>.cpp` beside this header:
///     const FuzzTargets SceneTargets{"scene_format", {{"scene_file", readSceneFile, sceneFileSeeds}}};
struct FuzzTargets {
    FuzzTargets(const char* file, std::initializer_list<FuzzTarget> targets);
};

} // namespace lm::test
