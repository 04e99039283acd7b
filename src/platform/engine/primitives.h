#pragma once

/// Ready-made geometries, centred on the origin: `make<SphereGeometry>(SphereShape{.radius = 1})`.

#include "platform/engine/geometry.h"

namespace lm::engine {

struct PlaneShape {
    static constexpr const char* KIND = "PlaneGeometry";

    double width = 100;
    double height = 100;
    int segmentsW = 1;
    int segmentsH = 1;
    /// Lying flat and facing +y, the picture's top towards +z; otherwise standing and facing −z.
    bool yUp = true;
    bool doubleSided = false;

    void build(SubGeometry& target) const;
};

struct CubeShape {
    static constexpr const char* KIND = "CubeGeometry";

    double width = 100;
    double height = 100;
    double depth = 100;
    int segmentsW = 1;
    int segmentsH = 1;
    int segmentsD = 1;
    /// Cuts the picture into three by two tiles (front, right, back above left, top, bottom) in place of
    /// showing all of it on every face.
    bool tile6 = false;

    void build(SubGeometry& target) const;
};

struct SphereShape {
    static constexpr const char* KIND = "SphereGeometry";

    double radius = 50;
    /// Around the axis, and from pole to pole.
    int segmentsW = 16;
    int segmentsH = 12;
    /// The poles lie on the y axis; otherwise on the z axis.
    bool yUp = true;

    void build(SubGeometry& target) const;
};

/// Rings along the height, from the top down. A top radius of 0 makes it a cone.
struct CylinderShape {
    static constexpr const char* KIND = "CylinderGeometry";

    double topRadius = 50;
    double bottomRadius = 50;
    double height = 100;
    /// Around the axis, and along the height.
    int segmentsW = 16;
    int segmentsH = 1;
    bool topClosed = true;
    bool bottomClosed = true;
    /// The axis is y; otherwise z.
    bool yUp = true;

    void build(SubGeometry& target) const;
};

struct ConeShape {
    static constexpr const char* KIND = "ConeGeometry";

    /// Of the base; the tip is at the top.
    double radius = 50;
    double height = 100;
    int segmentsW = 16;
    int segmentsH = 1;
    bool bottomClosed = true;
    bool yUp = true;

    void build(SubGeometry& target) const;
};

/// A cylinder with round ends; `height` counts the ends.
struct CapsuleShape {
    static constexpr const char* KIND = "CapsuleGeometry";

    double radius = 50;
    double height = 100;
    int segmentsW = 16;
    /// From pole to pole.
    int segmentsH = 15;
    bool yUp = true;

    void build(SubGeometry& target) const;
};

/// A ring about the axis; `radius` reaches the middle of the tube.
struct TorusShape {
    static constexpr const char* KIND = "TorusGeometry";

    double radius = 50;
    double tubeRadius = 50;
    /// Around the ring, and around the tube.
    int segmentsR = 16;
    int segmentsT = 8;
    bool yUp = true;

    void build(SubGeometry& target) const;
};

/// A geometry that is built from a few numbers and remembers them.
template <class Shape>
class Primitive : public Geometry {
public:
    explicit Primitive(const Shape& shape = {}) {
        addSubGeometry(make<SubGeometry>());
        setShape(shape);
    }

    QString kind() const override { return Shape::KIND; }

    const Shape& shape() const { return _shape; }
    void setShape(const Shape& shape) {
        _shape = shape;
        if (!subGeometries().empty())
            _shape.build(*subGeometries().front());
    }

private:
    Shape _shape;
};

using PlaneGeometry = Primitive<PlaneShape>;
using CubeGeometry = Primitive<CubeShape>;
using SphereGeometry = Primitive<SphereShape>;
using CylinderGeometry = Primitive<CylinderShape>;
using ConeGeometry = Primitive<ConeShape>;
using CapsuleGeometry = Primitive<CapsuleShape>;
using TorusGeometry = Primitive<TorusShape>;

} // namespace lm::engine
