#pragma once

#include "platform/engine/entity.h"

#include <QPointF>

#include <functional>

namespace lm::engine {

class View;

/// Where a ray met an entity.
struct Hit {
    Ref<Entity> entity;
    /// Along the ray, in lengths of its direction.
    double distance = 0;
    /// The ray and the point it reached, in the entity's own space.
    Ray localRay;
    Vector3 localPosition;
    /// Only known when a triangle was hit.
    std::optional<Vector3> localNormal;
    std::optional<Vector2> uv;

    Vector3 scenePosition() const { return transformPoint(entity->sceneTransform(), localPosition); }
};

/// Finds the nearest shown entity along a ray.
class RayPicker {
public:
    enum class Precision {
        /// An entity is hit where the ray enters its box, but not when the ray starts inside. Meshes that
        /// ask for it (`picksByTriangle`) are tested by triangle all the same.
        Bounds,
        /// Every mesh is hit at its nearest visible triangle.
        Triangles,
    };
    using Filter = std::function<bool(const Entity&)>;

    /// With no filter it considers the entities that accept the mouse; with one, those that the filter lets through.
    explicit RayPicker(Precision precision = Precision::Bounds, Filter filter = {});

    /// Among what the view drew last, under a point in the view's own pixels; nothing outside its rectangle.
    std::optional<Hit> pick(const View& view, QPointF point) const;
    /// Among a node and its descendants, along a ray in scene space.
    std::optional<Hit> pick(Node& root, const Ray& ray) const;

private:
    std::optional<Hit> nearest(const std::vector<Ref<Entity>>& entities, const Ray& ray) const;

    Precision _precision;
    Filter _filter;
};

} // namespace lm::engine
