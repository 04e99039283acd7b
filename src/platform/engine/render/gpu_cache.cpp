/*
 * Keeps the GL objects that drawing needs, so that a program, array or picture is sent to the GPU
 * once and then found again. Buffers and textures are found by the address of the shared data they
 * were made from, programs by their shader key and samplers by the way a texture is read. sweep
 * drops the buffers and textures whose data has gone, while release drops everything. The GL
 * context must be current whenever a call reaches GL.
 */
#include "platform/engine/render/gpu_cache.h"

#include "platform/runtime/window/graphics.h"

#include <QOpenGLContext>

#include <algorithm>

namespace lm::engine {
namespace {

constexpr GLenum TEXTURE_MAX_ANISOTROPY = 0x84FE;
constexpr GLenum MAX_TEXTURE_MAX_ANISOTROPY = 0x84FF;
constexpr GLfloat WANTED_ANISOTROPY = 8;

GLint minificationFilter(const TextureUse& use) {
    // Without mipmaps the filter must not name any, or GL takes the texture for incomplete and it
    // samples as black.
    if (!use.mipmap)
        return use.smooth ? GL_LINEAR : GL_NEAREST;
    if (!use.smooth)
        return GL_NEAREST_MIPMAP_NEAREST;
    // Blending two mipmaps is dear in software, and the step between them only shows on a long, tiled surface.
    return use.repeat || !runtime::graphicsInfo()->isSoftware ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

} // namespace

GpuCache::GpuCache(QOpenGLExtraFunctions& gl) : _gl(gl) {
    _gl.glGenVertexArrays(1, &_vertexArray);
    _gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    // Nearly free on a GPU, but it multiplies the time of a frame that is drawn in software.
    if (QOpenGLContext::currentContext()->hasExtension("GL_EXT_texture_filter_anisotropic") &&
        !runtime::graphicsInfo()->isSoftware) {
        _gl.glGetFloatv(MAX_TEXTURE_MAX_ANISOTROPY, &_anisotropy);
        _anisotropy = std::min(_anisotropy, WANTED_ANISOTROPY);
    }
}

const Program& GpuCache::program(const ShaderKey& key) {
    if (const auto found = _programs.find(key); found != _programs.end())
        return found->second;

    // The first request for a key compiles and links. A program that failed is stored like any
    // other, so its warning comes once and not with every frame.
    const GLuint id = link(key);
    // A uniform that the program lacks gives -1, which GL ignores when a value is set, so one
    // Program struct fits every key.
    const auto input = [&](const QByteArray& name) { return _gl.glGetUniformLocation(id, name.constData()); };
    const auto lights = [&](const char* array, int count) {
        std::vector<Program::LightInputs> inputs;
        for (int index = 0; index < count; ++index) {
            const QByteArray light = QByteArray(array) + '[' + QByteArray::number(index) + "].";
            inputs.push_back(
                {input(light + "vector"), input(light + "diffuse"), input(light + "specular"), input(light + "range")});
        }
        return inputs;
    };
    return _programs[key] = {.id = id,
                             .toClip = input("toClip"),
                             .toScene = input("toScene"),
                             .normalToScene = input("normalToScene"),
                             .targetWeight = input("targetWeight"),
                             .uvScale = input("uvScale"),
                             .viewSize = input("viewSize"),
                             .sampleIndex = input("sampleIndex"),
                             .sampleCount = input("sampleCount"),
                             .color = input("color"),
                             .ink = input("ink"),
                             .multiplier = input("multiplier"),
                             .offset = input("offset"),
                             .opaque = input("opaque"),
                             .eye = input("eye"),
                             .ambient = input("ambient"),
                             .specular = input("specular"),
                             .gloss = input("gloss"),
                             .directional = lights("directional", key.directionalLights),
                             .point = lights("point", key.pointLights)};
}

GLuint GpuCache::link(const ShaderKey& key) {
    const GLuint id = _gl.glCreateProgram();
    std::array<char, 2048> log{};
    for (const auto& [stage, source] : {std::pair<GLenum, QByteArray>(GL_VERTEX_SHADER, vertexShaderSource(key)),
                                        {GL_FRAGMENT_SHADER, fragmentShaderSource(key)}}) {
        const GLuint shader = _gl.glCreateShader(stage);
        const char* text = source.constData();
        GLint compiled = GL_FALSE;
        _gl.glShaderSource(shader, 1, &text, nullptr);
        _gl.glCompileShader(shader);
        _gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            _gl.glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
            qWarning("A 3D shader did not compile: %s", log.data());
        }
        _gl.glAttachShader(id, shader);
        // This just marks an attached shader, which lives on until the program is deleted, so its
        // id need not be kept.
        _gl.glDeleteShader(shader);
    }
    GLint linked = GL_FALSE;
    _gl.glLinkProgram(id);
    _gl.glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        _gl.glGetProgramInfoLog(id, log.size(), nullptr, log.data());
        qWarning("A 3D program did not link: %s", log.data());
    }
    return id;
}

template <class T>
void GpuCache::bindBuffer(GLenum target, const std::shared_ptr<const std::vector<T>>& values) {
    // An address stands for its contents, so an array must not change once it has been bound. An
    // entry whose source has expired keeps its buffer id and has the contents replaced.
    Copy& copy = _buffers[values.get()];
    // A copy whose source has gone and not yet been swept may meet a new array at the same address.
    const bool isNew = copy.id == 0 || copy.source.expired();
    if (isNew)
        copy.source = values;
    if (copy.id == 0)
        _gl.glGenBuffers(1, &copy.id);
    _gl.glBindBuffer(target, copy.id);
    if (isNew)
        _gl.glBufferData(target, static_cast<GLsizeiptr>(values->size() * sizeof(T)), values->data(), GL_STATIC_DRAW);
}

