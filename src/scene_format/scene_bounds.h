#pragma once

#include "platform/codec/images.h"

#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace lm::scene {

/// What one scene file may make, which its reader keeps and its writer keeps to: every scene that the program writes
/// opens again whole, and a file that it could never have written stops before it costs what it claims.
///
/// The bounds follow what the structures take in memory, never how well a file compressed: a finely divided ground
/// plane of 705,600 vertices packs into a megabyte or two and is a sound scene. Everything that reading a file
/// makes is counted against one budget, at each use: every block with its bytes as they stand after decompressing,
/// the arrays of every geometry and vertex pose at four bytes a number, every picture at four bytes a pixel of what
/// decoding it makes (taken from its header, before it is decoded), and the objects. The reader spends as it goes;
/// what the budget has no room for is not made, and a block that does not fit ends the load. The writer counts the
/// same costs, or more, and refuses a scene whose count passes the budget with `codec::SizeError`.
struct SceneBounds {
    SceneBounds() = delete;

    /// What reading one scene may build. It holds one picture of the largest size the engine takes and as much again
    /// beside it; or a single geometry of some four million vertices.
    static constexpr std::int64_t MaxSceneMemory = std::int64_t(512) << 20;
    /// The longest side of a picture that the engine takes; a longer one is not decoded.
    static constexpr int MaxPictureSide = codec::MaxPictureSide;
    /// What a decoded picture takes for each pixel, whatever its stored depth: the engine draws every one as 32 bits.
    static constexpr double BytesPerPixel = 4;
    /// Every number of a geometry's or a pose's arrays, and every index, is held as 32 bits.
    static constexpr double BytesPerNumber = 4;
    /// What a block's record, the object it makes and that object's value object count for beyond their bytes: about
    /// what an empty one takes. A body of nothing but empty blocks ends once they have used the budget.
    static constexpr double BlockCost = 1024;
    /// Each extra of an object, each joint of a skeleton and of a pose, each line of a segment set or wireframe, each
    /// sub-mesh of a mesh and each part of a vertex pose, beyond their numbers.
    static constexpr double ExtraCost = 128;
    static constexpr double JointCost = 256;
    static constexpr double JointPoseCost = 96;
    static constexpr double LineCost = 320;
    static constexpr double SubMeshCost = 256;
    static constexpr double PosePartCost = 256;
    /// Each vertex that a primitive builds, with its position, normal, tangent, coordinates and indices.
    static constexpr double PrimitiveVertexCost = 64;
    /// The most segments that a primitive or wireframe builds along one direction, whatever its file says.
    static constexpr int MaxSegments = 4096;

    /// A picture of this size decoded; nothing for one that the engine would not decode, which is not counted.
    static double pictureCost(QSize size) {
        return takesPicture(size) ? BytesPerPixel * double(size.width()) * double(size.height()) : 0;
    }
    static bool takesPicture(QSize size) {
        return size.isValid() && !size.isEmpty() && size.width() <= MaxPictureSide && size.height() <= MaxPictureSide;
    }

    /// A segment count as the engine builds it, rounded as a file's whole number is.
    static double segments(double count) {
        return count > 0 ? std::floor(std::min(count, double(MaxSegments)) + 0.5) : 0;
    }

    /// What a primitive of the file's kind code builds from its three segment counts (the file's, or what a reader
    /// takes for one that is missing; a kind uses the first two or all three). Counted before it is built.
    static double primitiveCost(int kind, double first, double second, double third) {
        const auto grid = [](double across, double down) { return (segments(across) + 2.0) * (segments(down) + 2.0); };
        const std::array<double, 8> vertices{
            0,
            2 * grid(first, second),
            6 * std::max({grid(first, second), grid(first, third), grid(second, third)}),
            grid(first, second),
            grid(first, second) * 3,
            grid(first, second) * 2,
            grid(first, second),
            grid(first, second)};
        return PrimitiveVertexCost * (kind >= 0 && kind < int(vertices.size()) ? vertices[std::size_t(kind)] : 0);
    }

    /// The lines that a wireframe of the file's kind code builds from its two counts (a plane's, cylinder's and
    /// sphere's segments along two directions, a polygon's sides first).
    static double wireframeCost(int kind, double first, double second) {
        const auto lines = [](double across, double down) {
            return (segments(across) + 2.0) * (segments(down) + 2.0) * 2;
        };
        const bool grid = kind == Cylinder || kind == Plane || kind == Sphere;
        return LineCost * (grid ? lines(first, second) : kind == Polygon ? segments(first) + 3.0 : 12);
    }
    /// The wireframe kinds whose lines grow with their counts, by their codes in a file.
    enum WireframeKind { Cylinder = 2, Plane = 3, Polygon = 4, Sphere = 5 };
};

} // namespace lm::scene
