/*
 * Assembles the GLSL text of the vertex and fragment stages that a ShaderKey asks for; nothing
 * here compiles it or calls GL. The key's kind picks a pair of fixed bodies, and its other fields
 * become macros put in front of them, so one surface body serves lit, textured, inked and morphed
 * variants. Both stages of a program must come from the same key, because the macros decide which
 * outputs and inputs they declare. A whole-number gloss can be written into the code as
 * multiplications, while any other stays a uniform.
 */
#include "platform/engine/render/shaders.h"

#include <cmath>

namespace lm::engine {
namespace {

// Neither body carries a version line or defines the macros it tests, so it compiles only behind
// preamble().
struct Sources {
    const char* vertex;
    const char* fragment;
};

/// One triangle that covers the viewport, drawn from three vertices without attributes.
constexpr const char* COVERING_TRIANGLE = R"(
out vec2 uv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 2.0 : 0.0, gl_VertexID == 2 ? 2.0 : 0.0);
    uv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

// The flipped uv puts the picture's v = 0 at the top of the viewport. The picture's own alpha is
// dropped.
constexpr Sources BACKGROUND{COVERING_TRIANGLE, R"(
uniform sampler2D picture;
in vec2 uv;
out vec4 result;
void main() { result = vec4(texture(picture, uv).rgb, 1.0); }
)"};

/// One sample of each pixel of a multisampled picture, as it is.
constexpr const char* PICTURE_SAMPLE = R"(
uniform sampler2DMS picture;
uniform int sampleIndex;
out vec4 result;
void main() { result = texelFetch(picture, ivec2(gl_FragCoord.xy), sampleIndex); }
)";

// A draw fetches a single sampleIndex, so copying a whole picture takes one draw per sample, each
// confined to its sample by the caller's GL state.
constexpr Sources SAMPLES{COVERING_TRIANGLE, PICTURE_SAMPLE};

/// Triangles given in pixels from the lower left corner.
constexpr Sources SAMPLES_IN_AREAS{R"(
layout(location = 0) in vec2 pixel;
uniform vec2 viewSize;
void main() { gl_Position = vec4(pixel / viewSize * 2.0 - 1.0, 0.0, 1.0); })",
                                   PICTURE_SAMPLE};

/// 1 where a pixel's samples are not all the same, else 0.
constexpr Sources SAMPLE_EDGES{COVERING_TRIANGLE, R"(
uniform sampler2DMS picture;
uniform int sampleCount;
out vec4 result;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 first = texelFetch(picture, pixel, 0);
    bool differs = false;
    for (int index = 1; index < sampleCount; ++index)
        differs = differs || texelFetch(picture, pixel, index) != first;
    result = vec4(differs ? 1.0 : 0.0);
}
)"};

// Each vertex knows both ends, so it can step sideways from the line by push pixels: in a view 800
// wide, a push of 1.5 across moves it 1.5 * 2 / 800 in normalized coordinates. The direction runs
// towards the other end and so reverses there, which means that vertices on the same side need
// opposite signs of push at the two ends. For the near plane, depths of -1 and 3 give a mix of
// 0.25, which lands on depth 0.
constexpr Sources LINES{R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 otherEnd;
layout(location = 2) in vec3 cornerColor;
layout(location = 3) in float push;
uniform mat4 toClip;
uniform vec2 viewSize;
out vec3 color;

// An end behind the near plane would project to the wrong side, so it is moved up to the plane.
vec4 inFront(vec4 end, vec4 other) {
    float depth = end.z + end.w, otherDepth = other.z + other.w;
    return depth < 0.0 && otherDepth > 0.0 ? mix(end, other, depth / (depth - otherDepth)) : end;
}
void main() {
    vec4 a = toClip * vec4(position, 1.0), b = toClip * vec4(otherEnd, 1.0);
    vec4 here = inFront(a, b), there = inFront(b, a);
    vec2 along = (there.xy / there.w - here.xy / here.w) * viewSize;
    along /= max(length(along), 1e-9);
    here.xy += vec2(-along.y, along.x) * push * 2.0 / viewSize * here.w;
    color = cornerColor;
    gl_Position = here;
})",
                        R"(
in vec3 color;
out vec4 result;
void main() { result = vec4(color, 1.0); }
)"};

// Directional vectors must have unit length and point towards the light, since shine() uses them
// as they are. A point light is full up to range.x and gone at range.y: with 2 and 6, a distance
// of 3 gives 0.75. The light arrays have one spare element because GLSL allows no empty array.
// Texture colour is divided by its alpha before lighting and multiplied by the final alpha at the
// end, so the output is premultiplied.
constexpr Sources SURFACE{R"(
layout(location = 0) in vec3 basePosition;
layout(location = 1) in vec3 baseNormal;
layout(location = 2) in vec3 targetPosition;
layout(location = 3) in vec3 targetNormal;
layout(location = 4) in vec2 vertexUv;
uniform mat4 toClip;
uniform mat4 toScene;
uniform mat3 normalToScene;
uniform float targetWeight;
uniform vec2 uvScale;
out vec2 uv;
#if LIT
out vec3 position;
out vec3 normal;
#endif
void main() {
#if MORPHED
    vec4 local = vec4(mix(basePosition, targetPosition, targetWeight), 1.0);
#else
    vec4 local = vec4(basePosition, 1.0);
#endif
    uv = vertexUv * uvScale;
    gl_Position = toClip * local;
#if LIT && MORPHED
    normal = normalToScene * mix(baseNormal, targetNormal, targetWeight);
#elif LIT
    normal = normalToScene * baseNormal;
#endif
#if LIT
    position = (toScene * local).xyz;
#endif
})",
                          R"(
