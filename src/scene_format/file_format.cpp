/*
 * Translates between the numeric codes of the scene file and what the program works with: byte
 * widths, printable names, blend modes and depth map sizes. The functions keep no state and search
 * small tables. An unmatched input yields 0, "unknown", "normal" or an empty optional, so callers
 * have to allow for those answers.
 */
#include "scene_format/file_format.h"

namespace lm::scene::awd {

int widthOf(std::uint8_t type) {
    switch (type) {
    case INT8:
    case UINT8:
    case BOOL: return 1;
    case INT16:
    case UINT16: return 2;
    case INT32:
    case UINT32:
    case FLOAT32:
    case COLOR:
    case BADDR: return 4;
    case FLOAT64: return 8;
    // Codes 41 to 47 form one run and answer the size of a single 8-byte component: MTX4x4 gives
    // 8, not 128.
    default: return type >= VECTOR2x1 && type <= MTX4x4 ? 8 : 0;
    }
}

const char* blockTypeName(std::uint8_t type) {
    // The count must match the rows. Too small a number does not compile; too large a one adds
    // rows of type 0 with a null name.
    static const std::array<std::pair<std::uint8_t, const char*>, 27> names{{
        {TRIANGLE_GEOMETRY, "triangle geometry"},
        {PRIMITIVE_GEOMETRY, "primitive geometry"},
        {CONTAINER, "container"},
        {MESH, "mesh"},
        {SKYBOX, "sky box"},
        {LIGHT, "light"},
        {CAMERA, "camera"},
        {TEXTURE_PROJECTOR, "texture projector"},
        {LIGHT_PICKER, "light picker"},
        {MATERIAL, "material"},
        {TEXTURE, "texture"},
        {CUBE_TEXTURE, "cube texture"},
        {EFFECT_METHOD, "effect method"},
        {SHADOW_METHOD, "shadow method"},
        {SKELETON, "skeleton"},
        {SKELETON_POSE, "skeleton pose"},
        {SKELETON_ANIMATION, "skeleton animation"},
        {VERTEX_POSE_ANIMATION, "vertex pose animation"},
        {VERTEX_ANIMATION, "vertex animation"},
        {ANIMATION_SET, "animation set"},
        {UV_ANIMATION, "uv animation"},
        {ANIMATOR, "animator"},
        {SEGMENT_SET, "segment set"},
        {WIREFRAME, "wireframe"},
        {COMMAND, "command"},
        {NAMESPACE, "namespace"},
        {METADATA, "metadata"},
    }};
    for (const auto& [each, name] : names) {
        if (each == type)
            return name;
    }
    return "unknown";
}

std::optional<std::uint8_t> blendCode(const QString& mode) {
    std::optional<std::uint8_t> code;
    for (std::size_t index = 0; index < BLEND_MODES.size(); ++index) {
        if (mode == QLatin1String(BLEND_MODES[index]))
            code = static_cast<std::uint8_t>(index); // the later of two codes holds
    }
    return code;
}

QString blendModeName(unsigned code) {
    return QString::fromLatin1(code < BLEND_MODES.size() ? BLEND_MODES[code] : BLEND_MODES[0]);
}

std::optional<std::uint8_t> depthCode(double size) {
    for (std::size_t index = 0; index < DEPTH_MAP_SIZES.size(); ++index) {
        // The comparison is exact, so 1024 gives code 3 while 1000 gives none; no nearest size is
        // chosen.
        if (size == DEPTH_MAP_SIZES[index])
            return static_cast<std::uint8_t>(index);
    }
    return std::nullopt;
}

} // namespace lm::scene::awd
