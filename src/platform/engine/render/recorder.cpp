/*
 * Walks a node tree and turns each visible entity whose box reaches the camera's frustum into
 * draws in the pass's opaque, blended and line lists. `record` first sets the eye, view and
 * projection, since the `Recorder` builds its frustum from them. During the walk, surfaces refer
 * by index to lightings that the pass shares among its draws, and the distance to the nearest box
 * is tracked. After it, the triangle lists are sorted and that distance gives the second
 * projection, with a tighter depth range.
 */
#include "platform/engine/render/recorder.h"

#include "platform/engine/billboard.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/xray_material.h"

#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

namespace lm::engine {
namespace {

// Stands in where a mesh has no material, or one that sets no colour of its own, and is given to
// the sky's faces.
constexpr Rgb BARE_MESH_COLOR = 0xCCCCCC;

/// The six planes around what a camera sees, facing inward.
class Frustum {
public:
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. So w + x >= 0
    // is a plane whose coefficients are row 3 plus row 0 of the matrix. glm indexes columns, hence
    // the transpose. The planes are not normalised, which is enough for a test of the sign.
    explicit Frustum(const Matrix4& sceneToClip) {
        const Matrix4 rows = glm::transpose(sceneToClip);
        _planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                   rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    }

    // Tests the corner farthest along each plane's normal. For the plane x + 1 >= 0 and a half
    // size of 1, a centre at x = -1.5 gives -1.5 + 1 + 1 = 0.5 and passes, one at -3 gives -1 and
    // fails. A box beyond a corner of the frustum can still pass, which costs a draw but loses
    // nothing.
    bool reaches(const Box& box) const {
        const Vector3 center = box.center(), half = box.size() * 0.5;
        return !box.isEmpty() && std::ranges::all_of(_planes, [&](const glm::dvec4& plane) {
            const Vector3 normal(plane);
            return glm::dot(normal, center) + glm::dot(glm::abs(normal), half) + plane.w >= 0;
        });
    }

private:
    std::array<glm::dvec4, 6> _planes;
};

/// The picker's lights in scene space; `frame` places lights whose transforms are in another space, such as the
/// camera's.
Lighting lightingOf(const LightPicker& picker, const Matrix4* frame) {
    Lighting lighting;
    for (const Ref<Light>& light : picker.lights()) {
        const Matrix4 placed = frame ? *frame * light->transform() : light->sceneTransform();
        // Summed over every light, also those that find no room below.
        lighting.ambient += channelsOf(light->ambientColor(), light->ambient());
        const glm::vec3 diffuse = channelsOf(light->color(), light->diffuse());
        const glm::vec3 specular = channelsOf(light->color(), light->specular());
        if (const auto* point = dynamic_cast<const PointLight*>(light.get())) {
            // Point lights past `MAX_LIGHTS` are dropped in the picker's order; directional ones
            // have a count of their own.
            if (lighting.pointCount < MAX_LIGHTS)
                lighting.point[lighting.pointCount++] = {transformPoint(placed, Vector3()), diffuse, specular,
                                                         glm::vec2(point->radius(), point->fallOff())};
        } else if (lighting.directionalCount < MAX_LIGHTS) {
            // Stored as the direction towards the light, the reverse of the way it shines.
            const Vector3 toLight = -glm::normalize(forwardOf(placed));
            lighting.directional[lighting.directionalCount++] = {toLight, diffuse, specular, {}};
        }
    }
    return lighting;
}

// Null when the array is too short for the part's vertices: 4 vertices with 3 floats each need 12,
// so 11 give null. Callers then go without the values rather than let the GPU read past their end.
Floats ifComplete(const Floats& values, const SubGeometry& part, std::size_t perVertex) {
    return values && values->size() >= part.vertexCount() * perVertex ? values : nullptr;
}

Pose poseOf(const SubGeometry& part) {
    return {part.positions(), ifComplete(part.normals(), part, 3)};
}

const SubGeometry& partOr(const Ref<Geometry>& geometry, std::size_t index, const SubGeometry& fallback) {
    return geometry && index < geometry->subGeometries().size() ? *geometry->subGeometries()[index] : fallback;
}

/// Holds every blended vertex, also for a weight outside 0 to 1.
Box blendedBounds(const Box& base, const Box& target, double weight) {
    // With base 0 to 2, target 4 to 6 and weight 2, the centre is 1 * -1 + 5 * 2 = 9 and the half
    // size (2 * 1 + 2 * 2) * 0.5 = 3, so 6 to 12. Without the absolute values the half size would
    // be 1, too small for the blended vertices.
    const Vector3 center = glm::mix(base.center(), target.center(), weight);
    const Vector3 half = (base.size() * std::abs(1 - weight) + target.size() * std::abs(weight)) * 0.5;
    return {center - half, center + half};
}

// Serves one walk for one pass, which must outlive it and have its view and projection set before
// construction.
class Recorder {
public:
    Recorder(const Camera& camera, RenderPass& pass, const LightPicker* cameraLights)
        : _pass(pass), _eye(camera.scenePosition()), _cameraTransform(camera.sceneTransform()),
          _frustum(pass.projection * pass.view), _far(camera.lens()->farPlane()), _cameraLights(cameraLights) {}

