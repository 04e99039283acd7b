/*
 * Writes geometries as scene blocks, either as explicit vertex streams or as a primitive described
 * by its parameters. A plain geometry is first cut by partsOf into parts small enough for 16-bit
 * indices, and each part then becomes one entry with its own streams. The cut is cached per
 * sub-geometry, so later callers, such as the mesh encoder that repeats materials per part, see
 * the same parts in the same order. The helpers at the top turn offsets, strides and scales that
 * are missing or out of range into usable values. Costs are counted before the data they stand for
 * is written.
 */
#include "scene_format/writer/scene_bytes.h"

namespace lm::scene {

using namespace awd;

namespace {

// The result is used as a divisor, so an unset scale and a scale of 0 both become 1.
double orOne(double scale) {
    return isSet(scale) && scale != 0 ? scale : 1;
}

/// The entry `index * stride + offset` of a stream, 0 past its end.
double entry(const engine::Floats& values, std::size_t at) {
    return values && at < values->size() ? (*values)[at] : 0;
}

// A stride of 0 means tightly packed data, so the number of values per vertex is used in its
// place.
std::size_t strideOr(std::uint32_t stride, std::size_t dense) {
    return stride > 0 ? stride : dense;
}

// A negative offset is taken as 0, since a plain conversion to an unsigned type would turn it into
// a huge position.
std::size_t offsetOf(int offset) {
    return static_cast<std::size_t>(std::max(offset, 0));
}

std::size_t vertexCountOf(const SubGeometryVO& part) {
    if (!part.vertexData)
        return 0;
    const std::size_t offset = offsetOf(part.vertexOffset), stride = strideOr(part.vertexStride, 3);
    // The last vertex needs only its three coordinates, not a full stride. With stride 8, offset 0
    // and 19 numbers this gives (19 + 8 - 3) / 8 = 3 vertices, at 0, 8 and 16; with 18 numbers it
    // gives 2.
    return part.vertexData->size() > offset ? (part.vertexData->size() - offset + stride - 3) / stride : 0;
}

} // namespace

// Computes the cut once and keeps it under the address of the sub-geometry, which therefore has to
// stay alive and unchanged while the encoder is in use. Callers hold pointers to the returned
// parts while asking for those of other sub-geometries, so the container behind _parts must not
// move its entries when it grows.
const std::vector<LM_AWDEncoder::Part>& LM_AWDEncoder::partsOf(const SubGeometryVO& subGeometry) {
    if (const auto known = _parts.find(&subGeometry); known != _parts.end())
        return known->second;
    std::vector<Part>& parts = _parts[&subGeometry];
    const std::size_t vertices = vertexCountOf(subGeometry);
    // A sub-geometry that fits, or that has no vertices, becomes one default part that stands for
    // the whole of it. Its streams are then taken straight from the source, without a vertex list.
    if (vertices <= MAX_VERTICES_PER_PART) {
        parts.push_back({});
        return parts;
    }
    // Too many vertices for 16-bit indices: cut the triangles into runs that use at most that many vertices each.
    static constexpr std::uint32_t UNUSED = std::numeric_limits<std::uint32_t>::max();
    // Maps a source vertex to its index in the current part, or UNUSED while the part does not
    // hold it. Triangles (900, 7, 12) and (12, 7, 30) in a new part become (0, 1, 2) and (2, 1,
    // 3), and the part's vertex list becomes 900, 7, 12, 30.
    std::vector<std::uint32_t> local(vertices, UNUSED);
    const std::vector<std::uint32_t> noIndices;
    const std::vector<std::uint32_t>& indices = subGeometry.indexData ? *subGeometry.indexData : noIndices;
    Part current{.whole = false};
    // Resets only the entries that the finished part used, so closing costs as much as the part
    // and not as much as the whole mesh. Without the reset the next part would reuse indices that
    // belong to this one.
    const auto close = [&] {
        for (const std::uint32_t vertex : current.vertices)
            local[vertex] = UNUSED;
        parts.push_back(std::exchange(current, Part{.whole = false}));
    };
    // One or two indices left over at the end form no triangle and are dropped: of 7 indices,
    // those at 0 to 5 are used.
    for (std::size_t triangle = 0; triangle + 2 < indices.size(); triangle += 3) {
        const std::array<std::uint32_t, 3> corners{indices[triangle], indices[triangle + 1], indices[triangle + 2]};
        // Must come before the lookups below, because a corner past the vertex count would index
        // local out of bounds. The whole triangle is skipped.
        if (std::ranges::any_of(corners, [&](std::uint32_t vertex) { return vertex >= vertices; }))
            continue;
        // A new vertex that appears twice in a triangle is counted twice, so (5, 5, 9) may count 3
        // where 2 are added. That can only close a part early, never let it grow past the limit.
        const auto fresh =
            std::ranges::count_if(corners, [&](std::uint32_t vertex) { return local[vertex] == UNUSED; });
        // A triangle is never divided: if its new vertices do not all fit, it starts the next
        // part. Vertices it shares with the closed part are then stored again in the new one.
        if (current.vertices.size() + std::size_t(fresh) > MAX_VERTICES_PER_PART)
            close();
        for (const std::uint32_t vertex : corners) {
            if (local[vertex] == UNUSED) {
                local[vertex] = static_cast<std::uint32_t>(current.vertices.size());
                current.vertices.push_back(vertex);
            }
            current.indices.push_back(local[vertex]);
        }
    }
    // Keeps the last, partly filled run. If no triangle was usable, one empty part is added, so
    // the result always has at least one entry.
    if (!current.indices.empty() || parts.empty())
        close();
    return parts;
}

std::uint32_t LM_AWDEncoder::encodeGeometry(const GeometryVO& geometry) {
    return geometry.type == GeometryVO::PLAIN ? encodeTriangleGeometry(geometry) : encodePrimitive(geometry);
}

std::uint32_t LM_AWDEncoder::encodeTriangleGeometry(const GeometryVO& geometry) {
    // Flattens the parts of all sub-geometries in order, each with its source. The limit is
    // checked before beginBlock because the number of parts is written in 16 bits.
    std::vector<std::pair<const SubGeometryVO*, const Part*>> parts;
    if (geometry.subGeometries) {
        for (const Ref<SubGeometryVO>& subGeometry : *geometry.subGeometries) {
            for (const Part& part : partsOf(*subGeometry))
                parts.emplace_back(subGeometry.get(), &part);
        }
    }
    if (parts.size() > 0xFFFF)
        throw Error("A geometry of more than 65535 parts does not fit a scene file");
    beginBlock(TRIANGLE_GEOMETRY);
    _blockBody->shortString(geometry.name);
    _blockBody->u16(static_cast<unsigned>(parts.size()));
    {
        Properties properties(*_blockBody, _geometryPrecision, _matrixPrecision);
        if (geometry.scaleU != 1)
            properties.reals(1, {geometry.scaleU}, _geometryPrecision);
        if (geometry.scaleV != 1)
            properties.reals(2, {geometry.scaleV}, _geometryPrecision);
    }
    const std::uint8_t numberType = _geometryPrecision ? FLOAT64 : FLOAT32;
    for (const auto& [source, part] : parts) {
        const SubGeometryVO& sub = *source;
        const std::size_t vertexCount = part->whole ? vertexCountOf(sub) : part->vertices.size();
        // Translates a vertex of the part to its position in the source; for a whole part the two
        // are equal.
        const auto original = [&](std::size_t vertex) { return part->whole ? vertex : part->vertices[vertex]; };
        // Each stream counts for its numbers as the reader holds them, before they are written.
        const auto stream = [&](std::uint8_t type, std::uint8_t dataType, std::size_t values, auto writeValues) {
            count(SceneBounds::BytesPerNumber * double(values));
            _blockBody->u8(type);
            _blockBody->u8(dataType);
            _blockBody->begin();
            writeValues();
            _blockBody->end();
        };
        // Reads data that may be interleaved and writes it densely. With offset 2 and stride 8,
        // vertex 3 starts at 2 + 3 * 8 = 26, so three values come from 26, 27 and 28. Positions
        // past the end of the data give 0, which keeps the stream at its announced length.
        const auto perVertex = [&](const engine::Floats& data, int offset, std::uint32_t stride, std::size_t dense,
                                   std::size_t count, auto transform) {
            const std::size_t first = offsetOf(offset), step = strideOr(stride, dense);
            for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
                const std::size_t at = first + original(vertex) * step;
                for (std::size_t value = 0; value < count; ++value)
                    _blockBody->number(_geometryPrecision, transform(value, entry(data, at + value)));
            }
        };
        const auto same = [](std::size_t, double value) { return value; };

        _blockBody->begin();
        {
            Properties properties(*_blockBody, _geometryPrecision, _matrixPrecision);
            if (sub.scaleU != 1)
                properties.reals(1, {sub.scaleU}, _geometryPrecision);
            if (sub.scaleV != 1)
                properties.reals(2, {sub.scaleV}, _geometryPrecision);
        }
        if (sub.vertexData)
            stream(1, numberType, vertexCount * 3,
                   [&] { perVertex(sub.vertexData, sub.vertexOffset, sub.vertexStride, 3, 3, same); });
        if (sub.indexData) {
            // A split part uses its renumbered indices, since those of the source refer to the
            // full vertex list and may not fit 16 bits.
            const std::vector<std::uint32_t>& indices = part->whole ? *sub.indexData : part->indices;
            stream(2, UINT16, indices.size(), [&] {
                for (const std::uint32_t index : indices)
                    _blockBody->u16(index);
            });
        }
        if (sub.UVData) {
            // The scale of the sub-geometry is already in its property list, so the coordinates
            // are written divided by it: with scaleU 2, a u of 1.5 is written as 0.75. The scale
            // of the whole geometry plays no part here.
            const double u = 1 / orOne(sub.scaleU), v = 1 / orOne(sub.scaleV);
            stream(3, numberType, vertexCount * 2, [&] {
                perVertex(sub.UVData, sub.UVOffset, sub.UVStride, 2, 2,
                          [&](std::size_t axis, double value) { return value * (axis == 0 ? u : v); });
            });
        }
        // Normals that the sub-geometry derived by itself are left out of the file.
        if (sub.vertexNormalData && !sub.autoDerivedNormals) {
            stream(4, numberType, vertexCount * 3, [&] {
                perVertex(sub.vertexNormalData, sub.vertexNormalOffset, sub.vertexNormalStride, 3, 3, same);
            });
        }
        // Joints per vertex follow from the weights and the vertices of the full source, not of
        // the part: 400 weights over 100 vertices give 4. The vertex test avoids a division by
        // zero, and with 0 joints both joint streams are skipped.
        const std::size_t joints =
            sub.jointWeightsData && vertexCountOf(sub) > 0 ? sub.jointWeightsData->size() / vertexCountOf(sub) : 0;
        if (sub.jointIndexData && joints > 0) {
            stream(6, numberType, vertexCount * joints, [&] {
                // The source entries are three times the joint number, so an entry of 12 is
                // written as joint 4. Both joint streams find their entries through original(), so
                // a split part keeps the joints of its own vertices.
                for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
                    for (std::size_t joint = 0; joint < joints; ++joint)
                        _blockBody->u16(static_cast<unsigned>(std::clamp(
                            toInt(entry(sub.jointIndexData, original(vertex) * joints + joint) / 3), 0, 0xFFFF)));
                }
            });
        }
        if (sub.jointWeightsData && joints > 0) {
            stream(7, numberType, vertexCount * joints, [&] {
                for (std::size_t vertex = 0; vertex < vertexCount; ++vertex) {
                    for (std::size_t joint = 0; joint < joints; ++joint)
                        _blockBody->number(_geometryPrecision,
                                           entry(sub.jointWeightsData, original(vertex) * joints + joint));
                }
            });
        }
        _blockBody->end();
        _blockBody->emptyList();
    }
    _blockBody->emptyList();
    return finishBlock();
}

