#pragma once

/// The numbers of the binary scene file: a 12-byte header ("AWD", version 2.1, flags, compression, body length),
/// then blocks of id, namespace, type, flags, length and data. Everything is little-endian.
///
/// Property lists are elements (a 32-bit length, then entries of a 16-bit key, a 32-bit value length and the
/// value) whose types are fixed per block type; attribute lists carry a type code before each value. A reference is
/// the 32-bit id of an earlier block, 0 for none.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace lm::scene::awd {

inline constexpr char MAGIC[] = "AWD";
inline constexpr std::uint8_t MAJOR_VERSION = 2;
inline constexpr std::uint8_t MINOR_VERSION = 1;
inline constexpr int HEADER_SIZE = 12;
inline constexpr int BLOCK_HEADER_SIZE = 11;

/// Header flags.
enum HeaderFlag : std::uint16_t {
    STREAMING = 0x01,
    MATRIX_PRECISION = 0x02,
    GEOMETRY_PRECISION = 0x04,
    PROPERTY_PRECISION = 0x08,
    ATTRIBUTE_PRECISION = 0x10,
    NORMALS_OPTION = 0x20,
    TANGENTS_OPTION = 0x40,
    EMBEDDED_TEXTURES = 0x80,
};

/// Block flags: the three precisions as in the header, then per-block compression.
enum BlockFlag : std::uint8_t {
    BLOCK_MATRIX_PRECISION = 0x01,
    BLOCK_GEOMETRY_PRECISION = 0x02,
    BLOCK_PROPERTY_PRECISION = 0x04,
    BLOCK_COMPRESSED = 0x08,
    BLOCK_LZMA = 0x10,
};

enum Compression : std::uint8_t { UNCOMPRESSED = 0, DEFLATE = 1, LZMA = 2 };

/// Value type codes of attributes and streams.
enum TypeCode : std::uint8_t {
    INT8 = 1,
    INT16 = 2,
    INT32 = 3,
    UINT8 = 4,
    UINT16 = 5,
    UINT32 = 6,
    FLOAT32 = 7,
    FLOAT64 = 8,
    BOOL = 21,
    COLOR = 22,
    BADDR = 23,
    AWDSTRING = 31,
    AWDBYTEARRAY = 32,
    VECTOR2x1 = 41,
    VECTOR3x1 = 42,
    VECTOR4x1 = 43,
    MTX3x2 = 44,
    MTX3x3 = 45,
    MTX4x3 = 46,
    MTX4x4 = 47,
};

/// The byte width of one element of a type, or 0 for texts and unknown codes.
int widthOf(std::uint8_t type);

enum BlockType : std::uint8_t {
    TRIANGLE_GEOMETRY = 1,
    PRIMITIVE_GEOMETRY = 11,
    CONTAINER = 22,
    MESH = 23,
    SKYBOX = 31,
    LIGHT = 41,
    CAMERA = 42,
    TEXTURE_PROJECTOR = 43,
    LIGHT_PICKER = 51,
    MATERIAL = 81,
    TEXTURE = 82,
    CUBE_TEXTURE = 83,
    EFFECT_METHOD = 91,
    SHADOW_METHOD = 92,
    SKELETON = 101,
    SKELETON_POSE = 102,
    SKELETON_ANIMATION = 103,
    VERTEX_POSE_ANIMATION = 111,
    VERTEX_ANIMATION = 112,
    ANIMATION_SET = 113,
    UV_ANIMATION = 121,
    ANIMATOR = 122,
    SEGMENT_SET = 124,
    WIREFRAME = 125,
    COMMAND = 253,
    NAMESPACE = 254,
    METADATA = 255,
};

/// What a block type is called, for the dump tool; "unknown" for others.
const char* blockTypeName(std::uint8_t type);

/// The program's own namespace, in which blocks 124 and 125 stand.
inline constexpr std::uint8_t OWN_NAMESPACE_ID = 28;
inline constexpr char OWN_NAMESPACE_TEXT[] = "example.lumetras.scene";
/// Namespace 1 of a file: the document's, under which the extras stand.
inline constexpr std::uint8_t DOCUMENT_NAMESPACE_ID = 1;

/// The blend modes by code. Codes 0 and 11 both mean "normal", 12 and 15 both "overlay".
inline constexpr std::array<const char*, 16> BLEND_MODES{
    "normal", "add",     "alpha",    "darken", "difference", "erase",  "hardlight", "invert",
    "layer",  "lighten", "multiply", "normal", "overlay",    "screen", "shader",    "overlay"};
/// The code that the writer gives a blend mode: 11 for "normal", 15 for "overlay", none for an unknown name.
std::optional<std::uint8_t> blendCode(const QString& mode);
/// "normal" for a code beyond the table.
QString blendModeName(unsigned code);

/// Depth map sizes by code: 0 is 256, 1 is 512, 2 is 2048 and 3 is 1024.
inline constexpr std::array<int, 4> DEPTH_MAP_SIZES{256, 512, 2048, 1024};
std::optional<std::uint8_t> depthCode(double size);

/// Primitive kinds of block 11.
enum PrimitiveKind : std::uint8_t { PLANE = 1, BOX = 2, SPHERE = 3, CYLINDER = 4, CONE = 5, CAPSULE = 6, TORUS = 7 };

/// Lens kinds of block 42.
enum LensKind : std::uint16_t { PERSPECTIVE = 5001, ORTHOGRAPHIC = 5002, ORTHOGRAPHIC_OFF_CENTER = 5003 };

/// The metadata block's texts.
inline constexpr char ENCODER_NAME[] = "Lumetras AWDEncoder";
inline constexpr char ENCODER_VERSION[] = "1.0.0";
inline constexpr char GENERATOR_NAME[] = "Lumetras LM_FW_Recorder";
inline constexpr char GENERATOR_VERSION[] = "0.0.4";

} // namespace lm::scene::awd
