#pragma once

#include <QByteArray>

#include <compare>

namespace lm::engine {

/// Names one GPU program. Everything that would be a branch per pixel is decided here instead, which
/// matters on a software renderer.
struct ShaderKey {
    /// `Samples` writes one sample of a multisampled picture over the viewport, `SamplesInAreas` the same within
    /// triangles, and `SampleEdges` marks the pixels whose samples differ.
    enum class Kind { Background, Lines, Surface, Samples, SamplesInAreas, SampleEdges };

    Kind kind = Kind::Surface;
    bool textured = false;
    /// The texture is one channel of ink over the colour.
    bool inked = false;
    bool lit = false;
    /// Blends each vertex towards a second pose.
    bool morphed = false;
    int directionalLights = 0;
    int pointLights = 0;
    /// A gloss that is a whole number, built into the program as multiplications, which cost a software renderer a
    /// fraction of a power function's work; 0 for any other gloss.
    int gloss = 0;

    auto operator<=>(const ShaderKey&) const = default;
};

/// The gloss that a program may have built in, or 0.
int builtInGloss(float gloss);

QByteArray vertexShaderSource(const ShaderKey& key);
QByteArray fragmentShaderSource(const ShaderKey& key);

} // namespace lm::engine
