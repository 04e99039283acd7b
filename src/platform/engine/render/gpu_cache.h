#pragma once

#include "platform/engine/render/draw_list.h"
#include "platform/engine/render/shaders.h"

#include <QOpenGLExtraFunctions>

#include <array>
#include <map>
#include <unordered_map>

namespace lm::engine {

/// A linked GPU program and where its inputs are.
struct Program {
    struct LightInputs {
        GLint vector, diffuse, specular, range;
    };

    GLuint id;
    GLint toClip, toScene, normalToScene, targetWeight, uvScale, viewSize, sampleIndex, sampleCount;
    GLint color, ink, multiplier, offset, opaque;
    GLint eye, ambient, specular, gloss;
    std::vector<LightInputs> directional, point;
};

/// Everything that the engine keeps in one OpenGL context. Each thing is made when it is first asked for.
/// The context must be current for every call; what `release()` has not freed goes with the context.
class GpuCache {
public:
    explicit GpuCache(QOpenGLExtraFunctions& gl);

    const Program& program(const ShaderKey& key);
    void bindVertexArray() { _gl.glBindVertexArray(_vertexArray); }
    void bind(const Floats& values);
    void bind(const Indices& indices);
    /// To texture unit 0, with a sampler.
    void bind(const TextureUse& use);

    /// A framebuffer with a multisampled colour buffer of that size, of the kind a frame's target has, for pixels that
    /// a frame puts aside while it draws; each of a few is kept while its size and samples stay.
    GLuint aside(std::size_t which, int width, int height, GLint samples);

    /// Frees the copies of arrays and pictures that nobody holds any more.
    void sweep();
    void release();
    std::size_t textureCount() const { return _textures.size(); }

private:
    struct Copy {
        std::weak_ptr<const void> source;
        GLuint id = 0;
        bool hasMipmaps = false;
    };
    using Copies = std::unordered_map<const void*, Copy>;
    struct Aside {
        GLuint framebuffer = 0, colour = 0;
        int width = 0, height = 0;
        GLint samples = 0;
    };

    template <class T>
    void bindBuffer(GLenum target, const std::shared_ptr<const std::vector<T>>& values);
    void upload(const QImage& image);
    GLuint sampler(const TextureUse& use);
    GLuint link(const ShaderKey& key);
    void free(bool everything);
    void free(Aside& aside);

    QOpenGLExtraFunctions& _gl;
    GLuint _vertexArray = 0;
    GLint _maxTextureSize = 0;
    GLfloat _anisotropy = 1;
    std::map<ShaderKey, Program> _programs;
    std::map<std::array<bool, 3>, GLuint> _samplers;
    Copies _buffers;
    Copies _textures;
    std::array<Aside, 2> _asides;
};

} // namespace lm::engine