std::uint32_t LM_AWDEncoder::encodePrimitive(const GeometryVO& geometry) {
    using Key = FieldKey<GeometryVO>;
    using G = GeometryVO;
    static const std::array<std::pair<const char*, PrimitiveKind>, 7> kinds{{{"PlaneGeometry", PLANE},
                                                                             {"CubeGeometry", BOX},
                                                                             {"SphereGeometry", SPHERE},
                                                                             {"CylinderGeometry", CYLINDER},
                                                                             {"ConeGeometry", CONE},
                                                                             {"CapsuleGeometry", CAPSULE},
                                                                             {"TorusGeometry", TORUS}}};
    // The keys of each kind, each left out at the value that a reader takes in its place.
    static const std::map<PrimitiveKind, std::vector<Key>> keysOfKind{
        {PLANE,
         {{101, FLOAT32, &G::width, 100},
          {102, FLOAT32, &G::height, 100},
          {301, UINT16, &G::segmentsW, 1},
          {302, UINT16, &G::segmentsH, 1},
          {701, BOOL, &G::yUp, 1},
          {702, BOOL, &G::doubleSided, 1}}},
        {BOX,
         {{101, FLOAT32, &G::width, 100},
          {102, FLOAT32, &G::height, 100},
          {103, FLOAT32, &G::depth, 100},
          {301, UINT16, &G::segmentsW, 1},
          {302, UINT16, &G::segmentsH, 1},
          {303, UINT16, &G::segmentsD, 1},
          {701, BOOL, &G::tile6, 1}}},
        {SPHERE,
         {{101, FLOAT32, &G::radius, 50},
          {301, UINT16, &G::segmentsSW, 16},
          {302, UINT16, &G::segmentsSH, 12},
          {701, BOOL, &G::yUp, 1}}},
        {CYLINDER,
         {{101, FLOAT32, &G::topRadius, 50},
          {102, FLOAT32, &G::bottomRadius, 50},
          {103, FLOAT32, &G::height, 100},
          {301, UINT16, &G::segmentsR, 16},
          {302, UINT16, &G::segmentsH, 1},
          {701, BOOL, &G::topClosed, 1},
          {702, BOOL, &G::bottomClosed, 1},
          {703, BOOL, &G::yUp, 1}}},
        {CONE,
         {{101, FLOAT32, &G::radius, 50},
          {102, FLOAT32, &G::height, 100},
          {301, UINT16, &G::segmentsR, 16},
          {302, UINT16, &G::segmentsH, 1},
          {701, BOOL, &G::bottomClosed, 1},
          {702, BOOL, &G::yUp, 1}}},
        {CAPSULE,
         {{101, FLOAT32, &G::radius, 50},
          {102, FLOAT32, &G::height, 100},
          {301, UINT16, &G::segmentsR, 16},
          {302, UINT16, &G::segmentsC, 12},
          {701, BOOL, &G::yUp, 1}}},
        {TORUS,
         {{101, FLOAT32, &G::radius, 50},
          {102, FLOAT32, &G::tubeRadius, 50},
          {301, UINT16, &G::segmentsR, 16},
          {302, UINT16, &G::segmentsT, 8},
          {701, BOOL, &G::yUp, 1}}},
    };
    // These two keys are shared by all primitives and are left out at a scale of 1.
    static const std::array<Key, 2> uvScale{{{110, FLOAT32, &G::scaleU, 1}, {111, FLOAT32, &G::scaleV, 1}}};

    const auto kind = std::ranges::find_if(kinds, [&](const auto& each) { return geometry.type == each.first; });
    if (kind == kinds.end())
        return 0; // an unknown primitive would leave the block unreadable; no block refers to nothing
    // What the reader builds of it, from the segments as it reads them: the file's, or its own for one left out.
    const auto segments = [](double count, double fallback) { return isSet(count) ? count : fallback; };
    // The fallbacks here must stay equal to the defaults in the key table, or the cost would
    // describe another shape than the one that is read. A cylinder without segment values counts
    // as 16 by 1, a torus as 16 by 8.
    const double across = kind->second == PLANE || kind->second == BOX ? segments(geometry.segmentsW, 1)
                                                                       : segments(geometry.segmentsR, 16);
    const double along = kind->second == SPHERE    ? segments(geometry.segmentsSH, 12)
                         : kind->second == CAPSULE ? segments(geometry.segmentsC, 12)
                         : kind->second == TORUS   ? segments(geometry.segmentsT, 8)
                                                   : segments(geometry.segmentsH, 1);
    // A sphere keeps its horizontal segments in segmentsSW, so it replaces the value chosen for
    // across.
    count(SceneBounds::primitiveCost(kind->second, kind->second == SPHERE ? segments(geometry.segmentsSW, 16) : across,
                                     along, segments(geometry.segmentsD, 1)));
    beginBlock(PRIMITIVE_GEOMETRY);
    _blockBody->shortString(geometry.name);
    _blockBody->u8(kind->second);
    {
        // Both calls fill the same writer, so the parameters of the kind and the UV scales end up
        // in one property list.
        Properties keys(*_blockBody, _geometryPrecision, _matrixPrecision);
        writeFieldKeys<GeometryVO>(keys, geometry, keysOfKind.at(kind->second));
        writeFieldKeys<GeometryVO>(keys, geometry, uvScale);
    }
    _blockBody->emptyList();
    return finishBlock();
}

} // namespace lm::scene
