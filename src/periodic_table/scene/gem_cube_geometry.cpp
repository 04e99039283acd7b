/*
 * Builds a chamfered box from a fixed table of 44 triangles whose corners are named by level
 * rather than by coordinate. The constructor joins the positions for its own size with normals,
 * texture coordinates, tangents and indices that all boxes share. A change of size rebuilds only
 * the positions. Everything is matched by vertex number, so the order of the table governs all the
 * arrays.
 */
#include "periodic_table/scene/gem_cube_geometry.h"

#include <numeric>

namespace lm::kelvorn {

namespace {

/// Along each axis a vertex lies on one of four levels: at one side of the box, one fillet in from that, one fillet
/// short of the other side, or at it. A corner is written as its x, y and z level, counted from left, top and front.
struct Triangle {
    // For example, "110" lies one fillet in from the left and from the top, on the front: the
    // upper left corner of the front face proper.
    const char* corners[3];
    glm::vec3 normal;
};

// Roughly 1/√2 and 1/√3, which give normals on two and on three axes a length of about 1.
constexpr float Edge = 0.7f;
constexpr float Corner = 0.58f;

// clang-format off
const Triangle Triangles[] = {
    // The faces: front, back, top, bottom, left, right.
    {{"110", "220", "120"}, {0, 0, -1}},        {{"110", "210", "220"}, {0, 0, -1}},
    {{"213", "123", "223"}, {0, 0, 1}},         {{"213", "113", "123"}, {0, 0, 1}},
    {{"102", "201", "101"}, {0, 1, 0}},         {{"102", "202", "201"}, {0, 1, 0}},
    {{"131", "232", "132"}, {0, -1, 0}},        {{"131", "231", "232"}, {0, -1, 0}},
    {{"012", "021", "022"}, {-1, 0, 0}},        {{"012", "011", "021"}, {-1, 0, 0}},
    {{"311", "322", "321"}, {1, 0, 0}},         {{"311", "312", "322"}, {1, 0, 0}},
    // The chamfers: four around the front, four around the back, four between them.
    {{"101", "210", "110"}, {0, Edge, -Edge}},  {{"101", "201", "210"}, {0, Edge, -Edge}},
    {{"120", "231", "131"}, {0, -Edge, -Edge}}, {{"120", "220", "231"}, {0, -Edge, -Edge}},
    {{"011", "120", "021"}, {-Edge, 0, -Edge}}, {{"011", "110", "120"}, {-Edge, 0, -Edge}},
    {{"210", "321", "220"}, {Edge, 0, -Edge}},  {{"210", "311", "321"}, {Edge, 0, -Edge}},
    {{"202", "113", "213"}, {0, Edge, Edge}},   {{"202", "102", "113"}, {0, Edge, Edge}},
    {{"223", "132", "232"}, {0, -Edge, Edge}},  {{"223", "123", "132"}, {0, -Edge, Edge}},
    {{"113", "022", "123"}, {-Edge, 0, Edge}},  {{"113", "012", "022"}, {-Edge, 0, Edge}},
    {{"312", "223", "322"}, {Edge, 0, Edge}},   {{"312", "213", "223"}, {Edge, 0, Edge}},
    {{"102", "011", "012"}, {-Edge, Edge, 0}},  {{"102", "101", "011"}, {-Edge, Edge, 0}},
    {{"201", "312", "311"}, {Edge, Edge, 0}},   {{"201", "202", "312"}, {Edge, Edge, 0}},
    {{"022", "131", "132"}, {-Edge, -Edge, 0}}, {{"022", "021", "131"}, {-Edge, -Edge, 0}},
    {{"321", "232", "231"}, {Edge, -Edge, 0}},  {{"321", "322", "232"}, {Edge, -Edge, 0}},
    // The corners.
    {{"101", "110", "011"}, {-Corner, Corner, -Corner}},
    {{"201", "311", "210"}, {Corner, Corner, -Corner}},
    {{"021", "120", "131"}, {-Corner, -Corner, -Corner}},
    {{"220", "321", "231"}, {Corner, -Corner, -Corner}},
    {{"102", "012", "113"}, {-Corner, Corner, Corner}},
    {{"202", "213", "312"}, {Corner, Corner, Corner}},
    {{"123", "022", "132"}, {-Corner, -Corner, Corner}},
    {{"322", "223", "232"}, {Corner, -Corner, Corner}},
};
// clang-format on

constexpr std::size_t VertexCount = 3 * std::size(Triangles);

/// All but the positions, which is the same at any size.
struct SharedData {
    engine::Floats normals;
    engine::Floats uvs;
    engine::Floats tangents;
    engine::Indices indices;
};

// No vertex is shared between triangles, even where corners coincide, so each triangle keeps its
// own normal and is shaded flat.
SharedData buildSharedData() {
    std::vector<float> normals;
    for (const auto& [corners, normal] : Triangles) {
        for (int i = 0; i < 3; ++i)
            normals.insert(normals.end(), {normal.x, normal.y, normal.z});
    }

    // These six pairs belong to the table's first two triangles, so the front face must stay
    // first: "110" takes (0, 0) and "220" takes (1, 1).
    std::vector<float> uvs{0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1};
    std::vector<float> tangents;
    // This must run before uvs is enlarged, as its size here limits the tangents to the six front
    // vertices. They point along x, the way the picture runs.
    for (std::size_t i = 0; i < uvs.size() / 2; ++i)
        tangents.insert(tangents.end(), {1, 0, 0});
    // The remaining vertices all take (0, 0), the picture's top left pixel. With no change of
    // coordinates across a triangle there is no tangent direction, hence the NaN.
    uvs.resize(2 * VertexCount, 0);
    tangents.resize(3 * VertexCount, std::numeric_limits<float>::quiet_NaN());

    std::vector<std::uint32_t> indices(VertexCount);
    std::iota(indices.begin(), indices.end(), 0);
    return {engine::share(std::move(normals)), engine::share(std::move(uvs)), engine::share(std::move(tangents)),
            engine::share(std::move(indices))};
}

} // namespace

GemCubeGeometry::GemCubeGeometry(double width, double height, double depth, double fillet)
    : _width(width), _height(height), _depth(depth), _fillet(fillet) {
    // Built once, with the first box, and then handed to every later one.
    static const SharedData shared = buildSharedData();
    const auto surface = make<engine::SubGeometry>(buildPositions(), shared.normals, shared.uvs, shared.indices);
    surface->setTangents(shared.tangents);
    addSubGeometry(surface);
}

void GemCubeGeometry::resize(double& size, double value) {
    // The new size is stored before buildPositions reads it. An unchanged value costs nothing, and
    // after disposal the number is kept but no surface is touched.
    if (std::exchange(size, value) != value && !isDisposed())
        subGeometries().front()->setPositions(buildPositions());
}

engine::Floats GemCubeGeometry::buildPositions() const {
    // For 4 by 4 by 4 with a fillet of 0.2, x takes 0, 0.2, 3.8, 4 and z takes -4, -3.8, -0.2, 0,
    // so "220" becomes (3.8, -3.8, -4). The back stays at z = 0 and a greater depth moves the
    // front. The levels keep their order while the fillet is less than half of the shortest side.
    const double levels[3][4] = {{0, _fillet, _width - _fillet, _width},
                                 {0, -_fillet, _fillet - _height, -_height},
                                 {-_depth, _fillet - _depth, -_fillet, 0}};
    std::vector<float> positions;
    positions.reserve(3 * VertexCount);
    for (const Triangle& triangle : Triangles) {
        for (const char* corner : triangle.corners) {
            // The digit's place picks the axis and its value picks the level.
            for (int axis = 0; axis < 3; ++axis)
                positions.push_back(static_cast<float>(levels[axis][corner[axis] - '0']));
        }
    }
    return engine::share(std::move(positions));
}

} // namespace lm::kelvorn