void GpuCache::bind(const Floats& values) {
    bindBuffer(GL_ARRAY_BUFFER, values);
}

void GpuCache::bind(const Indices& indices) {
    // This binding is stored in whichever vertex array is bound at the time, unlike that of
    // GL_ARRAY_BUFFER.
    bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
}

void GpuCache::bind(const TextureUse& use) {
    // The use must have an image. Its texture goes to the active unit but its sampler to unit 0,
    // so unit 0 has to be the active one.
    Copy& copy = _textures[use.image.get()];
    const bool isNew = copy.id == 0 || copy.source.expired();
    if (isNew) {
        copy.source = use.image;
        copy.hasMipmaps = false;
    }
    if (copy.id == 0)
        _gl.glGenTextures(1, &copy.id);
    _gl.glBindTexture(GL_TEXTURE_2D, copy.id);
    if (isNew)
        upload(use.image->image());
    // Mipmaps wait for the first use that asks for them and are then made once per upload; the
    // exchange reads and sets the flag in one step.
    if (use.mipmap && !std::exchange(copy.hasMipmaps, true))
        _gl.glGenerateMipmap(GL_TEXTURE_2D);
    // How a texture is read lives in the sampler, so one picture can repeat in one draw and be
    // clamped in another without a second copy.
    _gl.glBindSampler(0, sampler(use));
}

void GpuCache::upload(const QImage& image) {
    if (image.isNull())
        return;
    // Each side is limited by itself: with a limit of 4096, 8192 by 1024 becomes 4096 by 1024.
    // Texture coordinates count from 0 to 1 whatever the size, so the squeeze does not show in the
    // shape of the picture.
    const QImage fitting = image.scaled(image.size().boundedTo({_maxTextureSize, _maxTextureSize}),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A grey picture keeps its one channel, a quarter of the memory. Others are premultiplied, so that filtering
    // lets no colour of transparent pixels bleed in.
    const bool isGrey = image.format() == QImage::Format_Grayscale8;
    const QImage pixels = isGrey ? fitting : fitting.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int bytesPerPixel = isGrey ? 1 : 4;
    _gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // QImage pads the rows it allocates to four bytes. A grey picture 5 pixels wide has rows of 8
    // bytes, so the row length is 8 and GL skips the last 3.
    _gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pixels.bytesPerLine() / bytesPerPixel));
    _gl.glTexImage2D(GL_TEXTURE_2D, 0, isGrey ? GL_R8 : GL_RGBA8, pixels.width(), pixels.height(), 0,
                     isGrey ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels.constBits());
    _gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    _gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GLuint GpuCache::sampler(const TextureUse& use) {
    // A new entry starts at 0, which GL never hands out as a sampler name, and the reference lets
    // glGenSamplers write straight into the map. Three flags allow at most eight samplers.
    GLuint& id = _samplers[{use.mipmap, use.repeat, use.smooth}];
    if (id != 0)
        return id;
    _gl.glGenSamplers(1, &id);
    _gl.glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, minificationFilter(use));
    _gl.glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, use.smooth ? GL_LINEAR : GL_NEAREST);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        _gl.glSamplerParameteri(id, axis, use.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    if (use.mipmap && use.smooth && _anisotropy > 1)
        _gl.glSamplerParameterf(id, TEXTURE_MAX_ANISOTROPY, _anisotropy);
    return id;
}

void GpuCache::free(bool everything) {
    const auto freeFrom = [&](Copies& copies, auto deleter) {
        std::erase_if(copies, [&](const auto& entry) {
            // The entry goes together with its GL object, so a later array at the same address
            // cannot find a deleted id.
            const bool goes = everything || entry.second.source.expired();
            if (goes)
                (_gl.*deleter)(1, &entry.second.id);
            return goes;
        });
    };
    freeFrom(_buffers, &QOpenGLFunctions::glDeleteBuffers);
    freeFrom(_textures, &QOpenGLFunctions::glDeleteTextures);
}

GLuint GpuCache::aside(std::size_t which, int width, int height, GLint samples) {
    Aside& aside = _asides.at(which);
    // A change of size or sample count means building anew. That leaves the new framebuffer bound
    // for drawing, while reuse binds nothing, so a caller should bind the returned id itself.
    if (aside.framebuffer && aside.width == width && aside.height == height && aside.samples == samples)
        return aside.framebuffer;
    free(aside);
    aside = {.width = width, .height = height, .samples = samples};
    _gl.glGenRenderbuffers(1, &aside.colour);
    _gl.glBindRenderbuffer(GL_RENDERBUFFER, aside.colour);
    _gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    _gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    _gl.glGenFramebuffers(1, &aside.framebuffer);
    _gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, aside.framebuffer);
    _gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, aside.colour);
    return aside.framebuffer;
}

void GpuCache::free(Aside& aside) {
    // GL ignores the name 0, so an Aside that was never filled can be freed too.
    _gl.glDeleteFramebuffers(1, &aside.framebuffer);
    _gl.glDeleteRenderbuffers(1, &aside.colour);
    aside = {};
}

void GpuCache::sweep() {
    free(false);
}

void GpuCache::release() {
    free(true);
    for (const auto& [key, program] : std::exchange(_programs, {}))
        _gl.glDeleteProgram(program.id);
    for (const auto& [key, id] : std::exchange(_samplers, {}))
        _gl.glDeleteSamplers(1, &id);
    for (Aside& aside : _asides)
        free(aside);
    // The vertex array is made in the constructor alone, so release has to be the last call.
    _gl.glDeleteVertexArrays(1, &_vertexArray);
}

} // namespace lm::engine
