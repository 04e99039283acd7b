#pragma once

#include <QByteArray>

#include <compare>

namespace lm::engine {

/// Names one GPU program. Everything that would be a branch per pixel is decided here instead, which
/// matters on a software renderer.
struct ShaderKey {
    enum class Kind { Background, Lines, Surface };

    Kind kind = Kind::Surface;
    bool textured = false;
    bool lit = false;
    /// Blends each vertex towards a second pose.
    bool morphed = false;
    int directionalLights = 0;
    int pointLights = 0;

    auto operator<=>(const ShaderKey&) const = default;
};

QByteArray vertexShaderSource(const ShaderKey& key);
QByteArray fragmentShaderSource(const ShaderKey& key);

} // namespace lm::engine
