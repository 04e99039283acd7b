#pragma once

/// What a view would draw, as plain values that no later change of the scene can reach. Two equal lists
/// paint the same picture.

#include "platform/engine/math.h"
#include "platform/engine/vertex_data.h"

#include <QImage>
#include <QRectF>

#include <array>
#include <functional>

namespace lm::engine {

/// How many lights of each kind shine on one material; further ones only add their ambient share.
inline constexpr int MAX_LIGHTS = 4;

/// A texture's pixels: kept, or drawn afresh each time they are asked for, so that a picture the GPU holds need
/// not stay in memory as well. Draw lists share it; its address names the GPU's copy.
class TexturePixels {
public:
    explicit TexturePixels(QImage image) : _image(std::move(image)) {}
    explicit TexturePixels(std::function<QImage()> draw) : _draw(std::move(draw)) {}

    QImage image() const { return _draw ? _draw() : _image; }

private:
    QImage _image;
    std::function<QImage()> _draw;
};

struct TextureUse {
    std::shared_ptr<const TexturePixels> image;
    bool mipmap = false;
    bool repeat = false;
    bool smooth = true;

    bool operator==(const TextureUse&) const = default;
};

struct LightSource {
    /// The unit vector towards a directional light, or the position of a point light.
    glm::vec3 vector;
    glm::vec3 diffuse;
    glm::vec3 specular;
    /// A point light is at full strength up to the first distance and gone at the second.
    glm::vec2 range;

    bool operator==(const LightSource&) const = default;
};

/// The lights of one light picker, in scene space.
struct Lighting {
    glm::vec3 ambient;
    int directionalCount = 0;
    int pointCount = 0;
    std::array<LightSource, MAX_LIGHTS> directional;
    std::array<LightSource, MAX_LIGHTS> point;

    bool operator==(const Lighting&) const = default;
};

struct Surface {
    TextureUse texture;
    /// Stands in for the texture when there is none, and is the paper under an inked one.
    glm::vec3 color;
    /// Set for a texture of one channel: 0 shows the colour, 1 this ink, and the shades between blend the two.
    std::optional<glm::vec3> ink;
    glm::vec3 ambient;
    glm::vec3 specular;
    float gloss = 1;
    /// The colour transform with the material's alpha folded in, on a scale of 0 to 1.
    glm::vec4 multiplier{1};
    glm::vec4 offset;
    /// An index into the pass's lightings; none shows the plain colour.
    std::optional<std::size_t> lighting;
    bool blended = false;
    bool bothSides = false;

    bool operator==(const Surface&) const = default;
};

struct Pose {
    Floats positions;
    Floats normals;

    bool operator==(const Pose&) const = default;
};

struct TriangleDraw {
    glm::mat4 transform;
    Pose base;
    Pose target;
    float targetWeight = 0;
    Floats uvs;
    glm::vec2 uvScale{1};
    Indices indices;
    Surface surface;
    /// From the camera to the middle of the bounds.
    double distance = 0;

    bool operator==(const TriangleDraw&) const = default;
};

/// Each line is two triangles. A corner holds its own end of the line, the other end, its colour and the
/// number of view pixels by which it is pushed sideways.
struct LineDraw {
    static constexpr int FLOATS_PER_CORNER = 10;

    glm::mat4 transform;
    Floats corners;

    bool operator==(const LineDraw&) const = default;
};

/// One view, drawn once.
struct RenderPass {
    /// In stage pixels.
    QRectF viewport;
    bool clearsDepth = false;
    std::optional<glm::vec3> clearColor;
    TextureUse background;

    glm::vec3 eye;
    Matrix4 view;
    Matrix4 projection;
    /// The same picture with the near plane moved up to the nearest object, which spends the depth
    /// buffer's precision where the scene is. Only for a pass that has the depth buffer to itself.
    Matrix4 fittedProjection;

    std::vector<Lighting> lightings;
    /// Nearest first, so that hidden pixels are never shaded.
    std::vector<TriangleDraw> opaque;
    std::vector<LineDraw> lines;
    /// Farthest first.
    std::vector<TriangleDraw> blended;

    bool operator==(const RenderPass&) const = default;
};

/// All the 3D drawing of one frame, bottom to top.
struct Frame {
    glm::vec3 clearColor;
    bool multisampled = true;
    std::vector<RenderPass> passes;

    bool operator==(const Frame&) const = default;
};

} // namespace lm::engine