    /// Parents first and siblings in order, in a loop however deep the tree; a hidden node hides what is below it.
    void add(Node& root) {
        std::vector<Node*> pending{&root};
        while (!pending.empty()) {
            Node& node = *pending.back();
            pending.pop_back();
            if (!node.visible())
                continue;
            if (Entity* entity = node.asEntity(); entity && addEntity(*entity))
                _gathered.emplace_back(entity);
            // Pushed last to first, because the stack hands back the last one pushed: the first
            // child is visited next, with all that is below it, before its siblings.
            for (auto child = node.children().rbegin(); child != node.children().rend(); ++child)
                pending.push_back(child->get());
        }
    }

    double nearestDistance() const { return _nearest; }
    // Moves the list out, so it is good for one call after the walk.
    std::vector<Weak<Entity>> takeGathered() { return std::move(_gathered); }

private:
    /// Each of the `add` functions answers whether anything of the entity is in sight.
    bool addEntity(const Entity& entity) {
        if (const auto* mesh = dynamic_cast<const Mesh*>(&entity))
            return addMesh(*mesh);
        if (const auto* sky = dynamic_cast<const SkyBox*>(&entity))
            return addSkyBox(*sky);
        if (const auto* board = dynamic_cast<const Billboard*>(&entity))
            return addBillboard(*board);
        const auto* lines = dynamic_cast<const LineSet*>(&entity);
        return lines && addLines(*lines);
    }

    // Also records the nearest distance, so it is asked only after the checks that there is
    // something to draw: an empty entity would otherwise pull the fitted near plane closer.
    bool isInSight(const Box& sceneBox) {
        if (!_frustum.reaches(sceneBox))
            return false;
        _nearest = std::min(_nearest, sceneBox.distanceTo(_eye));
        return true;
    }

    bool addLines(const LineSet& lines) {
        if (lines.corners()->empty() || !isInSight(lines.bounds().transformed(lines.sceneTransform())))
            return false;
        _pass.lines.push_back({lines.sceneTransform(), lines.corners()});
        return true;
    }

    bool addBillboard(const Billboard& board) {
        auto faced = board.face(_cameraTransform);
        if (!faced || !isInSight(board.bounds().transformed(board.sceneTransform())))
            return false;
        auto& [quads, outline] = *faced;
        if (quads.indices) {
            // Set before the push, which moves the quads away; the sort in `record` goes by it.
            quads.distance = glm::distance(board.scenePosition(), _eye);
            (quads.surface.blended ? _pass.blended : _pass.opaque).push_back(std::move(quads));
        }
        if (outline.corners && !outline.corners->empty())
            _pass.lines.push_back(std::move(outline));
        return true;
    }

    /// Around the eye, as far out as the lens reaches with its corners, and drawn first, so that the rest covers it.
    bool addSkyBox(const SkyBox& sky) {
        if (!sky.cubeMap())
            return false;
        // A cube of half side 1 at this scale has its corners at 0.55 * √3, about 0.95 of the far
        // distance, and so stays within it.
        const Matrix4 around = glm::scale(translation(_eye), Vector3(_far * 0.55));
        for (std::size_t face = 0; face < 6; ++face) {
            const SubGeometry& part = *SkyBox::faceGeometries()[face];
            TriangleDraw draw{.transform = around,
                              .base = poseOf(part),
                              .target = poseOf(part),
                              .uvs = part.uvs(),
                              .indices = part.indices(),
                              .distance = Infinity};
            draw.surface.color = channelsOf(BARE_MESH_COLOR);
            if (const Ref<Texture>& picture = sky.cubeMap()->faces()[face]; picture && picture->sharedPixels())
                draw.surface.texture = {picture->sharedPixels(), false, false, true};
            _pass.opaque.push_back(std::move(draw));
        }
        // Surrounding the eye, it needs no frustum test, and it leaves `_nearest` alone so that it
        // has no say in the fitted depth range.
        return true;
    }

