#pragma once

#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lm::drawcanvas {

/// A table of one trigonometric function over two turns, for the lookup mode of the mesh.
class TrigLUT {
public:
    TrigLUT(int digits, double (*function)(double));

    double val(double radians) const;
    double valPositive(double radians) const;
    double valNormalized(double radians) const;
    double valNormalizedPositive(double radians) const;
    std::size_t size() const { return _table.size(); }
    void dispose() { _table = {}; }

private:
    double at(double position) const;

    double _pow;
    std::vector<double> _table;
};

/// Turns the path of one stroke into a triangle ribbon with round joins and round caps, in canvas pixels.
///
/// Points closer than 10 units to the last kept one are dropped, the kept path is smoothed with quadratic curves
/// between midpoints, and a ribbon of half-width `thickness` is laid along the result. A stroke that grows point by
/// point is computed again only from a few points before its end, from snapshots taken after every segment; a whole
/// path given at once is computed from the start. The lists are nine numbers a vertex (x, y, 0, red, green, blue,
/// alpha, u, v) and three vertex numbers a triangle.
///
/// The arithmetic is fixed down to the order of operations, so that stored strokes come out the same everywhere.
class PathShapeMesh {
public:
    enum MathType { LibraryMath = 0, LookupMath = 1, FastMath = 2 };

    explicit PathShapeMesh(int thickness, int mathType = FastMath);
    ~PathShapeMesh();

    const std::vector<double>& path() const { return _path; }
    /// Takes a copy (one point is doubled), smooths it whole and empties the mesh; `calcMesh` builds it.
    void setPath(const std::vector<double>& points);
    const std::vector<double>& finalPath() const { return _finalPath; }
    void setFinalPath(std::vector<double> points) { _finalPath = std::move(points); }
    const std::vector<double>& intersections() const { return _intersections; }
    std::uint32_t numVertices() const { return _numVertices; }

    std::vector<double>& vertices() { return _vertices; }
    const std::vector<double>& vertices() const { return _vertices; }
    void setVertices(std::vector<double> vertices);
    std::vector<std::uint32_t>& indices() { return _indices; }
    const std::vector<std::uint32_t>& indices() const { return _indices; }
    void setIndices(std::vector<std::uint32_t> indices) { _indices = std::move(indices); }

    int thickness() const { return _thickness; }
    /// A fraction is cut toward zero.
    void setThickness(double thickness);
    double minPointsDistance() const { return _minPointsDistance; }
    void setMinPointsDistance(double squared) { _minPointsDistance = squared; }
    bool smooth() const { return _smooth; }
    void setSmooth(bool smooth) { _smooth = smooth; }
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb);
    double alpha() const { return _alpha; }
    void setAlpha(double alpha) { _alpha = alpha; }

    /// Whether the point was kept.
    bool addPosition(double x, double y);
    /// Adds the point and computes the tail of the smoothed path and of the mesh again, kept or not.
    void addPositionAndUpdate(double x, double y);
    /// Builds the mesh from a smoothed index (in numbers) on.
    void calcMesh(std::size_t start = 0);

    static double distance(double ax, double ay, double bx, double by, bool square = false);
    std::optional<QPointF> getVertexPositionAt(std::uint32_t index) const;

    void clear();
    void dispose();

    // The arithmetic of the default mode, exposed for its tests.
    static double normalizeRad(double radians);
    static double fastSin(double radians);
    static double fastCos(double radians);
    static double fastAtan2(double y, double x);

private:
    struct Point {
        double x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Corners {
        Point a, b, c, d;
    };
    struct ArcSettings {
        int arcType = 0;
        Point a, b;
        std::uint32_t arcCenter = 0;
        double radDiff = 0;
    };

    std::size_t updateFinalPath(std::size_t restart);
    void smoothPath(std::size_t from);
    void appendSample(Point sample, std::optional<Point>& lastEmitted);

    double sinOf(double radians) const;
    double cosOf(double radians) const;
    std::uint32_t addVertex(Point point);
    void moveVertex(std::uint32_t index, Point point);
    Point vertexAt(std::uint32_t index) const;
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    void setArc(ArcSettings& arc, Point p, Point q, const Corners& now, const Corners& before,
                std::vector<std::uint32_t>& arcVertices);
    /// Appends the arc's points and answers their vertex numbers; a direction selects the rule for caps.
    void setArcVertices(Point centre, Point from, Point to, std::vector<std::uint32_t>& out,
                        std::optional<Point> capDirection, ArcSettings* arc);
    void setHead();
    void setTail();
    std::optional<Point> getLineIntersection1(Point a1, Point a2, Point b1, Point b2);
    static bool isAntiParallel(Point a1, Point a2, Point b1, Point b2);

    std::vector<double> _path;
    std::vector<double> _finalPath;
    /// The smoothed path that the mesh was last built from, to tell whether a snapshot still fits.
    std::vector<double> _meshedPath;
    int _thickness;
    int _mathType;
    double _minPointsDistance = 100;
    bool _smooth = true;
    std::vector<double> _vertices;
    std::vector<std::uint32_t> _indices;
    std::uint32_t _numVertices = 0;
    std::vector<double> _intersections;
    std::uint32_t _prevC = 0, _prevD = 0;
    double _prevRad;
    double _red = 1, _green = 1, _blue = 0;
    std::uint32_t _color = 0xFFFF00;
    double _alpha = 1;
    std::optional<Point> _lastKept;
    std::unordered_map<std::size_t, std::size_t> _finalPathLength;
    std::unordered_map<std::size_t, std::size_t> _verticesMap, _indicesMap, _intersectionsMap;
    std::unordered_map<std::size_t, std::uint32_t> _prevCMap, _prevDMap;
    std::unordered_map<std::size_t, double> _prevRadMap;
    std::unique_ptr<TrigLUT> _sinTable, _cosTable;
    bool _isDisposed = false;
};

} // namespace lm::drawcanvas
