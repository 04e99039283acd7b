#include "platform/engine/render/renderer.h"

#include "platform/engine/render/gpu_cache.h"
#include "platform/runtime/paint_layer.h"
#include "platform/runtime/painted_area.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <QOpenGLContext>

#include <array>

namespace lm::engine {
namespace {

/// The side in pixels of the squares by which the pixels whose samples differ are gathered into areas: smaller ones
/// cover less that needs no drawing, at the price of more triangles.
constexpr int EdgeBlock = 8;
/// Beyond that share of the target, or in more rectangles than these, a frame is drawn whole: each rectangle costs
/// every draw again.
constexpr double MostDrawnInPart = 0.6;
constexpr std::size_t DrawnParts = 4;

/// The attribute locations of the shaders; lines use the first four for their own corners.
enum Attribute : GLuint { BasePosition, BaseNormal, TargetPosition, TargetNormal, Uv, AttributeCount };

/// Turns normals as the inverse transpose does, up to a positive factor that the shader's normalising removes; unlike
/// the inverse, the cofactors exist for a scale of 0 too.
glm::mat3 normalTransform(const glm::mat4& transform) {
    const glm::mat3 m(transform);
    const float side = glm::determinant(m) < 0 ? -1.F : 1.F;
    return glm::mat3(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1])) * side;
}

/// Two triangles for each rectangle, in pixels.
Floats trianglesOf(const std::vector<QRect>& rectangles) {
    auto triangles = std::make_shared<std::vector<float>>();
    triangles->reserve(rectangles.size() * 12);
    for (const QRect& rectangle : rectangles) {
        const auto x0 = static_cast<float>(rectangle.left()), x1 = static_cast<float>(rectangle.right() + 1);
        const auto y0 = static_cast<float>(rectangle.top()), y1 = static_cast<float>(rectangle.bottom() + 1);
        triangles->insert(triangles->end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    return triangles;
}

/// The parts within an area of the rectangles that `edgeAreas` gives, two triangles each.
Floats edgesIn(const std::vector<float>& edges, const runtime::PaintedArea& area) {
    std::vector<QRect> parts;
    for (std::size_t first = 0; first + 12 <= edges.size(); first += 12) {
        const int x0 = static_cast<int>(edges[first]), y0 = static_cast<int>(edges[first + 1]);
        const int x1 = static_cast<int>(edges[first + 2]), y1 = static_cast<int>(edges[first + 5]);
        area.clip(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)), parts);
    }
    return trianglesOf(parts);
}

/// A pass's viewport in the framebuffer's pixels, from the lower left.
QRect viewportOf(const RenderPass& pass, QSize pixelSize, double pixelRatio) {
    const auto pixels = [&](double stageUnits) { return roundToInt(stageUnits * pixelRatio); };
    const int left = pixels(pass.viewport.left()), width = pixels(pass.viewport.right()) - left;
    const int bottom = pixels(pass.viewport.bottom()), height = bottom - pixels(pass.viewport.top());
    return {left, pixelSize.height() - bottom, width, height};
}

QRect viewportOf(const RenderPass& pass, const runtime::PaintTarget& target) {
    return viewportOf(pass, target.pixelSize, target.pixelRatio);
}

/// A backdrop is drawn opaque, without blending, so within its viewport nothing that lay beneath it is left.
bool backdropCovers(const RenderPass& pass, const QRect& viewport, const QRect& limit) {
    return pass.background.image && viewport.contains(limit);
}

/// Whether two projections put every point at the same place in the picture, whatever depth they give it.
bool samePlaces(const Matrix4& a, const Matrix4& b) {
    for (int column = 0; column < 4; ++column)
        for (const int row : {0, 1, 3})
            if (a[column][row] != b[column][row])
                return false;
    return true;
}

/// All that a pass shares among its draws. The depth range fitted to the nearest object moves with it, and may differ:
/// where the frame is drawn again, all of its depths are drawn anew with the new range, and elsewhere the pixels stay
/// as the old range gave them, which differs from the new only where two surfaces meet at the same depth.
bool sameSetting(const RenderPass& a, const RenderPass& b) {
    return a.viewport == b.viewport && a.clearsDepth == b.clearsDepth && a.clearColor == b.clearColor &&
           a.background == b.background && a.eye == b.eye && a.view == b.view && a.projection == b.projection &&
           samePlaces(a.fittedProjection, b.fittedProjection) && a.lightings == b.lightings;
}