uniform sampler2D picture;
uniform vec3 color;
uniform vec3 ink;
uniform vec4 multiplier;
uniform vec4 offset;
uniform float opaque;
in vec2 uv;
out vec4 result;

#if LIT
struct Light { vec3 vector; vec3 diffuse; vec3 specular; vec2 range; };
uniform Light directional[DIRECTIONAL_LIGHTS + 1];
uniform Light point[POINT_LIGHTS + 1];
uniform vec3 eye;
uniform vec3 ambient;
uniform vec3 specular;
uniform float gloss;
in vec3 position;
in vec3 normal;

#if GLOSS == 0
float sharpened(float mirror) { return pow(mirror, gloss); }
#endif
void shine(Light light, vec3 toLight, float strength, vec3 n, vec3 toEye, inout vec3 lit, inout vec3 highlight) {
    float facing = dot(n, toLight);
    lit += light.diffuse * (max(facing, 0.0) * strength);
    float mirror = max(dot(n, normalize(toLight + toEye)), 1e-4);
    highlight += light.specular * (sharpened(mirror) * strength * step(0.0, facing));
}
vec3 illuminate(vec3 surface) {
    vec3 n = normalize(gl_FrontFacing ? normal : -normal), toEye = normalize(eye - position);
    vec3 lit = ambient, highlight = vec3(0.0);
    for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i)
        shine(directional[i], directional[i].vector, 1.0, n, toEye, lit, highlight);
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 toLight = point[i].vector - position;
        float away = max(length(toLight), 1e-6);
        float strength = clamp((point[i].range.y - away) / max(point[i].range.y - point[i].range.x, 1e-6), 0.0, 1.0);
        shine(point[i], toLight / away, strength, n, toEye, lit, highlight);
    }
    return min(surface * min(lit, 1.0) + highlight * specular, 1.0);
}
#endif

void main() {
#if TEXTURED && INKED
    // The bias leans towards the finer mipmap: textures carry text.
    vec4 surface = vec4(mix(color, ink, texture(picture, uv, -0.5).r), 1.0);
#elif TEXTURED
    vec4 surface = texture(picture, uv, -0.5);
    surface.rgb /= max(surface.a, 1e-4);
#else
    vec4 surface = vec4(color, 1.0);
#endif
#if LIT
    surface.rgb = illuminate(surface.rgb);
#endif
    surface = clamp(surface * multiplier + offset, 0.0, 1.0);
    surface.a = max(surface.a, opaque);
    result = vec4(surface.rgb * surface.a, surface.a);
})"};

const Sources& sourcesOf(ShaderKey::Kind kind) {
    switch (kind) {
    case ShaderKey::Kind::Background: return BACKGROUND;
    case ShaderKey::Kind::Lines: return LINES;
    case ShaderKey::Kind::Samples: return SAMPLES;
    case ShaderKey::Kind::SamplesInAreas: return SAMPLES_IN_AREAS;
    case ShaderKey::Kind::SampleEdges: return SAMPLE_EDGES;
    case ShaderKey::Kind::Surface: break;
    }
    // Surface leaves the switch to end here, so every path returns; without a default label,
    // compilers can warn about an unhandled kind.
    return SURFACE;
}

/// The mirror term raised to the built-in gloss by squaring: for 50, m² × m¹⁶ × m³² in seven multiplications.
QByteArray sharpening(int gloss) {
    QByteArray body = "float sharpened(float mirror) {\n    float power = mirror;\n    float result = 1.0;\n";
    // Walks the exponent's bits from the lowest. For 5, it emits a multiplication by m, two
    // squarings and a multiplication by m⁴.
    for (int rest = gloss;;) {
        if (rest % 2 == 1)
            body += "    result *= power;\n";
        rest /= 2;
        // Leaving before the next squaring avoids emitting one that no later bit would use.
        if (rest == 0)
            break;
        body += "    power *= power;\n";
    }
    return body + "    return result;\n}\n";
}

QByteArray preamble(const ShaderKey& key) {
    const auto define = [](const char* name, int value) -> QByteArray {
        return QByteArray("#define ") + name + ' ' + QByteArray::number(value) + '\n';
    };
    // The version directive must come before everything else. Flags are written even when 0, so
    // each #if finds its macro defined.
    return "#version 330 core\n" + define("TEXTURED", key.textured) + define("INKED", key.inked) +
           define("LIT", key.lit) + define("MORPHED", key.morphed) +
           define("DIRECTIONAL_LIGHTS", key.directionalLights) + define("POINT_LIGHTS", key.pointLights) +
           define("GLOSS", key.gloss);
}

} // namespace

QByteArray vertexShaderSource(const ShaderKey& key) {
    return preamble(key) + sourcesOf(key.kind).vertex;
}

// A lit surface needs exactly one sharpened(): it is inserted here for a positive gloss, and the
// body brings its own pow() form when GLOSS is 0. The key's gloss must therefore not be negative.
QByteArray fragmentShaderSource(const ShaderKey& key) {
    return preamble(key) + (key.gloss > 0 ? sharpening(key.gloss) : QByteArray()) + sourcesOf(key.kind).fragment;
}

// Gives the exponent to build in, or 0 to keep the uniform: 50.0 gives 50, while 50.5, 0.5 and
// 2000 give 0. NaN fails the comparisons and gives 0 too.
int builtInGloss(float gloss) {
    constexpr float MOST = 1024;
    // The range is tested before the cast, as converting a float that does not fit an int is
    // undefined.
    return gloss >= 1 && gloss <= MOST && gloss == std::floor(gloss) ? static_cast<int>(gloss) : 0;
}

} // namespace lm::engine
