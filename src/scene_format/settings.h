#pragma once

#include "platform/core/global.h"

#include <QString>

#include <algorithm>

namespace lm::scene {

/// The settings of the scene format. Tests and tools may change them; `resetGlobals()` brings back the defaults.
struct SceneFormatSettings {
    /// The text of namespace 1 of a written file, under which the objects' extras stand.
    QString documentNamespace = "https://lumetras.example/ns/scene/";
    /// How many bytes a compressed body, or all the blocks of a file compressed one by one, may grow to, however large
    /// the file. Real lessons stay far below it.
    qsizetype maxExpandedSize = 512 * 1024 * 1024;
    /// Below that a file may grow to this many bytes and this many times its own size besides, so that a few bytes
    /// cannot unfold into hundreds of megabytes. The program's own files grow less than ten times.
    qsizetype expansionAllowance = 16 * 1024 * 1024;
    double expansionPerByte = 16;
    /// The blocks and objects that a file makes may take this many times the bytes its body may grow to. Each block
    /// counts, even an empty one, so a body of nothing but empty blocks ends the load early.
    double objectsPerExpandedByte = 4;
    /// How deep scene objects may nest, and shadow methods wrap one another, in a file that is read or written. The
    /// program's own scenes are a few levels deep.
    int maxNestingDepth = 256;
    /// The folder below which the paths of external pictures ("textures/…") are looked up, after their percent
    /// escapes are undone; empty refuses them all.
    QString texturesFolder;

    /// How many bytes the body of a file of this size may grow to.
    qsizetype expansionLimit(qsizetype fileSize) const {
        const double allowed = double(expansionAllowance) + expansionPerByte * double(fileSize);
        return qsizetype(std::min(double(maxExpandedSize), allowed));
    }
};

inline Global<SceneFormatSettings> sceneFormatSettings;

} // namespace lm::scene
