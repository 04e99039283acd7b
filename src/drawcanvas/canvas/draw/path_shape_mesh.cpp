/*
 * Turns a stroke's path into triangles: the path is smoothed into samples, neighbouring samples
 * span a quad as wide as the stroke, sharper bends are filled with fans, and both ends get round
 * caps. When a point is added, `updateFinalPath` redoes only the last samples and returns the
 * index where they begin, from which `calcMesh` continues if the earlier mesh still fits. Maps
 * keyed by path index hold the list sizes needed to cut back to that place. `setPath` prepares
 * only the samples, so `calcMesh` has to follow it.
 */
#include "drawcanvas/canvas/draw/path_shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Built without fast-math and without contraction (see CMakeLists.txt): the operations below are meant exactly as
// written, so that the same path gives the same mesh everywhere.

namespace lm::drawcanvas {
namespace {

constexpr double HalfPi = 1.5707963267948966;
constexpr double TwoPi = 6.283185307179586;
// Numbers per vertex: x, y, 0, red, green, blue, alpha, then x and y once more, as `addVertex`
// writes them.
constexpr std::size_t Stride = 9;

double signOf(double value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// A missing key reads as zero and, unlike with `operator[]`, adds no entry.
template <class Map>
auto lookup(const Map& map, std::size_t key) -> typename Map::mapped_type {
    const auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

} // namespace

TrigLUT::TrigLUT(int digits, double (*function)(double)) : _pow(std::pow(10.0, digits)) {
    const auto count = static_cast<std::size_t>(1 + 2 * TwoPi * _pow);
    _table.resize(count);
    const double step = 1 / _pow;
    double argument = 0;
    for (auto& entry : _table) {
        entry = function(argument);
        argument += step;
    }
}

double TrigLUT::at(double position) const {
    // The negated comparison turns away NaN as well as negative positions before the cast to an
    // index.
    if (_table.empty() || !(position >= 0))
        return 0;
    return _table[std::min(static_cast<std::size_t>(position), _table.size() - 1)];
}

double TrigLUT::val(double radians) const {
    // `fmod` keeps the sign, so a negative angle is raised by one turn: -1 is read at about 5.283.
    const double rest = std::fmod(radians, TwoPi);
    return radians >= 0 ? at(rest * _pow) : at((TwoPi + rest) * _pow);
}

double TrigLUT::valPositive(double radians) const {
    return at(std::fmod(radians, TwoPi) * _pow);
}

// Without the `fmod`, the angle must lie between minus one turn and plus two turns; outside that,
// `at` gives 0 or the last entry.
double TrigLUT::valNormalized(double radians) const {
    return radians >= 0 ? at(radians * _pow) : at((TwoPi + radians) * _pow);
}

double TrigLUT::valNormalizedPositive(double radians) const {
    return at(radians * _pow);
}

// NaN as the previous direction means that there is no segment to join to.
PathShapeMesh::PathShapeMesh(int thickness, int mathType)
    : _thickness(thickness), _mathType(mathType), _prevRad(std::numeric_limits<double>::quiet_NaN()) {
    if (_mathType == LookupMath) {
        _sinTable = std::make_unique<TrigLUT>(5, [](double r) { return std::sin(r); });
        _cosTable = std::make_unique<TrigLUT>(5, [](double r) { return std::cos(r); });
    }
}

PathShapeMesh::~PathShapeMesh() = default;

void PathShapeMesh::setThickness(double thickness) {
    // Clamped first, because casting a double that does not fit an int is undefined. 7.9 becomes
    // 7, and NaN or infinity becomes 0.
    _thickness = std::isfinite(thickness) ? static_cast<int>(std::trunc(std::clamp(thickness, -1e9, 1e9))) : 0;
}

// Vertices carry their own colour, so those already made keep the old one until they are built
// again.
void PathShapeMesh::setColor(std::uint32_t rgb) {
    _color = rgb & 0xFFFFFF;
    _red = double((rgb >> 16) & 0xFF) / 255;
    _green = double((rgb >> 8) & 0xFF) / 255;
    _blue = double(rgb & 0xFF) / 255;
}

void PathShapeMesh::setVertices(std::vector<double> vertices) {
    _vertices = std::move(vertices);
    _numVertices = static_cast<std::uint32_t>(_vertices.size() / Stride);
}

void PathShapeMesh::setPath(const std::vector<double>& points) {
    _path.assign(points.begin(), points.end() - std::ptrdiff_t(points.size() % 2));
    // A lone point is doubled because a segment needs two ends; the two caps of that zero-length
    // segment then make the dot.
    if (_path.size() == 2)
        _path.insert(_path.end(), {_path[0], _path[1]});
    _vertices.clear();
    _indices.clear();
    _intersections.clear();
    _numVertices = 0;
    _finalPath.clear();
    _meshedPath.clear();
    _verticesMap.clear();
    _indicesMap.clear();
    _intersectionsMap.clear();
    _prevCMap.clear();
    _prevDMap.clear();
    _prevRadMap.clear();
    // Restarting at 0 also empties `_finalPathLength`, which is not cleared above.
    updateFinalPath(0);
}

// The root is taken only when `square` is true; otherwise the result is the squared distance.
double PathShapeMesh::distance(double ax, double ay, double bx, double by, bool square) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double squared = dx * dx + dy * dy;
    return square ? std::sqrt(squared) : squared;
}

bool PathShapeMesh::addPosition(double x, double y) {
    if (_minPointsDistance > 0 && !_path.empty() && _lastKept &&
        distance(_lastKept->x, _lastKept->y, x, y) < _minPointsDistance)
        return false;
    // The doubled first point goes once another arrives: 5,5,5,5 followed by 8,9 becomes 5,5,8,9.
    if (_path.size() > 2 && _path[2] == _path[0] && _path[3] == _path[1])
        _path.erase(_path.begin() + 2, _path.begin() + 4);
    _path.insert(_path.end(), {x, y});
    _lastKept = Point{x, y};
    if (_path.size() == 2)
        _path.insert(_path.end(), {x, y});
    return true;
}

void PathShapeMesh::addPositionAndUpdate(double x, double y) {
    const std::size_t count = _path.size();
    // Goes back four points from the old end. The last curve used to end on the last point and now
    // has to end halfway to the new one, so it cannot be kept.
    const std::size_t restart = count > 8 ? count - 8 : 0;
    addPosition(x, y);
    calcMesh(updateFinalPath(restart));
}

std::size_t PathShapeMesh::updateFinalPath(std::size_t restart) {
    const auto lengthBefore = [&](std::size_t index) -> std::size_t {
        return index < 2 ? 0 : lookup(_finalPathLength, index - 2);
    };
    std::size_t b = restart;
    std::size_t length = lengthBefore(b);
    // Steps back until fewer samples would be kept than exist, so that some are redone. A length
    // never recorded reads as 0 and leads to a full rebuild.
    while (length >= _finalPath.size() && length > 0 && b > 0) {
        b -= 2;
        length = lengthBefore(b);
    }
    if (length == 0 || b == 0) {
        _finalPathLength.clear();
        b = 0;
        length = 0;
    }
    _finalPath.resize(length);
    if (_smooth && _path.size() / 2 > 3)
        smoothPath(b);
    else
        _finalPath = _path;
    return length;
}

void PathShapeMesh::appendSample(Point sample, std::optional<Point>& lastEmitted) {
    // Measured from the last sample kept, not the last one computed, so short steps add up until
    // one is far enough away.
    if (lastEmitted && distance(lastEmitted->x, lastEmitted->y, sample.x, sample.y) < 100)
        return;
    _finalPath.insert(_finalPath.end(), {sample.x, sample.y});
    lastEmitted = sample;
}

// Each path point is the control point of a quadratic curve between the middles of its two
// neighbouring segments; the first and last curves reach the path's ends. For 0,0 then 20,0 then
// 20,20, the middle curve runs from 10,0 to 20,10 and passes 17.5,2.5 at t = 0.5.
void PathShapeMesh::smoothPath(std::size_t from) {
    const std::size_t n = _path.size() / 2;
    const auto point = [&](std::size_t k) { return Point{_path[2 * k], _path[2 * k + 1]}; };
    const auto middle = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    std::optional<Point> lastEmitted;
    // Spacing continues from the last sample kept, as it would in a build from the start.
    if (_finalPath.size() >= 2)
        lastEmitted = Point{_finalPath[_finalPath.size() - 2], _finalPath.back()};
    for (std::size_t k = from / 2; k < n; ++k) {
        const Point control = point(k);
        const Point start = k == 0 ? point(0) : middle(point(k - 1), control);
        const Point end = k == n - 1 ? control : middle(control, point(k + 1));
        // Ten additions of 0.1 come to just under 1 in doubles, so the loop takes eleven samples,
        // not ten.
        for (double t = 0; t < 1; t += 0.1) {
            const double u = 1 - t;
            const double a = u * u;
            const double b = 2 * t * u;
            const double c = t * t;
            appendSample({a * start.x + b * control.x + c * end.x, a * start.y + b * control.y + c * end.y},
                         lastEmitted);
        }
        _finalPathLength[2 * k] = _finalPath.size();
    }
    const Point last = point(n - 1);
    // The spacing rule may have dropped the samples at the end, but the stroke must reach its last
    // point, where `setHead` puts the cap.
    if (_finalPath.size() < 2 || _finalPath[_finalPath.size() - 2] != last.x || _finalPath.back() != last.y) {
        _finalPathLength[2 * n] = _finalPath.size();
        _finalPath.insert(_finalPath.end(), {last.x, last.y});
    }
}

// Shifts by one turn at most, so it suits sums and differences of two normalized angles: 4 becomes
// about -2.283. NaN passes through unchanged.
double PathShapeMesh::normalizeRad(double radians) {
    if (radians < -3.14159265)
        return radians + 6.28318531;
    if (radians > 3.14159265)
        return radians - 6.28318531;
    return radians;
}

namespace {

// Approximates the sine between minus and plus half a turn by a parabola, then corrects it with
// its own square. At a quarter turn the parabola gives 2 - 1 = 1 and the correction is 0.
double fastPolynomial(double r) {
    const double y = r < 0 ? 1.27323954 * r + 0.405284735 * r * r : 1.27323954 * r - 0.405284735 * r * r;
    return y < 0 ? 0.225 * (y * -y - y) + y : 0.225 * (y * y - y) + y;
}

} // namespace

double PathShapeMesh::fastSin(double radians) {
    return fastPolynomial(normalizeRad(radians));
}

double PathShapeMesh::fastCos(double radians) {
    // Cosine is the sine a quarter turn ahead. Only the upper side is wrapped, so the angle must
    // not lie below about -4.712.
    double r = radians + 1.57079632;
    if (r > 3.14159265)
        r -= 6.28318531;
    return fastPolynomial(r);
}

double PathShapeMesh::fastAtan2(double y, double x) {
    const double s = y < 0 ? -1 : 1;
    // The tiny addend keeps the division below from being 0/0 at the origin. The sign of y is
    // taken out here and multiplied back at the end.
    const double ay = y * s + 2.220446049250313e-16;
    const double q = x < 0 ? 2 : 0;
    const double m = 1 - q;
    // Lies between -1 and 1 and is 0 on the diagonal, where the base angle is already exact: x =
    // -1, y = 1 gives three eighths of a turn, about 2.356.
    const double r = (x - m * ay) / (m * x + ay);
    return normalizeRad(((q + 1) * 0.7853981634 + (0.1821 * r * r - 0.9675) * r) * s);
}

double PathShapeMesh::sinOf(double radians) const {
    switch (_mathType) {
    case LibraryMath: return std::sin(radians);
    // `dispose` releases the tables, after which the library function answers.
    case LookupMath: return _sinTable ? _sinTable->val(radians) : std::sin(radians);
    default: return fastSin(radians);
    }
}

double PathShapeMesh::cosOf(double radians) const {
    switch (_mathType) {
    case LibraryMath: return std::cos(radians);
    case LookupMath: return _cosTable ? _cosTable->val(radians) : std::cos(radians);
    default: return fastCos(radians);
    }
}

std::uint32_t PathShapeMesh::addVertex(Point point) {
    _vertices.insert(_vertices.end(), {point.x, point.y, 0, _red, _green, _blue, _alpha, point.x, point.y});
    return _numVertices++;
}

// Moves only the leading x and y; the second pair at the end of the vertex keeps the point it was
// made with.
void PathShapeMesh::moveVertex(std::uint32_t index, Point point) {
    if (std::size_t(index) * Stride + 1 >= _vertices.size())
        return;
    _vertices[std::size_t(index) * Stride] = point.x;
    _vertices[std::size_t(index) * Stride + 1] = point.y;
}

PathShapeMesh::Point PathShapeMesh::vertexAt(std::uint32_t index) const {
    if (std::size_t(index) * Stride + 1 >= _vertices.size())
        return {};
    return {_vertices[std::size_t(index) * Stride], _vertices[std::size_t(index) * Stride + 1]};
}

void PathShapeMesh::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    _indices.insert(_indices.end(), {a, b, c});
}

std::optional<QPointF> PathShapeMesh::getVertexPositionAt(std::uint32_t index) const {
    if (_numVertices == 0 || index >= _numVertices)
        return {};
    const Point point = vertexAt(index);
    return QPointF(point.x, point.y);
}

void PathShapeMesh::calcMesh(std::size_t start) {
    // A restart keeps what was made up to the segment that begins at `start`; that only fits while the smoothed
    // points it was made from are still there, unchanged. Otherwise the whole mesh is built again.
    bool fits = start >= 2 && _verticesMap.contains(start + 2) && _prevCMap.contains(start) &&
                _finalPath.size() >= start + 4 && _meshedPath.size() >= start + 4;
    if (fits)
        fits = std::equal(_finalPath.begin() + std::ptrdiff_t(start), _finalPath.begin() + std::ptrdiff_t(start + 4),
                          _meshedPath.begin() + std::ptrdiff_t(start));
    if (!fits) {
        start = 0;
        _vertices.clear();
        _indices.clear();
        _intersections.clear();
        _prevC = _prevD = 0;
        _prevRad = std::numeric_limits<double>::quiet_NaN();
    } else {
        // The previous edge and direction are those before the segment at `start`, but the list
        // sizes are those after it. Its earlier copy thus stays, join included, and the loop lays
        // the segment down again to have corners for joining the next one.
        _prevC = lookup(_prevCMap, start);
        _prevD = lookup(_prevDMap, start);
        const auto rad = _prevRadMap.find(start);
        _prevRad = rad == _prevRadMap.end() ? std::numeric_limits<double>::quiet_NaN() : rad->second;
        _vertices.resize(std::min(_vertices.size(), lookup(_verticesMap, start + 2)));
        _indices.resize(std::min(_indices.size(), lookup(_indicesMap, start + 2)));
        _intersections.resize(std::min(_intersections.size(), lookup(_intersectionsMap, start + 2)));
    }
    // The recorded sizes leave out the caps, so cutting back to them has also removed the old head
    // and tail.
    _numVertices = static_cast<std::uint32_t>(_vertices.size() / Stride);

    const double t = _thickness;
    std::optional<Corners> before;
    std::vector<std::uint32_t> arcVertices;
    for (std::size_t i = start; i + 3 < _finalPath.size(); i += 2) {
        const Point p{_finalPath[i], _finalPath[i + 1]};
        const Point q{_finalPath[i + 2], _finalPath[i + 3]};
        // The angle points from q back to p, and the sides lie a quarter turn to either side of
        // it. From 0,0 to 10,0 with thickness 2, corners a and c are at y = -2, b and d at y = 2.
        const double a = std::atan2(p.y - q.y, p.x - q.x);
        const Point o1{cosOf(a + HalfPi) * t, sinOf(a + HalfPi) * t};
        const Point o2{cosOf(a - HalfPi) * t, sinOf(a - HalfPi) * t};
        Corners now{
            {p.x + o1.x, p.y + o1.y}, {p.x + o2.x, p.y + o2.y}, {q.x + o1.x, q.y + o1.y}, {q.x + o2.x, q.y + o2.y}};
        const double turn = std::abs(normalizeRad(_prevRad - a));
        // A bend of up to 0.1 radians shares the previous segment's end vertices, as the gap is
        // slight. A sharper one gets corners of its own and a join; an exactly straight one gets
        // corners but needs no arc.
        const bool joined = i != 0 && !std::isnan(_prevRad) && (turn == 0 || turn > 0.1);

        ArcSettings arc;
        arc.a = now.a;
        arc.b = now.b;
        arc.radDiff = std::numeric_limits<double>::quiet_NaN();
        arcVertices.clear();
        // Runs while `_prevC` and `_prevD` still name the previous segment's end, and before a and
        // b become vertices, since it may move either. After a restart the first segment has no
        // `before` and skips it.
        if (joined && before)
            setArc(arc, p, q, now, *before, arcVertices);
        now.a = arc.a;
        now.b = arc.b;

        std::uint32_t ia = _prevC, ib = _prevD;
        if (i == 0 || joined) {
            ia = addVertex(now.a);
            ib = addVertex(now.b);
        }
        const std::uint32_t ic = addVertex(now.c);
        const std::uint32_t id = addVertex(now.d);

        // The fan closes the outer side of the bend. Its pivot is the inner corner where the sides
        // cross, or else the path point itself; `first` and `closing` must match the order in
        // which `setArc` passed the arc's ends.
        if (arc.arcType != 0 && !arcVertices.empty()) {
            const std::uint32_t pivot = arc.arcType == 1 ? ia : arc.arcType == 2 ? ib : arc.arcCenter;
            const std::uint32_t first = arc.arcType == 1 || arc.arcType == 3 ? _prevD : ia;
            const std::uint32_t closing = arc.arcType == 1 || arc.arcType == 3 ? ib : _prevC;
            triangle(pivot, first, arcVertices.front());
            for (std::size_t k = 1; k < arcVertices.size(); ++k)
                triangle(pivot, arcVertices[k - 1], arcVertices[k]);
            triangle(pivot, arcVertices.back(), closing);
        }
        triangle(ia, ib, ic);
        triangle(id, ic, ib);

        before = now;
        _prevRad = a;
        _prevC = ic;
        _prevD = id;
        // Keyed by the segment's end, which is where the next one starts, so a restart there finds
        // the state it continues from.
        const std::size_t key = i + 2;
        _verticesMap[key] = _vertices.size();
        _indicesMap[key] = _indices.size();
        _intersectionsMap[key] = _intersections.size();
        _prevCMap[key] = _prevC;
        _prevDMap[key] = _prevD;
        _prevRadMap[key] = _prevRad;
    }
    // Remembers the samples this mesh was made from, for the comparison at the next restart.
    _meshedPath.resize(std::min(_meshedPath.size(), start));
    _meshedPath.insert(_meshedPath.end(), _finalPath.begin() + std::ptrdiff_t(std::min(start, _finalPath.size())),
                       _finalPath.end());
    // The head goes first because it finds the last segment's corners as the last two vertices,
    // and the tail adds more.
    setHead();
    setTail();
}

// Decides which side of the bend is open and fills it. Types 1 and 2 are bends whose inner sides
// cross, 3 and 4 those where they do not, as with short segments, and 5 is a full reversal. Going
// straight on matches none and leaves `arcVertices` empty.
void PathShapeMesh::setArc(ArcSettings& arc, Point p, Point q, const Corners& now, const Corners& before,
                           std::vector<std::uint32_t>& arcVertices) {
    if (const auto crossing = getLineIntersection1(now.a, now.c, before.a, before.c)) {
        arc.arcType = 1;
        arc.a = *crossing;
        _intersections.insert(_intersections.end(), {crossing->x, crossing->y});
        // Both segments now meet at the crossing, so they do not overlap on the inner side.
        moveVertex(_prevC, *crossing);
        setArcVertices(p, before.d, now.b, arcVertices, {}, &arc);
        return;
    }
    if (const auto crossing = getLineIntersection1(now.b, now.d, before.b, before.d)) {
        arc.arcType = 2;
        arc.b = *crossing;
        _intersections.insert(_intersections.end(), {crossing->x, crossing->y});
        moveVertex(_prevD, *crossing);
        setArcVertices(p, now.a, before.c, arcVertices, {}, &arc);
        return;
    }
    // The previous corner nearer to the new end lies inside the bend, so the arc goes on the other
    // side.
    const double toC = distance(q.x, q.y, before.c.x, before.c.y);
    const double toD = distance(q.x, q.y, before.d.x, before.d.y);
    if (toC < toD) {
        arc.arcType = 3;
        arc.arcCenter = addVertex(p);
        setArcVertices(p, before.d, now.b, arcVertices, {}, &arc);
    } else if (toD < toC) {
        arc.arcType = 4;
        arc.arcCenter = addVertex(p);
        setArcVertices(p, now.a, before.c, arcVertices, {}, &arc);
    } else if (toC == toD && isAntiParallel(now.a, now.c, before.a, before.c)) {
        arc.arcType = 5;
        arc.arcCenter = addVertex(p);
        setArcVertices(p, now.a, now.b, arcVertices, {}, &arc);
    }
}

void PathShapeMesh::setArcVertices(Point centre, Point from, Point to, std::vector<std::uint32_t>& out,
                                   std::optional<Point> capDirection, ArcSettings* arc) {
    double thetaFrom = fastAtan2(from.y - centre.y, from.x - centre.x);
    const double thetaTo = fastAtan2(to.y - centre.y, to.x - centre.x);
    if (!capDirection) {
        // Raised by a turn so that the sweep runs downward across the jump at half a turn: from
        // -1.571 to 1.571 becomes 4.712 to 1.571.
        if ((thetaFrom < 0 && thetaTo >= 0) || (thetaTo < 0 && thetaFrom < thetaTo))
            thetaFrom += TwoPi;
    } else {
        if (thetaFrom < 0 && !(thetaFrom < 0 && thetaTo < 0 && thetaFrom > thetaTo))
            thetaFrom += TwoPi;
        // For a stroke straight towards smaller y, the ends lie at about 0 and half a turn.
        // Starting a turn higher sweeps through three quarters of a turn, ahead of the stroke
        // rather than back over it.
        if (capDirection->x == 0 && capDirection->y == -1 && thetaFrom < thetaTo)
            thetaFrom += TwoPi;
    }
    const double span = thetaTo - thetaFrom;
    const double scaled = 6 * std::abs(span);
    // About six vertices per radian, and at least one because the caps read `front()` and `back()`
    // unchecked. A quarter turn gives 9.42, so 9 vertices in steps of a tenth of the span; the
    // ends themselves exist already.
    const int count = std::max(1, std::isfinite(scaled) ? static_cast<int>(std::min(scaled, 1e6)) : 1);
    const double step = span / (count + 1);
    const double t = _thickness;
    double angle = thetaFrom;
    for (int k = 0; k < count; ++k) {
        angle += step;
        out.push_back(addVertex({centre.x + t * cosOf(angle), centre.y + t * sinOf(angle)}));
    }
    if (arc)
        arc->radDiff = span;
}

// Closes the end with a half circle around the last path point, from corner d to corner c. For a
// single dot it covers the half towards smaller x and `setTail` the other.
void PathShapeMesh::setHead() {
    if (_numVertices < 2 || _path.size() < 4)
        return;
    const std::size_t n = _path.size();
    const Point centre{_path[n - 2], _path[n - 1]};
    const Point direction{signOf(centre.x - _path[n - 4]), signOf(centre.y - _path[n - 3])};
    const std::uint32_t d = _numVertices - 1, c = _numVertices - 2;
    const Point from = vertexAt(d), to = vertexAt(c);
    const std::uint32_t middle = addVertex(centre);
    std::vector<std::uint32_t> arc;
    setArcVertices(centre, from, to, arc, direction, nullptr);
    triangle(middle, d, arc.front());
    for (std::size_t k = 1; k < arc.size(); ++k)
        triangle(middle, arc[k - 1], arc[k]);
    triangle(middle, arc.back(), c);
}

void PathShapeMesh::setTail() {
    if (_numVertices < 2 || _path.size() < 4)
        return;
    const Point centre{_path[0], _path[1]};
    const Point direction{signOf(centre.x - _path[2]), signOf(centre.y - _path[3])};
    // The first segment adds its a and b before anything else, so they are vertices 0 and 1.
    const Point from = vertexAt(0), to = vertexAt(1);
    const std::uint32_t middle = addVertex(centre);
    std::vector<std::uint32_t> arc;
    setArcVertices(centre, from, to, arc, direction, nullptr);
    triangle(middle, 0, arc.front());
    for (std::size_t k = 1; k < arc.size(); ++k)
        triangle(middle, arc[k - 1], arc[k]);
    triangle(middle, arc.back(), 1);
}

// Solves the two line equations by determinants: 0,0 to 10,0 and 5,-5 to 5,5 give determinant 100
// and the point 5,0. Parallel lines give none.
std::optional<PathShapeMesh::Point> PathShapeMesh::getLineIntersection1(Point a1, Point a2, Point b1, Point b2) {
    const double ea = a2.y - a1.y;
    const double fa = a1.x - a2.x;
    const double eb = b2.y - b1.y;
    const double fb = b1.x - b2.x;
    const double determinant = ea * fb - eb * fa;
    if (determinant == 0)
        return {};
    const double ga = a2.x * a1.y - a1.x * a2.y;
    const double gb = b2.x * b1.y - b1.x * b2.y;
    const Point x{(fa * gb - fb * ga) / determinant, (eb * ga - ea * gb) / determinant};
    if (std::isnan(x.x) || std::isnan(x.y))
        return {};
    const double lengthA = distance(a1.x, a1.y, a2.x, a2.y);
    const double lengthB = distance(b1.x, b1.y, b2.x, b2.y);
    // A point on the line lies within the segment only if it is no farther from either end than
    // the segment is long.
    if (distance(x.x, x.y, a1.x, a1.y) > lengthA || distance(x.x, x.y, a2.x, a2.y) > lengthA ||
        distance(x.x, x.y, b1.x, b1.y) > lengthB || distance(x.x, x.y, b2.x, b2.y) > lengthB)
        return {};
    // Merely touching at an end is not a crossing; the sides of adjoining segments often do.
    if (x == a1 || x == a2 || x == b1 || x == b2 || a1 == b1 || a2 == b2)
        return {};
    return x;
}

// The comparison is exact. A segment without length gives NaN here and so counts as false.
bool PathShapeMesh::isAntiParallel(Point a1, Point a2, Point b1, Point b2) {
    const double lengthA = std::sqrt(distance(a1.x, a1.y, a2.x, a2.y));
    const double lengthB = std::sqrt(distance(b1.x, b1.y, b2.x, b2.y));
    const Point u{(a2.x - a1.x) / lengthA, (a2.y - a1.y) / lengthA};
    const Point w{(b2.x - b1.x) / lengthB, (b2.y - b1.y) / lengthB};
    const bool parallel = std::abs(u.x) == std::abs(w.x) && std::abs(u.y) == std::abs(w.y);
    return parallel && (u.x != w.x || u.y != w.y);
}

// Thickness, colour and alpha stay for the next stroke.
void PathShapeMesh::clear() {
    _path.clear();
    _finalPath.clear();
    _meshedPath.clear();
    _vertices.clear();
    _indices.clear();
    _intersections.clear();
    _finalPathLength.clear();
    _verticesMap.clear();
    _indicesMap.clear();
    _intersectionsMap.clear();
    _prevCMap.clear();
    _prevDMap.clear();
    _prevRadMap.clear();
    _numVertices = 0;
}

void PathShapeMesh::dispose() {
    if (std::exchange(_isDisposed, true))
        return;
    clear();
    _sinTable.reset();
    _cosTable.reset();
}

} // namespace lm::drawcanvas
