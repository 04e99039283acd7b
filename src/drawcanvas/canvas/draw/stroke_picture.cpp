/*
 * Turns each new mesh into a flat list of triangles and compares it with the list of the last
 * update. What was added is drawn, and what was dropped is cleared by area, with the triangles
 * around it drawn again. The result goes through one reused mesh, `_piece`, onto the texture.
 * `_drawn` must match what the texture shows, which is why `reset` has to follow any outside
 * change to it.
 */
#include "drawcanvas/canvas/draw/stroke_picture.h"

#include "platform/display/texture/render_texture.h"
#include "platform/display/triangle_mesh.h"

#include <algorithm>

namespace lm::drawcanvas {
namespace {

constexpr std::size_t Stride = display::TriangleMesh::NumbersPerVertex;
/// Hard edges fill the pixels whose centres a triangle holds: beyond its bounds by less than a pixel. In the
/// texture's units, which are never smaller than its pixels.
constexpr double Reach = 2;

struct Box {
    double left, top, right, bottom;
    // Boxes that only touch count as meeting.
    bool meets(const Box& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
};

template <class Triangle>
Box boxOf(const Triangle& t) {
    return {std::min({t[0], t[2], t[4]}), std::min({t[1], t[3], t[5]}), std::max({t[0], t[2], t[4]}),
            std::max({t[1], t[3], t[5]})};
}

} // namespace

StrokePicture::StrokePicture() : _piece(make<display::TriangleMesh>()) {}

StrokePicture::~StrokePicture() {
    _piece->dispose();
}

void StrokePicture::update(display::RenderTexture& texture, const display::TriangleMesh& mesh, display::BlendMode mode,
                           bool keepsDropped) {
    // The triangles as the mesh draws them; one that names a missing vertex is not drawn.
    const auto& vertices = mesh.vertexList();
    const auto& indices = mesh.indexList();
    // Rounded down, so an index to an incomplete last vertex counts as missing.
    const std::size_t count = vertices.size() / Stride;
    std::vector<Triangle> now;
    now.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count)
            continue;
        const double* a = &vertices[std::size_t(indices[i]) * Stride];
        const double* b = &vertices[std::size_t(indices[i + 1]) * Stride];
        const double* c = &vertices[std::size_t(indices[i + 2]) * Stride];
        // The colour comes from the first corner alone.
        now.push_back({a[0], a[1], b[0], b[1], c[0], c[1], a[3], a[4], a[5], a[6]});
    }

    // A growing stroke keeps its start as it was and builds its last few segments and its caps anew.
    const auto kept = std::ranges::mismatch(_drawn, now);
    // Only the part after the common start is sorted, as `set_difference` needs. With A, B, C
    // drawn and A, B, D, E now, `before` is C and `after` is D, E: D and E are drawn and C is
    // dropped. Triangles that merely changed places fall into neither group.
    std::vector<Triangle> before(kept.in1, _drawn.end()), after(kept.in2, now.end());
    std::ranges::sort(before);
    std::ranges::sort(after);
    std::vector<Triangle> drawn;
    std::ranges::set_difference(after, before, std::back_inserter(drawn));
    if (!keepsDropped) {
        std::vector<Triangle> dropped;
        std::ranges::set_difference(before, after, std::back_inserter(dropped));
        if (!dropped.empty()) {
            Box area = boxOf(dropped.front());
            for (const Triangle& triangle : dropped) {
                const Box box = boxOf(triangle);
                area = {std::min(area.left, box.left), std::min(area.top, box.top), std::max(area.right, box.right),
                        std::max(area.bottom, box.bottom)};
            }
            // The margin is applied twice: a dropped triangle starting at x = 10 clears from 8,
            // and triangles reaching 6 are drawn again, since their pixels may lie in the cleared
            // area.
            area = {area.left - Reach, area.top - Reach, area.right + Reach, area.bottom + Reach};
            texture.clearArea(QRectF(QPointF(area.left, area.top), QPointF(area.right, area.bottom)));
            const Box reach{area.left - Reach, area.top - Reach, area.right + Reach, area.bottom + Reach};
            // This goes through the whole mesh, as the unchanged start can cross the cleared area
            // too. An added triangle may be listed twice, which also counts twice in
            // `_lastDrawnCount`.
            for (const Triangle& triangle : now)
                if (boxOf(triangle).meets(reach))
                    drawn.push_back(triangle);
        }
    }
    // Stored before the early return, so the next update compares with this mesh even when nothing
    // had to be drawn.
    _drawn = std::move(now);
    _lastDrawnCount = drawn.size();
    if (drawn.empty())
        return;

    auto& pieceVertices = _piece->vertices();
    auto& pieceIndices = _piece->indices();
    // Clearing keeps the capacity, so later updates can reuse the memory.
    pieceVertices.clear();
    pieceIndices.clear();
    pieceVertices.reserve(drawn.size() * 3 * Stride);
    pieceIndices.reserve(drawn.size() * 3);
    for (const Triangle& t : drawn) {
        for (int corner = 0; corner < 3; ++corner) {
            const double x = t[2 * corner], y = t[2 * corner + 1];
            pieceVertices.insert(pieceVertices.end(), {x, y, 0, t[6], t[7], t[8], t[9], x, y});
            // Corners are not shared between triangles, so the indices simply run 0, 1, 2, 3 and
            // so on.
            pieceIndices.push_back(static_cast<std::uint32_t>(pieceIndices.size()));
        }
    }
    _piece->setBlendMode(mode);
    _piece->updateGeometry();
    texture.drawObject(*_piece, {}, 1, 0);
}

} // namespace lm::drawcanvas