/// Where the corners of a box in scene space land in a viewport, in pixels from its upper left, widened by a margin;
/// the whole viewport where a corner lies at or behind the eye.
QRectF screenBounds(const Box& box, const Matrix4& toClip, QSizeF viewport, double margin) {
    if (box.isEmpty())
        return {};
    double left = Infinity, right = -Infinity, top = Infinity, bottom = -Infinity;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::dvec4 point =
            toClip * glm::dvec4(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                corner & 4 ? box.max.z : box.min.z, 1);
        if (!(point.w > 1e-6))
            return {{}, viewport};
        const double x = (point.x / point.w + 1) / 2 * viewport.width();
        const double y = (1 - point.y / point.w) / 2 * viewport.height();
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    return QRectF(QPointF(left - margin, top - margin), QPointF(right + margin, bottom + margin)) &
           QRectF({}, viewport);
}

Box boundsOf(const TriangleDraw& draw) {
    Box box;
    const std::vector<float>& base = *draw.base.positions;
    const std::vector<float>* target =
        draw.targetWeight != 0 && draw.target.positions ? &*draw.target.positions : nullptr;
    for (std::size_t at = 0; at + 3 <= base.size(); at += 3) {
        glm::dvec3 point(base[at], base[at + 1], base[at + 2]);
        if (target && at + 3 <= target->size())
            point +=
                (glm::dvec3((*target)[at], (*target)[at + 1], (*target)[at + 2]) - point) * double(draw.targetWeight);
        box.add(Vector3(point));
    }
    return box;
}

/// Both ends of every line; `push` gets the widest sideways push of a corner.
Box boundsOf(const LineDraw& lines, double& push) {
    Box box;
    const std::vector<float>& corners = *lines.corners;
    for (std::size_t at = 0; at + LineDraw::FLOATS_PER_CORNER <= corners.size(); at += LineDraw::FLOATS_PER_CORNER) {
        box.add(Vector3(corners[at], corners[at + 1], corners[at + 2]));
        box.add(Vector3(corners[at + 3], corners[at + 4], corners[at + 5]));
        push = std::max(push, std::abs(double(corners[at + 9])));
    }
    return box;
}

class Painter {
public:
    Painter(const runtime::PaintTarget& target, GpuCache& cache)
        : _gl(*QOpenGLContext::currentContext()->extraFunctions()), _target(target), _cache(cache) {}

    /// Draws it whole, or only within those rectangles, each in turn.
    void paint(const Frame& frame, const std::vector<QRect>& within) {
        const QRect whole({}, _target.pixelSize);
        for (const QRect& limit : within.empty() ? std::vector{whole} : within) {
            _limit = limit & whole;
            if (_limit.isEmpty())
                continue;
            const bool keepsMargins = frame.multisampled && _limit != whole;
            if (keepsMargins)
                copyMargins(false);
            begin(frame, !frame.passes.empty() &&
                             backdropCovers(frame.passes.front(), viewportOf(frame.passes.front(), _target), _limit));
            for (std::size_t index = 0; index < frame.passes.size(); ++index) {
                const RenderPass& pass = frame.passes[index];
                const bool inheritsDepth = index > 0 && !pass.clearsDepth;
                const bool handsDepthOn = index + 1 < frame.passes.size() && !frame.passes[index + 1].clearsDepth;
                if (enter(pass, index > 0 && pass.clearsDepth))
                    draw(pass, (inheritsDepth || handsDepthOn ? pass.projection : pass.fittedProjection) * pass.view);
            }
            if (keepsMargins)
                copyMargins(true);
        }
        end();
    }

