#pragma once

#include "platform/core/global.h"

#include <QString>

namespace lm::scene {

/// The settings of the scene format. Tests and tools may change them; `resetGlobals()` brings back the defaults.
struct SceneFormatSettings {
    /// The text of namespace 1 of a written file, under which the objects' extras stand.
    QString documentNamespace = "https://lumetras.example/ns/scene/";
    /// How many bytes a compressed body or block may grow to. Real lessons stay far below it.
    qsizetype maxExpandedSize = 512 * 1024 * 1024;
    /// The folder below which the paths of external pictures ("textures/…") are looked up, after their percent
    /// escapes are undone; empty refuses them all.
    QString texturesFolder;
};

inline Global<SceneFormatSettings> sceneFormatSettings;

} // namespace lm::scene
