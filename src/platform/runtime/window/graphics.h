#pragma once

#include <QString>

#include <optional>

class QSurfaceFormat;

namespace lm::runtime {

struct GraphicsInfo {
    /// Vendor, renderer and version, as the driver gives them.
    QString driver;
    /// The processor does the drawing.
    bool isSoftware = false;
};

constexpr int MultisampleCount = 4;

/// What OpenGL 3.3 core is like on this machine, or none when there is none. Windows then still open and show the
/// 2D stages, drawn by the processor; only 3D layers stay unpainted.
const std::optional<GraphicsInfo>& graphicsInfo();
/// For tests: from now on the machine has no OpenGL.
void simulateMissingGraphics();

/// The format of all our contexts.
QSurfaceFormat contextFormat();

} // namespace lm::runtime
