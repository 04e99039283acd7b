#pragma once

#include "platform/core/global.h"
#include "scene_format/scene_bounds.h"

#include <QString>

namespace lm::scene {

/// The settings of the scene format. Tests and tools may change them; `resetGlobals()` brings back the defaults.
struct SceneFormatSettings {
    /// The text of namespace 1 of a written file, under which the objects' extras stand.
    QString documentNamespace = "https://lumetras.example/ns/scene/";
    /// What reading one scene may build, and writing one may count (see `SceneBounds`). The program keeps the bound;
    /// tests and fuzzers may set a tighter one.
    std::int64_t maxSceneMemory = SceneBounds::MaxSceneMemory;
    /// How deep scene objects may nest, and shadow methods wrap one another, in a file that is read or written. The
    /// program's own scenes are a few levels deep.
    int maxNestingDepth = 256;
    /// The folder below which the paths of external pictures ("textures/…") are looked up, after their percent
    /// escapes are undone; empty refuses them all.
    QString texturesFolder;
};

inline Global<SceneFormatSettings> sceneFormatSettings;

} // namespace lm::scene