    void paintSamples(GLuint picture, int samples, const Floats& edges) {
        const runtime::PaintedArea* only = _target.stale;
        Floats stale, edgesWithin = edges;
        if (only) {
            if (only->isEmpty())
                return;
            stale = trianglesOf(only->rectangles());
            if (edges && !edges->empty())
                edgesWithin = edgesIn(*edges, *only);
            // The arrays of the last frame's areas go.
            _cache.sweep();
        }
        for (const GLenum capability : {GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND})
            _gl.glDisable(capability);
        _gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        _gl.glViewport(0, 0, _target.pixelSize.width(), _target.pixelSize.height());
        _gl.glActiveTexture(GL_TEXTURE0);
        _gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, picture);
        _cache.bindVertexArray();
        disableAttributes();
        // Drawn without multisampling, a fragment's colour goes to all of its pixel's samples, at the cost of one
        // colour a pixel: the first sample's, right for every pixel whose samples are all the same.
        // Only where the target no longer shows the picture, if that is known.
        _gl.glDisable(GL_MULTISAMPLE);
        if (stale) {
            const Program& part = use({.kind = ShaderKey::Kind::SamplesInAreas});
            _gl.glUniform1i(part.sampleIndex, 0);
            set(part.viewSize, glm::vec2(_target.pixelSize.width(), _target.pixelSize.height()));
            feed(0, stale, 2);
            _gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(stale->size() / 2));
        } else {
            const Program& whole = use({.kind = ShaderKey::Kind::Samples});
            _gl.glUniform1i(whole.sampleIndex, 0);
            _gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // The areas around the others, along edges, are drawn again with multisampling, each of their samples
        // alone under the sample mask.
        if (edgesWithin && !edgesWithin->empty()) {
            const Program& areas = use({.kind = ShaderKey::Kind::SamplesInAreas});
            set(areas.viewSize, glm::vec2(_target.pixelSize.width(), _target.pixelSize.height()));
            feed(0, edgesWithin, 2);
            _gl.glEnable(GL_MULTISAMPLE);
            _gl.glEnable(GL_SAMPLE_MASK);
            for (int sample = 1; sample < samples; ++sample) {
                _gl.glSampleMaski(0, 1U << sample);
                _gl.glUniform1i(areas.sampleIndex, sample);
                _gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(edgesWithin->size() / 2));
            }
            _gl.glSampleMaski(0, ~0U);
            _gl.glDisable(GL_SAMPLE_MASK);
            _gl.glDisableVertexAttribArray(0);
        }
        _gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        end();
    }

    Floats edgeAreas(GLuint picture, int samples) {
        const int width = _target.pixelSize.width(), height = _target.pixelSize.height();
        GLint bound = 0;
        _gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        GLuint marks = 0, framebuffer = 0;
        _gl.glGenRenderbuffers(1, &marks);
        _gl.glBindRenderbuffer(GL_RENDERBUFFER, marks);
        _gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_R8, width, height);
        _gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
        _gl.glGenFramebuffers(1, &framebuffer);
        _gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        _gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, marks);
        for (const GLenum capability : {GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND})
            _gl.glDisable(capability);
        _gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        _gl.glViewport(0, 0, width, height);
        _gl.glActiveTexture(GL_TEXTURE0);
        _gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, picture);
        _cache.bindVertexArray();
        disableAttributes();
        _gl.glUniform1i(use({.kind = ShaderKey::Kind::SampleEdges}).sampleCount, samples);
        _gl.glDrawArrays(GL_TRIANGLES, 0, 3);

        std::vector<std::uint8_t> marked(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        _gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        _gl.glReadPixels(0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, marked.data());
        _gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        std::vector<QRect> runs;
        const auto isMarked = [&](int x, int y) {
            return marked[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)] != 0;
        };
        const auto blockIsMarked = [&](int left, int bottom) {
            for (int y = bottom; y < std::min(bottom + EdgeBlock, height); ++y)
                for (int x = left; x < std::min(left + EdgeBlock, width); ++x)
                    if (isMarked(x, y))
                        return true;
            return false;
        };
        for (int bottom = 0; bottom < height; bottom += EdgeBlock) {
            const int top = std::min(bottom + EdgeBlock, height);
            for (int left = 0; left < width; left += EdgeBlock) {
                if (!blockIsMarked(left, bottom))
                    continue;
                // A run of marked blocks along the row is one rectangle.
                int right = left + EdgeBlock;
                while (right < width && blockIsMarked(right, bottom))
                    right += EdgeBlock;
                runs.emplace_back(QPoint(left, bottom), QPoint(std::min(right, width) - 1, top - 1));
                left = right;
            }
        }

        _gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        _gl.glDeleteFramebuffers(1, &framebuffer);
        _gl.glDeleteRenderbuffers(1, &marks);
        _gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        end();
        return trianglesOf(runs);
    }