    bool addMesh(const Mesh& mesh) {
        bool inSight = false;
        for (std::size_t index = 0; const Ref<SubMesh>& subMesh : mesh.subMeshes())
            inSight |= addSubMesh(mesh, *subMesh, index++);
        return inSight;
    }

    bool addSubMesh(const Mesh& mesh, const SubMesh& subMesh, std::size_t index) {
        const VertexBlend* blend = mesh.vertexBlend().get();
        const SubGeometry& own = *subMesh.subGeometry();
        const SubGeometry& base = blend ? partOr(blend->base(), index, own) : own;
        const SubGeometry& other = blend ? partOr(blend->target(), index, base) : base;
        // Vertices are blended pair by pair, so a target with another vertex count is replaced by
        // the base, and the blend then yields the base at any weight.
        const SubGeometry& target = other.vertexCount() == base.vertexCount() ? other : base;
        const double weight = blend ? blend->weight() : 0;
        if (base.triangleCount() == 0)
            return false;
        // Blended in the mesh's own space, as the vertices are, and only then moved into the
        // scene.
        const Box box = blendedBounds(base.bounds(), target.bounds(), weight).transformed(mesh.sceneTransform());
        if (!isInSight(box))
            return false;

        TriangleDraw draw{.transform = mesh.sceneTransform(),
                          .base = poseOf(base),
                          .target = poseOf(target),
                          .targetWeight = static_cast<float>(weight),
                          .uvs = ifComplete(base.uvs(), base, 2),
                          .uvScale = base.uvScale(),
                          .indices = base.indices(),
                          .surface =
                              surfaceOf(subMesh.material() ? subMesh.material().get() : mesh.material().get(), box),
                          .distance = glm::distance(box.center(), _eye)};
        // Lighting needs the normals of both poses; with either missing, the part is drawn unlit.
        if (!draw.base.normals || !draw.target.normals)
            draw.surface.lighting.reset();
        (draw.surface.blended ? _pass.blended : _pass.opaque).push_back(std::move(draw));
        return true;
    }

    Surface surfaceOf(const Material* material, const Box& sceneBox) {
        Surface surface;
        surface.color = channelsOf(BARE_MESH_COLOR);
        // Returns before any lights are chosen, so a mesh without a material is unlit even when
        // the camera has lights.
        if (!material)
            return surface;

        if (const auto* textured = dynamic_cast<const TextureMaterial*>(material); textured && textured->texture()) {
            surface.texture = {textured->texture()->sharedPixels(), textured->mipmap(), textured->repeat(),
                               textured->smooth()};
            if (const auto& inking = textured->inking()) {
                surface.color = channelsOf(inking->paper);
                surface.ink = channelsOf(inking->ink);
            }
        } else if (const auto* colored = dynamic_cast<const ColorMaterial*>(material))
            surface.color = channelsOf(colored->color());

        if (const ColorTransform* tint = material->colorTransform().get()) {
            surface.multiplier = {tint->redMultiplier, tint->greenMultiplier, tint->blueMultiplier,
                                  tint->alphaMultiplier};
            // Offsets come on a scale of 0 to 255 and colours here run from 0 to 1: 51 becomes
            // 0.2.
            surface.offset = glm::vec4(tint->redOffset, tint->greenOffset, tint->blueOffset, tint->alphaOffset) / 255.F;
        }
        surface.multiplier.w *= static_cast<float>(material->alpha());
        // Translucency can come from either factor: a tint's alpha of 0.8 with a material's of 0.5
        // gives 0.4, which must be blended even if the material does not ask for it.
        surface.blended = material->alphaBlending() || surface.multiplier.w < 1 || surface.offset.w < 0;
        surface.bothSides = material->bothSides();
        surface.ambient = channelsOf(material->ambientColor(), material->ambient());
        surface.specular = channelsOf(material->specularColor(), material->specular());
        surface.gloss = static_cast<float>(material->gloss());
        // The material's own lights win; a picker without lights counts as none and falls through
        // to the camera's.
        if (const LightPicker* picker = material->lightPicker().get(); picker && !picker->lights().empty())
            surface.lighting = lightingIndex(*picker, sceneBox);
        else if (_cameraLights && !_cameraLights->lights().empty() && !dynamic_cast<const XRayMaterial*>(material))
            // The x-ray look is a flat veil: shaded, it would read as a solid part.
            surface.lighting = lightingIndex(*_cameraLights, sceneBox);
        return surface;
    }

