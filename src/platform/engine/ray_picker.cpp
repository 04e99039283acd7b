/*
 * Finds the nearest entity along a ray in two stages. First the ray is taken into the space of
 * each eligible entity and those whose bounds it meets are collected; then they are visited from
 * the nearest on, and refine swaps a bounds hit for a triangle hit where that is wanted. Distances
 * of different entities are compared directly, so a transformed ray must not have its direction
 * normalised.
 */
#include "platform/engine/ray_picker.h"

#include "platform/engine/mesh.h"
#include "platform/engine/view.h"

#include <algorithm>
#include <array>

namespace lm::engine {
namespace {

using Corners = std::array<std::size_t, 3>;

struct Crossing {
    double distance;
    /// The share of each corner in the point.
    Vector3 weights;
    Vector3 normal;
};

std::optional<Crossing> cross(const Ray& ray, const SubGeometry& part, const Corners& corners, bool bothSides) {
    // Rounding must not let a ray slip between two triangles that share an edge.
    constexpr double SEAM = 1e-9;
    const Vector3 first = part.vertex(corners[0]);
    const Vector3 toSecond = part.vertex(corners[1]) - first, toThird = part.vertex(corners[2]) - first;
    const Vector3 normal = glm::cross(toSecond, toThird);
    // Positive when the ray runs against the normal and so meets the front. Zero means a ray
    // parallel to the triangle or a triangle without area, and is refused before it can become a
    // divisor.
    const double facing = -glm::dot(ray.direction, normal);
    if (facing == 0 || (facing < 0 && !bothSides))
        return std::nullopt;

    const Vector3 offset = ray.origin - first;
    const Vector3 swept = glm::cross(offset, ray.direction);
    // For corners (0, 0, 0), (1, 0, 0), (0, 1, 0) and a ray from (0.25, 0.25, 2) along (0, 0, -1),
    // facing is 1, second and third are 0.25 and distance is 2.
    const double second = glm::dot(toThird, swept) / facing, third = -glm::dot(toSecond, swept) / facing;
    const double distance = glm::dot(offset, normal) / facing;
    // Written as a negation so that a NaN, which fails these comparisons, counts as a miss.
    if (!(second >= -SEAM && third >= -SEAM && second + third <= 1 + SEAM && distance >= 0))
        return std::nullopt;
    return Crossing{distance, {1 - second - third, second, third}, glm::normalize(normal)};
}

std::optional<Vector2> uvAt(const SubGeometry& part, const Corners& corners, const Vector3& weights) {
    if (!part.uvs() || part.uvs()->size() < part.vertexCount() * 2)
        return std::nullopt;
    const auto uvOf = [&uvs = *part.uvs()](std::size_t index) { return Vector2(uvs[index * 2], uvs[index * 2 + 1]); };
    return (uvOf(corners[0]) * weights.x + uvOf(corners[1]) * weights.y + uvOf(corners[2]) * weights.z) *
           part.uvScale();
}

/// Moves a hit on the mesh's bounds on to its nearest triangle.
std::optional<Hit> refine(const Mesh& mesh, const Hit& onBounds) {
    std::optional<Hit> best;
    const Ray& ray = onBounds.localRay;
    for (const Ref<SubMesh>& subMesh : mesh.subMeshes()) {
        const SubGeometry& part = *subMesh->subGeometry();
        const Ref<Material>& material = subMesh->material() ? subMesh->material() : mesh.material();
        // With no material on the part or the mesh, back faces are passed over.
        const bool bothSides = material && material->bothSides();
        for (std::size_t first = 0; first < part.triangleCount() * 3; first += 3) {
            const std::vector<std::uint32_t>& indices = *part.indices();
            const Corners corners{indices[first], indices[first + 1], indices[first + 2]};
            const std::optional<Crossing> found = cross(ray, part, corners, bothSides);
            if (found && (!best || found->distance < best->distance))
                best = Hit{onBounds.entity,         found->distance, ray,
                           ray.at(found->distance), found->normal,   uvAt(part, corners, found->weights)};
        }
    }
    return best;
}

} // namespace

RayPicker::RayPicker(Precision precision, Filter filter)
    : _precision(precision), _filter(filter ? std::move(filter) : Filter(&Entity::acceptsMouse)) {}

std::optional<Hit> RayPicker::pick(const View& view, QPointF point) const {
    if (!QRectF(0, 0, view.width(), view.height()).contains(point))
        return std::nullopt;
    return nearest(view.gatheredEntities(), view.rayThrough(point));
}

std::optional<Hit> RayPicker::pick(Node& root, const Ray& ray) const {
    std::vector<Ref<Entity>> entities;
    root.visit([&entities](Node& node) {
        if (Entity* entity = node.asEntity())
            entities.push_back(ref(entity));
    });
    return nearest(entities, ray);
}

std::optional<Hit> RayPicker::nearest(const std::vector<Ref<Entity>>& entities, const Ray& ray) const {
    std::vector<Hit> candidates;
    for (const Ref<Entity>& entity : entities) {
        if (!_filter(*entity) || !entity->isShown())
            continue;
        const Ray localRay = ray.transformed(entity->inverseSceneTransform());
        if (const std::optional<double> entry = entity->entryDistance(localRay))
            candidates.push_back({entity, *entry, localRay, localRay.at(*entry), {}, {}});
    }
    std::ranges::stable_sort(candidates, {}, &Hit::distance);

    std::optional<Hit> best;
    for (const Hit& candidate : candidates) {
        // No triangle is nearer than the bounds around it. With entries at 2, 5 and 9 and a
        // triangle of the first hit at 6, the second is still tested; if that is hit at 5.5, the
        // third is not.
        if (best && best->distance <= candidate.distance)
            break;
        const auto* mesh = dynamic_cast<const Mesh*>(candidate.entity.get());
        std::optional<Hit> hit;
        // A mesh tested by triangle may miss although its bounds were met, and then it hides
        // nothing behind it. It can also be hit from inside its bounds, which the other branch
        // refuses by asking for a distance above 0.
        if (mesh && (_precision == Precision::Triangles || mesh->picksByTriangle()))
            hit = refine(*mesh, candidate);
        else if (candidate.distance > 0)
            hit = candidate;
        if (hit && (!best || hit->distance < best->distance))
            best = hit;
    }
    return best;
}

} // namespace lm::engine