private:
    void enable(GLenum capability, bool enabled) { enabled ? _gl.glEnable(capability) : _gl.glDisable(capability); }
    void set(GLint input, float value) { _gl.glUniform1f(input, value); }
    void set(GLint input, const glm::vec2& value) { _gl.glUniform2fv(input, 1, glm::value_ptr(value)); }
    void set(GLint input, const glm::vec3& value) { _gl.glUniform3fv(input, 1, glm::value_ptr(value)); }
    void set(GLint input, const glm::vec4& value) { _gl.glUniform4fv(input, 1, glm::value_ptr(value)); }
    void set(GLint input, const glm::mat3& value) { _gl.glUniformMatrix3fv(input, 1, GL_FALSE, glm::value_ptr(value)); }
    void set(GLint input, const glm::mat4& value) { _gl.glUniformMatrix4fv(input, 1, GL_FALSE, glm::value_ptr(value)); }

    void begin(const Frame& frame, bool isCovered) {
        for (const GLenum capability : {GL_SCISSOR_TEST, GL_STENCIL_TEST})
            _gl.glDisable(capability);
        _isMultisampled = frame.multisampled;
        _gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        _gl.glDepthFunc(GL_LEQUAL);
        _gl.glCullFace(GL_BACK);
        _gl.glBlendEquation(GL_FUNC_ADD);
        _gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        _gl.glActiveTexture(GL_TEXTURE0);
        _cache.bindVertexArray();
        _gl.glEnable(GL_SCISSOR_TEST);
        scissor(_limit);
        clear(isCovered ? std::nullopt : std::optional(frame.clearColor), !frame.passes.empty());
    }

    /// The software renderer lets a multisampled draw through to half the samples of the column of pixels just left of
    /// the scissor and of the row just below it, where the last frame's picture stays: a translucent surface would be
    /// blended there twice, and an opaque one would cover what lay over it. Where the limit has such edges, those
    /// pixels are copied aside, every sample, before it is drawn, and back after.
    void copyMargins(bool back) {
        GLint frame = 0, samples = 0;
        _gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
        _gl.glGetIntegerv(GL_SAMPLES, &samples);
        if (samples <= 1)
            return;
        _gl.glDisable(GL_SCISSOR_TEST);
        _gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const int width = _target.pixelSize.width(), height = _target.pixelSize.height();
        const QRect whole({}, _target.pixelSize);
        const std::array<QRect, 2> margins{QRect(_limit.left() - 1, _limit.top() - 1, 1, _limit.height() + 1) & whole,
                                           QRect(_limit.left(), _limit.top() - 1, _limit.width(), 1) & whole};
        const std::array<QSize, 2> sizes{QSize(1, height), QSize(width, 1)};
        for (std::size_t which = 0; which < margins.size(); ++which) {
            const QRect& margin = margins[which];
            if (margin.isEmpty())
                continue;
            const auto aside =
                static_cast<GLint>(_cache.aside(which, sizes[which].width(), sizes[which].height(), samples));
            const QRect kept({}, margin.size());
            const QRect& from = back ? kept : margin;
            const QRect& to = back ? margin : kept;
            _gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(back ? aside : frame));
            _gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(back ? frame : aside));
            _gl.glBlitFramebuffer(from.left(), from.top(), from.right() + 1, from.bottom() + 1, to.left(), to.top(),
                                  to.right() + 1, to.bottom() + 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        _gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
    }

    void scissor(const QRect& rectangle) {
        _gl.glScissor(rectangle.left(), rectangle.top(), rectangle.width(), rectangle.height());
    }

    void end() {
        for (const GLenum capability : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND})
            _gl.glDisable(capability);
        _gl.glEnable(GL_MULTISAMPLE);
        _gl.glDepthMask(GL_TRUE);
        _gl.glFrontFace(GL_CCW);
        _gl.glViewport(0, 0, _target.pixelSize.width(), _target.pixelSize.height());
        _gl.glBindSampler(0, 0);
        _gl.glBindTexture(GL_TEXTURE_2D, 0);
        _gl.glBindVertexArray(0);
        _gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        _gl.glUseProgram(0);
    }

    void clear(const std::optional<glm::vec3>& color, bool depth) {
        if (color)
            _gl.glClearColor(color->x, color->y, color->z, 1);
        _gl.glDepthMask(GL_TRUE);
        _gl.glClearDepthf(1);
        _gl.glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    }

    /// Answers false where the pass has nothing to draw within the limit.
    bool enter(const RenderPass& pass, bool clearsDepth) {
        const QRect viewport = viewportOf(pass, _target);
        const QRect limited = viewport & _limit;
        if (limited.isEmpty())
            return false;
        _gl.glViewport(viewport.left(), viewport.top(), viewport.width(), viewport.height());
        scissor(limited);
        clear(backdropCovers(pass, viewport, limited) ? std::nullopt : pass.clearColor, clearsDepth);
        return true;
    }

    void draw(const RenderPass& pass, const Matrix4& sceneToClip) {
        _program = nullptr;
        enable(GL_BLEND, false);
        if (pass.background.image)
            drawBackground(pass.background);

        enable(GL_MULTISAMPLE, _isMultisampled);
        enable(GL_DEPTH_TEST, true);
        for (const TriangleDraw& triangles : pass.opaque)
            drawTriangles(triangles, pass, sceneToClip);
        for (const LineDraw& lines : pass.lines)
            drawLines(lines, pass, sceneToClip);

        enable(GL_BLEND, true);
        _gl.glDepthMask(GL_FALSE);
        for (const TriangleDraw& triangles : pass.blended)
            drawTriangles(triangles, pass, sceneToClip);
    }

    const Program& use(const ShaderKey& key) {
        const Program& program = _cache.program(key);
        if (std::exchange(_program, &program) != &program) {
            _gl.glUseProgram(program.id);
            _lighting = nullptr;
        }
        return program;
    }

    void feed(GLuint attribute, const Floats& values, int size, std::size_t stride = 0, std::size_t first = 0) {
        if (!values) {
            _gl.glDisableVertexAttribArray(attribute);
            _gl.glVertexAttrib3f(attribute, 0, 0, 0);
            return;
        }
        _cache.bind(values);
        _gl.glEnableVertexAttribArray(attribute);
        _gl.glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride * sizeof(float)),
                                  reinterpret_cast<const void*>(first * sizeof(float)));
    }

    void drawBackground(const TextureUse& picture) {
        use({.kind = ShaderKey::Kind::Background});
        enable(GL_MULTISAMPLE, false); // it has no edges, and is drawn faster so
        enable(GL_DEPTH_TEST, false);
        enable(GL_CULL_FACE, false);
        disableAttributes();
        _cache.bind(picture);
        _gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    void disableAttributes() {
        for (GLuint attribute = 0; attribute < AttributeCount; ++attribute)
            _gl.glDisableVertexAttribArray(attribute);
    }

    void drawLines(const LineDraw& lines, const RenderPass& pass, const Matrix4& sceneToClip) {
        constexpr std::size_t STRIDE = LineDraw::FLOATS_PER_CORNER;
        const Program& program = use({.kind = ShaderKey::Kind::Lines});
        enable(GL_CULL_FACE, false);
        set(program.toClip, glm::mat4(sceneToClip * Matrix4(lines.transform)));
        set(program.viewSize, glm::vec2(pass.viewport.width(), pass.viewport.height()));
        for (GLuint attribute = 0; attribute < 4; ++attribute)
            feed(attribute, lines.corners, attribute < 3 ? 3 : 1, STRIDE, attribute * 3);
        _gl.glDisableVertexAttribArray(Uv);
        _gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lines.corners->size() / STRIDE));
    }

    void drawTriangles(const TriangleDraw& draw, const RenderPass& pass, const Matrix4& sceneToClip) {
        const Surface& surface = draw.surface;
        const Lighting* lighting = surface.lighting ? &pass.lightings[*surface.lighting] : nullptr;
        const Program& program = use({.textured = surface.texture.image != nullptr,
                                      .inked = surface.ink.has_value(),
                                      .lit = lighting != nullptr,
                                      .morphed = draw.targetWeight != 0,
                                      .directionalLights = lighting ? lighting->directionalCount : 0,
                                      .pointLights = lighting ? lighting->pointCount : 0,
                                      .gloss = lighting ? builtInGloss(surface.gloss) : 0});
        enable(GL_CULL_FACE, !surface.bothSides);
        _gl.glFrontFace(glm::determinant(draw.transform) < 0 ? GL_CCW : GL_CW);

        set(program.toClip, glm::mat4(sceneToClip * Matrix4(draw.transform)));
        set(program.targetWeight, draw.targetWeight);
        set(program.uvScale, draw.uvScale);
        set(program.color, surface.color);
        if (surface.ink)
            set(program.ink, *surface.ink);
        set(program.multiplier, surface.multiplier);
        set(program.offset, surface.offset);
        set(program.opaque, surface.blended ? 0.F : 1.F);
        if (surface.texture.image)
            _cache.bind(surface.texture);
        if (lighting) {
            set(program.toScene, draw.transform);
            set(program.normalToScene, normalTransform(draw.transform));
            set(program.ambient, lighting->ambient * surface.ambient);
            set(program.specular, surface.specular);
            set(program.gloss, surface.gloss);
            if (std::exchange(_lighting, lighting) != lighting) {
                set(program.eye, pass.eye);
                setLights(program.directional, lighting->directional);
                setLights(program.point, lighting->point);
            }
        }

        feed(BasePosition, draw.base.positions, 3);
        feed(BaseNormal, draw.base.normals, 3);
        feed(TargetPosition, draw.target.positions, 3);
        feed(TargetNormal, draw.target.normals, 3);
        feed(Uv, draw.uvs, 2);
        _cache.bind(draw.indices);
        _gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indices->size()), GL_UNSIGNED_INT, nullptr);
    }

    void setLights(const std::vector<Program::LightInputs>& inputs, const std::array<LightSource, MAX_LIGHTS>& lights) {
        for (std::size_t index = 0; index < inputs.size(); ++index) {
            set(inputs[index].vector, lights[index].vector);
            set(inputs[index].diffuse, lights[index].diffuse);
            set(inputs[index].specular, lights[index].specular);
            set(inputs[index].range, lights[index].range);
        }
    }

    QOpenGLExtraFunctions& _gl;
    const runtime::PaintTarget& _target;
    GpuCache& _cache;
    bool _isMultisampled = true;
    /// What this round of drawing is limited to, in the framebuffer's pixels.
    QRect _limit;
    const Program* _program = nullptr;
    const Lighting* _lighting = nullptr;
};

} // namespace