    /// The picker's lights without the point lights that fall off before they reach the box: the shader spends as
    /// much on a light that gives nothing as on one that shines.
    std::size_t lightingIndex(const LightPicker& picker, const Box& sceneBox) {
        // Each picker's lights are converted once in a walk and then found by the picker's
        // address. Those of the camera's picker are placed relative to the camera.
        auto known = std::ranges::find(_pickers, &picker, &std::pair<const LightPicker*, Lighting>::first);
        if (known == _pickers.end())
            known = _pickers.insert(
                known, {&picker, lightingOf(picker, &picker == _cameraLights ? &_cameraTransform : nullptr)});
        // A copy, since the trimming below holds for this box only and the next part starts from
        // the full set.
        Lighting lighting = known->second;
        // `range.y` is the fall-off distance: at 10, a light 12 away from the box is dropped and
        // one 8 away stays.
        const auto unreached = std::ranges::remove_if(
            lighting.point.begin(), lighting.point.begin() + lighting.pointCount,
            [&](const LightSource& light) { return sceneBox.distanceTo(light.vector) >= light.range.y; });
        // Slots past the count are reset because the search below compares whole lightings;
        // leftovers there would keep equal ones from matching.
        std::fill(unreached.begin(), unreached.end(), LightSource{});
        lighting.pointCount -= static_cast<int>(unreached.size());

        // Parts with equal lights share one entry, which lets the renderer skip setting the same
        // lights again. An index stays valid when the vector grows, where a pointer might not.
        const auto index =
            static_cast<std::size_t>(std::ranges::find(_pass.lightings, lighting) - _pass.lightings.begin());
        if (index == _pass.lightings.size())
            _pass.lightings.push_back(lighting);
        return index;
    }

    RenderPass& _pass;
    Vector3 _eye;
    Matrix4 _cameraTransform;
    Frustum _frustum;
    double _far;
    const LightPicker* _cameraLights;
    // Stays infinite when no box was in sight.
    double _nearest = Infinity;
    std::vector<std::pair<const LightPicker*, Lighting>> _pickers;
    std::vector<Weak<Entity>> _gathered;
};

} // namespace

std::vector<Weak<Entity>> record(Scene& scene, Camera& camera, RenderPass& pass) {
    const Lens& lens = *camera.lens();
    const double aspect = pass.viewport.width() / pass.viewport.height();
    pass.eye = camera.scenePosition();
    pass.view = camera.inverseSceneTransform();
    // Uses the lens's own near plane, as the nearest distance is not known until the walk is done.
    pass.projection = lens.projection(aspect, lens.nearPlane());

    Recorder recorder(camera, pass, scene.useCameraLights() ? scene.cameraLights().get() : nullptr);
    recorder.add(scene);
    // A camera within the scene was already reached by the walk; adding it again would draw its
    // children twice.
    if (!scene.contains(camera))
        recorder.add(camera);
    // Near to far, so that the depth test can reject what is hidden. The sky's infinite distance
    // puts it behind the other draws of this list.
    std::ranges::stable_sort(pass.opaque, std::less(), &TriangleDraw::distance);
    // Far to near, as blending needs what lies behind to be drawn already. The stable sort keeps
    // tree order among equal distances.
    std::ranges::stable_sort(pass.blended, std::greater(), &TriangleDraw::distance);

    // Halved, to leave room for rounding and for a camera that is scaled a little.
    const double emptyDepth = std::min(lens.leastDepthAt(recorder.nearestDistance(), aspect), lens.farPlane()) / 2;
    // Pushing the near plane out spends the depth buffer's precision where something is drawn. A
    // least depth of 100 gives 50; with a near plane of 1, a least depth of 1 would give 0.5, and
    // the lens's own 1 is kept.
    pass.fittedProjection = lens.projection(aspect, std::max(lens.nearPlane(), emptyDepth));
    return recorder.takeGathered();
}

} // namespace lm::engine
