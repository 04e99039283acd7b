/*
 * Derives bounds from the vertex list and paints the triangles as filled paths, one path for each
 * run of equal colour. Both passes read vertexList and indexList, so lists supplied by a subclass
 * are honoured.
 */
#include "platform/display/triangle_mesh.h"

#include <QPainter>
#include <QPainterPath>

namespace lm::display {
namespace {

struct Corner {
    double x, y;
};

} // namespace

void TriangleMesh::setVertices(std::vector<double> vertices) {
    _vertices = std::move(vertices);
    updateGeometry();
}

void TriangleMesh::setIndices(std::vector<std::uint32_t> indices) {
    _indices = std::move(indices);
    updateGeometry();
}

void TriangleMesh::updateGeometry() {
    const auto& list = vertexList();
    double left = 0, top = 0, right = 0, bottom = 0;
    // An incomplete last vertex is ignored: 20 numbers hold two vertices.
    for (std::size_t i = 0; i + NumbersPerVertex <= list.size(); i += NumbersPerVertex) {
        const double x = list[i], y = list[i + 1];
        // The first vertex seeds the box; starting from zero would stretch it to the origin.
        if (i == 0) {
            left = right = x;
            top = bottom = y;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    _bounds = QRectF(left, top, right - left, bottom - top);
    requestRedraw();
}

void TriangleMesh::paint(QPainter& painter) const {
    const auto& vertices = vertexList();
    const auto& indices = indexList();
    const std::size_t count = vertices.size() / NumbersPerVertex;
    painter.setPen(Qt::NoPen);

    // Each run of one colour is filled as one path, every triangle turned the same way round, so that the winding
    // rule fills their union.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // An invalid colour differs from the first triangle's, so the first flush meets an empty path
    // and paints nothing.
    QColor runColor;
    const auto flush = [&] {
        if (!path.isEmpty())
            painter.fillPath(path, runColor);
        // A fresh path defaults to odd-even filling, so the rule is set again.
        path = QPainterPath();
        path.setFillRule(Qt::WindingFill);
    };
    const auto channel = [](double value) { return std::clamp(value, 0.0, 1.0); };
    for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= count || b >= count || c >= count)
            continue;
        const double* first = &vertices[std::size_t(a) * NumbersPerVertex];
        // The first corner colours the whole triangle; the other two corners' colours are not
        // read.
        const QColor color = QColor::fromRgbF(float(channel(first[3])), float(channel(first[4])),
                                              float(channel(first[5])), float(channel(first[6])));
        // Runs keep the list's order, so later colours paint over earlier ones: red, red, blue,
        // red makes three fills.
        if (color != runColor) {
            flush();
            runColor = color;
        }
        Corner p{first[0], first[1]};
        Corner q{vertices[std::size_t(b) * NumbersPerVertex], vertices[std::size_t(b) * NumbersPerVertex + 1]};
        Corner r{vertices[std::size_t(c) * NumbersPerVertex], vertices[std::size_t(c) * NumbersPerVertex + 1]};
        // The cross product's sign tells the turn. For (0,0), (0,1), (1,0) it is -1, so the last
        // two corners swap. Mixed turns would cancel where triangles overlap and leave holes.
        if ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x) < 0)
            std::swap(q, r);
        path.moveTo(p.x, p.y);
        path.lineTo(q.x, q.y);
        path.lineTo(r.x, r.y);
        path.closeSubpath();
    }
    // No colour change follows the last run, so it is painted here.
    flush();
}

} // namespace lm::display