bool paintFrame(const Frame& frame, const runtime::PaintTarget& target, GpuCache& cache) {
    cache.sweep();
    std::vector<QRect> within;
    if (target.stale && target.stale->coverage() < MostDrawnInPart)
        within = target.stale->blocks(DrawnParts);
    Painter(target, cache).paint(frame, within);
    return !within.empty();
}

bool coversEverySample(const Frame& frame, QSize pixelSize, double pixelRatio) {
    const QRect whole({}, pixelSize);
    return !frame.passes.empty() &&
           backdropCovers(frame.passes.front(), viewportOf(frame.passes.front(), pixelSize, pixelRatio), whole);
}

std::optional<std::vector<QRectF>> changedArea(const Frame& before, const Frame& after, double pixelRatio) {
    if (before.clearColor != after.clearColor || before.multisampled != after.multisampled ||
        before.passes.size() != after.passes.size())
        return {};
    std::vector<QRectF> changes;
    for (std::size_t index = 0; index < after.passes.size(); ++index) {
        const RenderPass &was = before.passes[index], &is = after.passes[index];
        if (!sameSetting(was, is))
            return {};
        const QRectF viewport(was.viewport.topLeft() * pixelRatio, was.viewport.size() * pixelRatio);
        const Matrix4 sceneToView = is.projection * is.view;
        const auto add = [&](const Box& box, const glm::mat4& transform, double margin) {
            const QRectF bounds = screenBounds(box, sceneToView * Matrix4(transform), viewport.size(), margin);
            if (!bounds.isEmpty())
                changes.push_back(bounds.translated(viewport.topLeft()));
        };
        // A draw that differs, is new or has gone, where it was and where it is; the rest draw the same pixels in the
        // same order.
        const auto compare = [&](const auto& were, const auto& are, const auto& mark) {
            for (std::size_t at = 0; at < std::max(were.size(), are.size()); ++at) {
                if (at < were.size() && at < are.size() && were[at] == are[at])
                    continue;
                if (at < were.size())
                    mark(were[at]);
                if (at < are.size())
                    mark(are[at]);
            }
        };
        const auto markTriangles = [&](const TriangleDraw& draw) { add(boundsOf(draw), draw.transform, 1); };
        compare(was.opaque, is.opaque, markTriangles);
        compare(was.blended, is.blended, markTriangles);
        compare(was.lines, is.lines, [&](const LineDraw& lines) {
            double push = 0;
            const Box box = boundsOf(lines, push);
            add(box, lines.transform, push * pixelRatio + 1);
        });
    }
    return changes;
}

void paintSamples(GLuint picture, int samples, const Floats& edges, const runtime::PaintTarget& target,
                  GpuCache& cache) {
    Painter(target, cache).paintSamples(picture, samples, edges);
}

Floats edgeAreas(GLuint picture, int samples, const runtime::PaintTarget& target, GpuCache& cache) {
    return Painter(target, cache).edgeAreas(picture, samples);
}

} // namespace lm::engine
