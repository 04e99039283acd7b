/*
 * Mirrors engine objects into the value objects of a scene document. createAsset picks the value
 * class from the object's dynamic type, updateAsset refills a value that exists, and both hand
 * over to a fill method for that kind. The fill methods copy plain settings and go through valueOf
 * or GetAsset for the objects referred to, so one call can lead through a whole graph. The base
 * GetAsset answers null, which leaves the lookup to a subclass. Name counters and hook groups
 * stand at file level, outside the factory; Clear resets the counters and drops the defaults but
 * leaves the hooks registered.
 */
#include "scene_format/mirroring_factory.h"

#include "platform/core/global.h"
#include "platform/engine/animation_data.h"
#include "platform/engine/animation_state.h"
#include "platform/engine/camera.h"
#include "platform/engine/defaults.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/off_center_lens.h"
#include "platform/engine/primitives.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/texture_projector.h"
#include "platform/engine/wireframes.h"

#include <QUuid>
#include <map>

namespace lm::scene {

using namespace engine;

namespace {

// The last number given out for each kind of unnamed object. A kind that is not in the map yet
// starts at 0, so its first name ends in 1.
Global<std::map<QString, int>> nameCounters;

// The two lists do not run in parallel: makers stay in order of registration and serve to
// recognise a repeated one, while hooks are kept sorted by priority.
struct HookGroup {
    std::vector<HooksFactory::Maker> makers;
    std::vector<std::unique_ptr<IHook>> hooks;
};
Global<std::map<QString, HookGroup>> hookGroups;

// Answers null when the object is of another class. An object of a derived class also passes as
// its base, which is why the order of the tests in createAsset and updateAsset matters.
template <class T>
const T* is(const Asset& object) {
    return dynamic_cast<const T*>(&object);
}

// Callers dereference the object as a LineSet once this holds, so a class added here must derive
// from LineSet.
bool isWireframe(const Asset& object) {
    return is<WireBox>(object) || is<WireframePrimitive>(object);
}

} // namespace

// A maker identifies its hook: registering the same one twice in a group has no effect, and the
// hook is created once, here, not at each filter call.
void HooksFactory::registerHook(const QString& group, Maker maker) {
    HookGroup& hooks = (*hookGroups)[group];
    if (std::ranges::find(hooks.makers, maker) != hooks.makers.end())
        return;
    hooks.makers.push_back(maker);
    hooks.hooks.push_back(maker());
    // Lower priorities run first, and the stable sort keeps equal ones in order of registration.
    // Hooks registered with priorities 5, 1 and 5 run as second, first, third.
    std::ranges::stable_sort(hooks.hooks, {}, &IHook::priority);
}

void HooksFactory::filter(const QString& group, LM_SmartFactoryModelBase& factory, MeshVO& mesh,
                          const engine::Mesh& engineMesh) {
    // Looks the group up with find because operator[] would add an empty group for each unknown
    // name.
    const auto found = hookGroups->find(group);
    if (found == hookGroups->end())
        return;
    // A hook must not register another hook in the same group from within filter: that would grow
    // and reorder the vector this loop is walking.
    for (const auto& hook : found->second.hooks)
        hook->filter(factory, mesh, engineMesh);
}

// The hook for a subclass to map an engine object to its value. As it stands here it finds
// nothing, and fillContainer then leaves out every child.
Ref<AssetVO> LM_SmartFactoryModelBase::GetAsset(const Ref<engine::Asset>&) {
    return nullptr;
}

// Like the other two accessors, this creates whichever defaults are missing before it answers. The
// result refers to the member itself, so after Clear the same reference is empty until an accessor
// is called again.
const Ref<MaterialVO>& LM_SmartFactoryModelBase::defaultMaterial() {
    createDefaults();
    return _defaultMaterial;
}

const Ref<TextureVO>& LM_SmartFactoryModelBase::defaultTexture() {
    createDefaults();
    return _defaultTexture;
}

const Ref<CubeTextureVO>& LM_SmartFactoryModelBase::defaultCubeTexture() {
    createDefaults();
    return _defaultCubeTexture;
}

// Each default is built once and kept until Clear. The results of valueOf are used without a null
// test, so the lookup has to answer a value of the right type for these three objects.
void LM_SmartFactoryModelBase::createDefaults() {
    // The engine's shared objects keep their own names: renaming them would change them for every user.
    if (!_defaultTexture) {
        // The value is renamed after mirroring because fillTexture takes over the engine object's
        // name whenever it has one.
        _defaultTexture = valueOf<TextureVO>(engine::defaultTexture());
        _defaultTexture->setIsDefault(true);
        _defaultTexture->name = "Default";
    }
    if (!_defaultMaterial) {
        const Ref<TextureMaterial>& material = engine::defaultMaterial();
        // Repeat is switched on before mirroring so that fillMaterial reads it as true. This
        // changes the engine's shared material itself, not just its value.
        material->setRepeat(true);
        _defaultMaterial = valueOf<MaterialVO>(material);
        _defaultMaterial->setIsDefault(true);
        _defaultMaterial->name = "Default";
    }
    if (!_defaultCubeTexture) {
        // This cube belongs to the factory alone, so it may be named before mirroring, and
        // fillAsset then carries the name over. All six faces show the same board.
        const QImage board = checkerboard(8, 0xFFFFFF, 0x000000);
        auto cube = make<CubeTexture>(std::array<QImage, 6>{board, board, board, board, board, board});
        cube->setName("CubeDefault");
        _defaultCubeTexture = valueOf<CubeTextureVO>(cube);
        _defaultCubeTexture->setIsDefault(true);
    }
}

// Ends one run of naming: unnamed objects are numbered from 1 again, and the defaults are mirrored
// afresh on next use. Values handed out earlier keep their names, so new ones can repeat them.
void LM_SmartFactoryModelBase::Clear() {
    _defaultMaterial.reset();
    _defaultTexture.reset();
    _defaultCubeTexture.reset();
    nameCounters->clear();
}

// Makes a new value on every call and does not look for an earlier one; finding the value that
// already belongs to an object is the caller's part. Null means no object, a node that is not
// mirrored, or a class without a value type.
Ref<AssetVO> LM_SmartFactoryModelBase::createAsset(const Ref<engine::Asset>& given) {
    if (!given)
        return nullptr;
    const Asset& object = *given;
    // Asked before the type tests, so that it holds for every kind of node, meshes and lights
    // included.
    if (const auto* node = is<Node>(object); node && !node->isMirrored())
        return nullptr;
    // Creates an empty value, fills it and returns it as its base class. The value type cannot be
    // deduced from the argument, hence the explicit template call at each use.
    const auto made = [&]<class T>(auto fill) -> Ref<AssetVO> {
        auto asset = make<T>();
        fill(asset);
        return asset;
    };
    // The special classes come before the general ones. A wireframe is also a LineSet and a
    // LineSet is also a Node, so testing in the other order would turn a wireframe into a plain
    // segment set or container.
    if (isWireframe(object))
        return made.template operator()<WireframeVO>([&](const auto& vo) { fillWireframe(*vo, *is<LineSet>(object)); });
    if (const auto* lines = is<LineSet>(object))
        return made.template operator()<SegmentSetVO>([&](const auto& vo) { fillSegmentSet(*vo, *lines); });
    // Passes the reference rather than the bare object because fillMesh hands it on to the
    // sub-meshes as their parent. Shadow methods and animators likewise store references to
    // themselves elsewhere.
    if (const auto* mesh = is<Mesh>(object))
        return made.template operator()<MeshVO>([&](const auto& vo) { fillMesh(vo, *mesh); });
    if (const auto* light = is<Light>(object))
        return made.template operator()<LightVO>([&](const auto& vo) { fillLight(vo, *light); });
    if (const auto* sky = is<SkyBox>(object))
        return made.template operator()<SkyBoxVO>([&](const auto& vo) { fillSkyBox(*vo, *sky); });
    if (const auto* projector = is<TextureProjector>(object))
        return made.template operator()<TextureProjectorVO>(
            [&](const auto& vo) { fillTextureProjector(*vo, *projector); });
    if (const auto* camera = is<Camera>(object))
        return made.template operator()<CameraVO>([&](const auto& vo) { fillCamera(*vo, *camera); });
    // Catches the nodes that none of the tests above took. They keep their transform and children,
    // but nothing of what a more special class adds.
    if (const auto* node = is<Node>(object))
        return made.template operator()<ContainerVO>([&](const auto& vo) { fillContainer(*vo, *node); });
    if (const auto* material = is<Material>(object))
        return made.template operator()<MaterialVO>([&](const auto& vo) { fillMaterial(*vo, *material); });
    if (const auto* texture = is<Texture>(object))
        return made.template operator()<TextureVO>([&](const auto& vo) { fillTexture(*vo, *texture); });
    if (const auto* geometry = is<Geometry>(object))
        return made.template operator()<GeometryVO>([&](const auto& vo) { fillGeometry(*vo, *geometry); });
    if (const auto* sub = is<SubGeometry>(object))
        return made.template operator()<SubGeometryVO>([&](const auto& vo) { fillSubGeometry(*vo, *sub); });
    // An animation state has no value class of its own; a plain AssetVO carries its name.
    if (is<AnimationState>(object))
        return made.template operator()<AssetVO>([&](const auto& vo) { fillAnimationState(*vo, object); });
    if (is<SkeletonPose>(object))
        return made.template operator()<SkeletonPoseVO>([&](const auto& vo) { fillSkeletonPose(*vo, object); });
    if (is<Skeleton>(object))
        return made.template operator()<SkeletonVO>([&](const auto& vo) { fillSkeleton(*vo, object); });
    if (is<ShadowMapMethod>(object))
        return made.template operator()<ShadowMethodVO>([&](const auto& vo) { fillShadowMethod(vo, object); });
    if (const auto* subMesh = is<SubMesh>(object))
        return made.template operator()<SubMeshVO>([&](const auto& vo) { fillSubMesh(*vo, *subMesh); });
    if (is<EffectMethod>(object))
        return made.template operator()<EffectVO>([&](const auto& vo) { fillEffectMethod(*vo, object); });
    if (const auto* picker = is<LightPicker>(object))
        return made.template operator()<LightPickerVO>([&](const auto& vo) { fillLightPicker(*vo, *picker); });
    if (const auto* cube = is<CubeTexture>(object))
        return made.template operator()<CubeTextureVO>([&](const auto& vo) { fillCubeTexture(*vo, *cube); });
    if (is<ShadowMapper>(object))
        return made.template operator()<ShadowMapperVO>([&](const auto& vo) { fillShadowMapper(*vo, object); });
    if (is<ShadingMethod>(object))
        return made.template operator()<ShadingMethodVO>([&](const auto& vo) { fillShadingMethod(*vo, object); });
    if (is<AnimationNode>(object))
        return made.template operator()<AnimationNodeVO>([&](const auto& vo) { fillAnimationNode(*vo, object); });
    if (is<AnimationSet>(object))
        return made.template operator()<AnimationSetVO>([&](const auto& vo) { fillAnimationSet(*vo, object); });
    if (const auto* lens = is<Lens>(object))
        return made.template operator()<LensVO>([&](const auto& vo) { fillLens(*vo, *lens); });
    if (is<Animator>(object))
        return made.template operator()<AnimatorVO>([&](const auto& vo) { fillAnimator(vo, object); });
    return nullptr;
}

// Refills a value in place, so that references to it stay valid. The class of the value and that
// of the object must both fit a branch; a MeshVO given a Light, for instance, answers null and
// stays as it was. Unlike createAsset, this does not ask whether a node is mirrored.
Ref<AssetVO> LM_SmartFactoryModelBase::updateAsset(const Ref<AssetVO>& asset, const Ref<engine::Asset>& given) {
    if (!asset || !given)
        return nullptr;
    const Asset& object = *given;
    // The branches follow the order of createAsset, for the same reason. A new kind needs its
    // branch at the matching place in both methods.
    if (const auto vo = as<WireframeVO>(asset); vo && isWireframe(object))
        fillWireframe(*vo, *is<LineSet>(object));
    else if (const auto vo = as<SegmentSetVO>(asset); vo && is<LineSet>(object))
        fillSegmentSet(*vo, *is<LineSet>(object));
    else if (const auto vo = as<MeshVO>(asset); vo && is<Mesh>(object))
        fillMesh(vo, *is<Mesh>(object));
    else if (const auto vo = as<LightVO>(asset); vo && is<Light>(object))
        fillLight(vo, *is<Light>(object));
    else if (const auto vo = as<SkyBoxVO>(asset); vo && is<SkyBox>(object))
        fillSkyBox(*vo, *is<SkyBox>(object));
    else if (const auto vo = as<TextureProjectorVO>(asset); vo && is<TextureProjector>(object))
        fillTextureProjector(*vo, *is<TextureProjector>(object));
    else if (const auto vo = as<CameraVO>(asset); vo && is<Camera>(object))
        fillCamera(*vo, *is<Camera>(object));
    else if (const auto vo = as<ContainerVO>(asset); vo && is<Node>(object))
        fillContainer(*vo, *is<Node>(object));
    else if (const auto vo = as<MaterialVO>(asset); vo && is<Material>(object))
        fillMaterial(*vo, *is<Material>(object));
    else if (const auto vo = as<TextureVO>(asset); vo && is<Texture>(object))
        fillTexture(*vo, *is<Texture>(object));
    else if (const auto vo = as<GeometryVO>(asset); vo && is<Geometry>(object))
        fillGeometry(*vo, *is<Geometry>(object));
    else if (const auto vo = as<SubGeometryVO>(asset); vo && is<SubGeometry>(object))
        fillSubGeometry(*vo, *is<SubGeometry>(object));
    else if (is<AnimationState>(object))
        fillAnimationState(*asset, object);
    else if (const auto vo = as<SkeletonPoseVO>(asset); vo && is<SkeletonPose>(object))
        fillSkeletonPose(*vo, object);
    else if (const auto vo = as<SkeletonVO>(asset); vo && is<Skeleton>(object))
        fillSkeleton(*vo, object);
    else if (const auto vo = as<ShadowMethodVO>(asset); vo && is<ShadowMapMethod>(object))
        fillShadowMethod(vo, object);
    else if (const auto vo = as<SubMeshVO>(asset); vo && is<SubMesh>(object))
        fillSubMesh(*vo, *is<SubMesh>(object));
    else if (const auto vo = as<EffectVO>(asset); vo && is<EffectMethod>(object))
        fillEffectMethod(*vo, object);
    else if (const auto vo = as<LightPickerVO>(asset); vo && is<LightPicker>(object))
        fillLightPicker(*vo, *is<LightPicker>(object));
    else if (const auto vo = as<CubeTextureVO>(asset); vo && is<CubeTexture>(object))
        fillCubeTexture(*vo, *is<CubeTexture>(object));
    else if (const auto vo = as<ShadowMapperVO>(asset); vo && is<ShadowMapper>(object))
        fillShadowMapper(*vo, object);
    else if (const auto vo = as<ShadingMethodVO>(asset); vo && is<ShadingMethod>(object))
        fillShadingMethod(*vo, object);
    else if (const auto vo = as<AnimationNodeVO>(asset); vo && is<AnimationNode>(object))
        fillAnimationNode(*vo, object);
    else if (const auto vo = as<AnimationSetVO>(asset); vo && is<AnimationSet>(object))
        fillAnimationSet(*vo, object);
    else if (const auto vo = as<LensVO>(asset); vo && is<Lens>(object))
        fillLens(*vo, *is<Lens>(object));
    else if (const auto vo = as<AnimatorVO>(asset); vo && is<Animator>(object))
        fillAnimator(vo, object);
    else
        return nullptr;
    return asset;
}

// Settles the name. The engine's own name wins, even over one made up earlier; failing that, a
// name the value already has stays. "undefined" and the empty text both count as having none.
void LM_SmartFactoryModelBase::fillAsset(AssetVO& asset, const Asset& object) {
    if (!object.name().isEmpty()) {
        asset.name = object.name();
        return;
    }
    // A refill keeps the name that the first fill made up, so that a name does not change from one export to the next.
    if (asset.name != "undefined" && !asset.name.isEmpty())
        return;
    const QString kind = object.kind();
    // The counter is raised before it is read. With a kind called K, the first unnamed object
    // becomes K1 and the next K2, each kind counting for itself.
    asset.name = kind + QString::number(++(*nameCounters)[kind]);
}

// The part shared by all values with a place in the scene: name, position, pivot, scale and
// rotation as the engine holds them, relative numbers and units unchanged, and the extras.
void LM_SmartFactoryModelBase::fillObject(ObjectVO& asset, const Node& object) {
    fillAsset(asset, object);
    asset.x = object.x(), asset.y = object.y(), asset.z = object.z();
    asset.pivotX = object.pivot().x, asset.pivotY = object.pivot().y, asset.pivotZ = object.pivot().z;
    asset.scaleX = object.scaleX(), asset.scaleY = object.scaleY(), asset.scaleZ = object.scaleZ();
    asset.rotationX = object.rotationX(), asset.rotationY = object.rotationY(), asset.rotationZ = object.rotationZ();
    asset.setExtras(&object.extra);
}

// Children go through GetAsset, which may fill them in turn, so this descends the tree. Their
// order is kept, and those without a value leave no gap.
void LM_SmartFactoryModelBase::fillContainer(ContainerVO& asset, const Node& object) {
    fillObject(asset, object);
    auto children = newCollection<AssetVO>();
    for (const Ref<Node>& child : object.children()) {
        if (Ref<AssetVO> vo = GetAsset(child))
            children->push_back(std::move(vo));
    }
    // The list is replaced, not extended, so a refill drops children that have since left the
    // node.
    asset.children = children;
}

// Builds on fillContainer, since a mesh can have children as well. Geometry, animator and material
// are mirrored first, because the loop over the sub-meshes needs the mesh's material.
void LM_SmartFactoryModelBase::fillMesh(const Ref<MeshVO>& asset, const Mesh& object) {
    fillContainer(*asset, object);
    asset->castsShadows = object.castsShadows();
    asset->geometry = valueOf<GeometryVO>(object.geometry());
    asset->animator = valueOf<AnimatorVO>(object.animator());
    const Ref<MaterialVO> meshMaterial = valueOf<MaterialVO>(object.material());
    auto subMeshes = newCollection<SubMeshVO>();
    for (const Ref<SubMesh>& subMesh : object.subMeshes()) {
        const auto vo = valueOf<SubMeshVO>(subMesh);
        if (!vo)
            continue;
        // Only the mesh knows this link; fillSubMesh has no access to the parent. Both the parent
        // and the material fallback below must therefore be set here after each refill of a
        // sub-mesh.
        vo->setParentMesh(asset);
        if (!vo->material)
            vo->material = meshMaterial; // a sub-mesh without its own material shows the mesh's
        // The weights lie in one flat list, so 400 weights for 100 vertices give 4 joints per
        // vertex. The test for zero vertices keeps the division defined. The mesh has one such
        // number, and the last skinned sub-mesh sets it.
        if (const auto* skinned = dynamic_cast<const SkinnedSubGeometry*>(subMesh->subGeometry().get());
            skinned && skinned->jointWeights && skinned->vertexCount() > 0)
            asset->jointsPerVertex = static_cast<std::uint32_t>(skinned->jointWeights->size() / skinned->vertexCount());
        subMeshes->push_back(vo);
    }
    asset->subMeshes = subMeshes;
    if (asset->animator && asset->animator->animationSet)
        asset->animator->animationSet->addAnimator(asset->animator);
    // Runs last, so that the hooks see the finished mesh value and can change it. They receive the
    // factory too, and the engine mesh as a constant.
    HooksFactory::filter("mesh", *this, *asset, object);
}

// Takes a fixed name and bypasses fillAsset, so sub-meshes use up no numbers. The material may be
// left null here; fillMesh then puts in the mesh's.
void LM_SmartFactoryModelBase::fillSubMesh(SubMeshVO& asset, const SubMesh& object) {
    asset.name = "SubMesh";
    asset.material = valueOf<MaterialVO>(object.material());
    asset.subGeometry = valueOf<SubGeometryVO>(object.subGeometry());
}

void LM_SmartFactoryModelBase::fillSegmentSet(SegmentSetVO& asset, const LineSet& object) {
    fillContainer(asset, object);
    auto segments = newCollection<LineSegmentVO>();
    for (const Line& line : object.lines()) {
        auto segment = make<LineSegmentVO>();
        // A segment gets a new random id at every fill, so an id cannot be used to find the same
        // line again after a refill.
        segment->id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        segment->start = line.start, segment->end = line.end;
        segment->startColor = line.startColor, segment->endColor = line.endColor;
        segment->thickness = line.thickness;
        segments->push_back(segment);
    }
    asset.lineSegments = segments;
}

void LM_SmartFactoryModelBase::fillWireframe(WireframeVO& asset, const LineSet& object) {
    fillContainer(asset, object);
    asset.fillFromWireframe(object);
}

// Fills what all lights share, then the fields of the two known classes. For another class of
// light, the type and the fields below keep what the value held.
void LM_SmartFactoryModelBase::fillLight(const Ref<LightVO>& asset, const Light& object) {
    fillObject(*asset, object);
    asset->color = object.color(), asset->ambientColor = object.ambientColor();
    asset->ambient = object.ambient(), asset->diffuse = object.diffuse(), asset->specular = object.specular();
    asset->castsShadows = object.castsShadows();
    asset->shadowMapper = valueOf<ShadowMapperVO>(object.shadowMapper());
    if (const auto* directional = is<DirectionalLight>(object)) {
        const Vector3 direction = directional->direction();
        asset->type = LightVO::DIRECTIONAL;
        // The clamp keeps asin defined when rounding has pushed y slightly past 1 or -1. The sign
        // turns downward light into a positive elevation: y = -1 gives 90 degrees, y = 0 gives 0
        // and y = 1 gives -90.
        asset->elevationAngle = roundHalfUp(-std::asin(std::clamp(direction.y, -1.0, 1.0)) * 180 / std::numbers::pi);
        // Straight up or down has no direction about the vertical axis; rounding in the transform must not invent one.
        const bool vertical = std::hypot(direction.x, direction.z) < 1e-12;
        // Measured from the z axis towards the x axis. Light along +x gives 90 degrees; along -x,
        // atan2 gives -90, which the next step turns into 270, so that no negative angle is
        // stored.
        double azimuth = vertical ? 0 : std::atan2(direction.x, direction.z) * 180 / std::numbers::pi;
        if (azimuth < 0)
            azimuth += 360;
        asset->azimuthAngle = roundHalfUp(azimuth);
    } else if (const auto* point = is<PointLight>(object)) {
        asset->type = LightVO::POINT;
        asset->radius = point->radius(), asset->fallOff = point->fallOff();
    }
}

void LM_SmartFactoryModelBase::fillLightPicker(LightPickerVO& asset, const LightPicker& object) {
    fillAsset(asset, object);
    asset.name = object.name().isEmpty() ? asset.name : object.name();
    auto lights = newCollection<SharedLightVO>();
    // Each light value is wrapped in a new SharedLightVO, and lights without a value are skipped,
    // so positions in this list need not match those in the engine's.
    for (const Ref<Light>& light : object.lights()) {
        if (const auto vo = valueOf<LightVO>(light))
            lights->push_back(make<SharedLightVO>(vo));
    }
    asset.lights = lights;
}

void LM_SmartFactoryModelBase::fillCamera(CameraVO& asset, const Camera& object) {
    fillObject(asset, object);
    asset.lens = valueOf<LensVO>(object.lens());
}

// What value means depends on the lens: the field of view for a perspective lens, the projection
// height for an orthographic one. An off-center lens uses the four bounds instead and leaves value
// alone.
void LM_SmartFactoryModelBase::fillLens(LensVO& asset, const Lens& object) {
    fillAsset(asset, object);
    asset.type = object.kind();
    asset.near = object.nearPlane(), asset.far = object.farPlane();
    if (const auto* perspective = is<PerspectiveLens>(object))
        asset.value = perspective->fieldOfView();
    else if (const auto* orthographic = is<OrthographicLens>(object))
        asset.value = orthographic->projectionHeight();
    else if (const auto* offCenter = is<OrthographicOffCenterLens>(object)) {
        asset.minX = offCenter->minX, asset.maxX = offCenter->maxX;
        asset.minY = offCenter->minY, asset.maxY = offCenter->maxY;
    }
}

// Calls fillAsset and not fillObject, so a sky box value receives a name and its cube map but no
// position, rotation or scale.
void LM_SmartFactoryModelBase::fillSkyBox(SkyBoxVO& asset, const SkyBox& object) {
    fillAsset(asset, object);
    asset.cubeMap = valueOf<CubeTextureVO>(object.cubeMap());
}

void LM_SmartFactoryModelBase::fillTextureProjector(TextureProjectorVO& asset, const TextureProjector& object) {
    fillObject(asset, object);
    asset.aspectRatio = object.aspectRatio, asset.fov = object.fieldOfView;
    asset.texture = valueOf<TextureVO>(object.texture());
}

// Records a primitive by the parameters of its shape and, besides that, mirrors the sub-geometries
// of every geometry. Only the fields of the matching shape are written, so type has to be read
// before the others.
void LM_SmartFactoryModelBase::fillGeometry(GeometryVO& asset, const Geometry& object) {
    fillAsset(asset, object);
    asset.type = object.kind();
    asset.subGeometries = newCollection<SubGeometryVO>();
    asset.scaleU = asset.scaleV = 1;
    if (const auto* plane = is<PlaneGeometry>(object)) {
        const PlaneShape& s = plane->shape();
        asset.width = s.width, asset.height = s.height, asset.segmentsW = std::uint32_t(s.segmentsW);
        asset.segmentsH = std::uint32_t(s.segmentsH), asset.yUp = s.yUp, asset.doubleSided = s.doubleSided;
    } else if (const auto* cube = is<CubeGeometry>(object)) {
        const CubeShape& s = cube->shape();
        asset.width = s.width, asset.height = s.height, asset.depth = s.depth, asset.tile6 = s.tile6;
        asset.segmentsW = std::uint32_t(s.segmentsW), asset.segmentsH = std::uint32_t(s.segmentsH);
        asset.segmentsD = s.segmentsD;
    } else if (const auto* sphere = is<SphereGeometry>(object)) {
        const SphereShape& s = sphere->shape();
        asset.radius = s.radius, asset.yUp = s.yUp, asset.segmentsSW = std::uint32_t(s.segmentsW);
        asset.segmentsSH = std::uint32_t(s.segmentsH);
    } else if (const auto* cone = is<ConeGeometry>(object)) {
        const ConeShape& s = cone->shape();
        // Round shapes keep the count around the axis in segmentsR, though the engine's shape
        // calls it segmentsW.
        asset.radius = s.radius, asset.height = s.height, asset.segmentsR = std::uint32_t(s.segmentsW);
        asset.segmentsH = std::uint32_t(s.segmentsH), asset.bottomClosed = s.bottomClosed, asset.yUp = s.yUp;
    } else if (const auto* cylinder = is<CylinderGeometry>(object)) {
        const CylinderShape& s = cylinder->shape();
        asset.bottomRadius = s.bottomRadius, asset.topRadius = s.topRadius, asset.height = s.height;
        asset.segmentsR = std::uint32_t(s.segmentsW), asset.segmentsH = std::uint32_t(s.segmentsH);
        asset.topClosed = s.topClosed, asset.bottomClosed = s.bottomClosed, asset.yUp = s.yUp;
    } else if (const auto* capsule = is<CapsuleGeometry>(object)) {
        const CapsuleShape& s = capsule->shape();
        asset.radius = s.radius, asset.height = s.height, asset.segmentsR = std::uint32_t(s.segmentsW);
        asset.segmentsC = s.segmentsH, asset.yUp = s.yUp;
    } else if (const auto* torus = is<TorusGeometry>(object)) {
        const TorusShape& s = torus->shape();
        asset.radius = s.radius, asset.tubeRadius = s.tubeRadius, asset.segmentsR = std::uint32_t(s.segmentsR);
        asset.segmentsT = s.segmentsT, asset.yUp = s.yUp;
    } else {
        // Replaces the engine's kind set above, so that any class without a branch here counts as
        // plain and is described by its sub-geometries alone.
        asset.type = GeometryVO::PLAIN;
    }
    // The geometry takes its texture scale from the first sub-geometry; the others keep their own
    // in their values. Without any, the scale stays at the 1 set above.
    if (!object.subGeometries().empty()) {
        asset.scaleU = object.subGeometries().front()->uvScale().x;
        asset.scaleV = object.subGeometries().front()->uvScale().y;
    }
    int position = 0;
    for (const Ref<SubGeometry>& sub : object.subGeometries()) {
        if (const auto vo = valueOf<SubGeometryVO>(sub)) {
            // Replaces the name from fillAsset. Only sub-geometries with a value are counted, so
            // the numbers run from 1 without gaps.
            vo->name = "SubGeometry #" + QString::number(++position);
            asset.subGeometries->push_back(vo);
        }
    }
}

// Describes each vertex stream by data, offset and stride, in numbers and not bytes. All streams
// are separate here, so the offsets are 0: vertex 2 has its position from entry 6 and its texture
// coordinates from entry 4.
void LM_SmartFactoryModelBase::fillSubGeometry(SubGeometryVO& asset, const SubGeometry& object) {
    fillAsset(asset, object);
    asset.type = object.kind();
    asset.numVerts = double(object.vertexCount()), asset.numTris = double(object.triangleCount());
    asset.scaleU = object.uvScale().x, asset.scaleV = object.uvScale().y;
    asset.vertexData = object.positions(), asset.vertexOffset = 0, asset.vertexStride = 3;
    // The engine mesh has no normals or tangents of its own when these are absent. The flags
    // record that, and the matching data fields below are then empty too.
    asset.autoDerivedNormals = !object.normals();
    asset.autoDerivedTangents = !object.tangents();
    asset.UVData = object.uvs(), asset.UVStride = 2, asset.UVOffset = 0;
    asset.vertexNormalData = object.normals(), asset.vertexNormalOffset = 0, asset.vertexNormalStride = 3;
    asset.vertexTangentData = object.tangents(), asset.vertexTangentOffset = 0, asset.vertexTangentStride = 3;
    asset.indexData = object.indices();
    // Only skinned sub-geometries carry joints. For the others the two joint fields are not
    // touched.
    if (const auto* skinned = is<SkinnedSubGeometry>(object)) {
        asset.jointIndexData = skinned->jointIndices;
        asset.jointWeightsData = skinned->jointWeights;
    }
}

// Works in two stages: settings that every material has, then those of textured and colored
// materials. Any other class returns early, without a type, textures or methods being set.
void LM_SmartFactoryModelBase::fillMaterial(MaterialVO& asset, const Material& object) {
    fillAsset(asset, object);
    asset.alphaPremultiplied = object.alphaPremultiplied, asset.repeat = object.repeat();
    asset.bothSides = object.bothSides();
    // A new map is made from the engine's extras, so entries added to the material later do not
    // show up here until the next fill.
    asset.extra = std::make_shared<ValueMap>(object.extra);
    asset.lightPicker = valueOf<LightPickerVO>(object.lightPicker());
    asset.mipmap = object.mipmap(), asset.smooth = object.smooth(), asset.blendMode = object.blendMode;
    const auto* textured = is<TextureMaterial>(object);
    const auto* colored = is<ColorMaterial>(object);
    if (!textured && !colored)
        return;
    const bool multiPass = object.isMultiPass();
    asset.type = multiPass ? MaterialVO::MULTIPASS : MaterialVO::SINGLEPASS;
    asset.alphaThreshold = object.alphaThreshold;
    // Alpha, blending, tint and effect methods are taken from single-pass materials only. For a
    // multi-pass one, alpha and tint stay as the value had them, while the list of effects is
    // emptied.
    if (!multiPass)
        asset.alpha = object.alpha(), asset.alphaBlending = object.alphaBlending();
    if (textured && !multiPass) {
        // A material without a tint clears the field, so a refill does not leave an old tint
        // behind.
        if (const ColorTransform* tint = object.colorTransform().get())
            asset.colorTransform = ColorTransformValues{
                tint->redMultiplier, tint->greenMultiplier, tint->blueMultiplier, tint->alphaMultiplier,
                tint->redOffset,     tint->greenOffset,     tint->blueOffset,     tint->alphaOffset};
        else
            asset.colorTransform.reset();
    }
    asset.ambientLevel = object.ambient(), asset.ambientColor = object.ambientColor();
    asset.ambientTexture = textured ? valueOf<TextureVO>(object.ambientTexture) : nullptr;
    asset.ambientMethod = valueOf<ShadingMethodVO>(object.ambientMethod);
    asset.diffuseMethod = valueOf<ShadingMethodVO>(object.diffuseMethod);
    asset.specularMethod = valueOf<ShadingMethodVO>(object.specularMethod);
    asset.normalMethod = valueOf<ShadingMethodVO>(object.normalMethod);
    asset.shadowMethod = valueOf<ShadowMethodVO>(object.shadowMethod);
    // A textured material has no color of its own and gets white; a colored one gets its color and
    // no diffuse texture.
    asset.diffuseColor = colored ? colored->color() : 0xFFFFFF;
    asset.diffuseTexture = textured ? valueOf<TextureVO>(textured->texture()) : nullptr;
    asset.specularLevel = object.specular(), asset.specularColor = object.specularColor();
    asset.specularGloss = object.gloss();
    asset.specularTexture = valueOf<TextureVO>(object.specularMap);
    asset.normalTexture = valueOf<TextureVO>(object.normalMap);
    asset.effectMethods = newCollection<SharedEffectVO>();
    if (!multiPass) {
        for (const Ref<EffectMethod>& effect : object.effectMethods) {
            if (const auto vo = valueOf<EffectVO>(effect))
                asset.effectMethods->push_back(make<SharedEffectVO>(vo));
        }
    }
    if (asset.shadowMethod) {
        // Relies on the shadow method having been mirrored above, since fillShadowMethod is what
        // sets its casting light. The light is then recorded on the material as well.
        if (const Ref<LightVO> light = asset.shadowMethod->castingLight()) {
            asset.light = light;
            // fillShadowMethod enters the method in the same list, and a material can be filled
            // again; the comparison keeps the method from being listed twice.
            if (std::ranges::none_of(*light->shadowMethods,
                                     [&](const auto& each) { return each->equals(*asset.shadowMethod); }))
                light->shadowMethods->push_back(asset.shadowMethod);
        }
    }
}

void LM_SmartFactoryModelBase::fillTexture(TextureVO& asset, const Texture& object) {
    fillAsset(asset, object);
    asset.bitmapData = object.image();
}

void LM_SmartFactoryModelBase::fillCubeTexture(CubeTextureVO& asset, const CubeTexture& object) {
    fillAsset(asset, object);
    // The engine numbers the faces in pairs along x, y and z, the positive one first: face 2 is +y
    // and face 3 is -y. Swapping two indices would mix up the pictures without any error.
    asset.positiveX = object.face(0), asset.negativeX = object.face(1), asset.positiveY = object.face(2);
    asset.negativeY = object.face(3), asset.positiveZ = object.face(4), asset.negativeZ = object.face(5);
}

// One value class serves all ambient, diffuse, specular and normal methods. Its value field holds
// a wrap factor, a number of levels, a specular cut-off or a reflectance, according to type, and
// fields that a class does not use are left alone.
void LM_SmartFactoryModelBase::fillShadingMethod(ShadingMethodVO& asset, const Asset& object) {
    asset.type = object.kind();
    asset.name = asset.type;
    if (const auto* envMap = is<EnvMapAmbientMethod>(object))
        asset.envMap = valueOf<CubeTextureVO>(envMap->envMap);
    else if (const auto* gradient = is<GradientDiffuseMethod>(object))
        asset.texture = valueOf<TextureVO>(gradient->gradient);
    else if (const auto* wrap = is<WrapDiffuseMethod>(object))
        asset.value = wrap->wrapFactor;
    else if (const auto* lightMap = is<LightMapDiffuseMethod>(object)) {
        asset.blendMode = lightMap->blendMode;
        asset.texture = valueOf<TextureVO>(lightMap->lightMap);
        // A method can build on another one, which is mirrored the same way, so a chain of base
        // methods becomes a chain of values.
        asset.baseMethod = valueOf<ShadingMethodVO>(lightMap->baseMethod);
    } else if (const auto* cel = is<CelDiffuseMethod>(object)) {
        asset.value = cel->levels, asset.smoothness = cel->smoothness;
        asset.baseMethod = valueOf<ShadingMethodVO>(cel->baseMethod);
    } else if (const auto* scattering = is<SubsurfaceScatteringDiffuseMethod>(object)) {
        asset.scattering = scattering->scattering, asset.translucency = scattering->translucency;
        asset.scatterColor = scattering->scatterColor;
        asset.baseMethod = valueOf<ShadingMethodVO>(scattering->baseMethod);
    } else if (const auto* celSpecular = is<CelSpecularMethod>(object)) {
        asset.value = celSpecular->specularCutOff, asset.smoothness = celSpecular->smoothness;
        asset.baseMethod = valueOf<ShadingMethodVO>(celSpecular->baseMethod);
    } else if (const auto* fresnel = is<FresnelSpecularMethod>(object)) {
        asset.basedOnSurface = fresnel->basedOnSurface, asset.fresnelPower = fresnel->fresnelPower;
        asset.value = fresnel->normalReflectance;
        asset.baseMethod = valueOf<ShadingMethodVO>(fresnel->baseMethod);
    } else if (const auto* water = is<SimpleWaterNormalMethod>(object)) {
        asset.texture = valueOf<TextureVO>(water->secondaryNormalMap);
    }
}

// Copies the name as it is and does not call fillAsset, so an unnamed effect keeps an empty name.
// Several fields change meaning with type.
void LM_SmartFactoryModelBase::fillEffectMethod(EffectVO& asset, const Asset& object) {
    asset.type = object.kind();
    asset.name = object.name();
    if (const auto* mask = is<AlphaMaskMethod>(object)) {
        asset.texture = valueOf<TextureVO>(mask->texture), asset.useSecondaryUV = mask->useSecondaryUV;
    } else if (const auto* transform = is<ColorTransformMethod>(object)) {
        asset.r = transform->redMultiplier, asset.g = transform->greenMultiplier;
        asset.b = transform->blueMultiplier, asset.a = transform->alphaMultiplier;
        asset.rO = transform->redOffset, asset.gO = transform->greenOffset;
        asset.bO = transform->blueOffset, asset.aO = transform->alphaOffset;
    } else if (const auto* matrix = is<ColorMatrixMethod>(object)) {
        asset.setColorMatrix(matrix->matrix);
    } else if (const auto* envMap = is<EnvMapMethod>(object)) {
        asset.cubeTexture = valueOf<CubeTextureVO>(envMap->envMap), asset.alpha = envMap->alpha;
        // The mask goes into the general texture field, as it does for the Fresnel variant; the
        // environment itself is in cubeTexture.
        asset.texture = valueOf<TextureVO>(envMap->mask);
    } else if (const auto* fog = is<FogMethod>(object)) {
        asset.color = fog->fogColor, asset.minDistance = fog->minDistance, asset.maxDistance = fog->maxDistance;
    } else if (const auto* fresnel = is<FresnelEnvMapMethod>(object)) {
        asset.cubeTexture = valueOf<CubeTextureVO>(fresnel->envMap), asset.power = fresnel->fresnelPower;
        asset.normalReflectance = fresnel->normalReflectance, asset.alpha = fresnel->alpha;
        asset.texture = valueOf<TextureVO>(fresnel->mask);
    } else if (const auto* lightMap = is<LightMapMethod>(object)) {
        asset.texture = valueOf<TextureVO>(lightMap->texture), asset.mode = lightMap->blendMode;
    } else if (const auto* outline = is<OutlineMethod>(object)) {
        asset.size = outline->outlineSize, asset.color = outline->outlineColor;
        asset.showInnerLines = outline->showInnerLines, asset.dedicatedMesh = outline->dedicatedMesh;
    } else if (const auto* projective = is<ProjectiveTextureMethod>(object)) {
        asset.textureProjector = valueOf<TextureProjectorVO>(projective->projector), asset.mode = projective->mode;
    } else if (const auto* refraction = is<RefractionEnvMapMethod>(object)) {
        asset.cubeTexture = valueOf<CubeTextureVO>(refraction->envMap);
        // Here r, g and b are the dispersion per channel, whereas for a color transform the same
        // fields are multipliers.
        asset.r = refraction->dispersionR, asset.g = refraction->dispersionG, asset.b = refraction->dispersionB;
        asset.alpha = refraction->alpha, asset.refraction = refraction->refractionIndex;
    } else if (const auto* rim = is<RimLightMethod>(object)) {
        asset.color = rim->color, asset.strength = rim->strength, asset.power = rim->power;
    }
}

// Takes the reference because the value enters itself in its light's list. The object must be a
// ShadowMapMethod: the cast is dereferenced at once, and both callers test for it first.
void LM_SmartFactoryModelBase::fillShadowMethod(const Ref<ShadowMethodVO>& asset, const Asset& object) {
    fillAsset(*asset, object);
    const auto& method = *is<ShadowMapMethod>(object);
    asset->epsilon = method.epsilon, asset->alpha = method.alpha, asset->type = object.kind();
    if (const auto light = valueOf<LightVO>(method.castingLight())) {
        // Set before the method is compared with the light's list, so that the light is already
        // part of it when equals is called.
        asset->setCastingLight(light);
        if (std::ranges::none_of(*light->shadowMethods, [&](const auto& each) { return each->equals(*asset); }))
            light->shadowMethods->push_back(asset);
    }
    if (const auto* soft = is<SoftShadowMapMethod>(object))
        asset->samples = soft->samples, asset->range = soft->range;
    else if (const auto* dithered = is<DitheredShadowMapMethod>(object))
        asset->samples = dithered->samples, asset->range = dithered->range;
    else if (const auto* wrapping = is<WrappingShadowMapMethod>(object))
        asset->baseMethod = valueOf<ShadowMethodVO>(wrapping->baseMethod);
}

// The object must be a ShadowMapper, which both callers have tested.
void LM_SmartFactoryModelBase::fillShadowMapper(ShadowMapperVO& asset, const Asset& object) {
    const auto& mapper = *is<ShadowMapper>(object);
    // The engine has one size for all mappers, and it goes into both fields, so a reader may use
    // either, whatever the type of light.
    asset.depthMapSize = asset.depthMapSizeCube = mapper.depthMapSize;
    asset.type = object.kind();
    if (const auto* near = is<NearDirectionalShadowMapper>(object))
        asset.coverage = near->coverageRatio;
    else if (const auto* cascade = is<CascadeShadowMapper>(object))
        asset.numCascades = cascade->numCascades;
}

// Links the animator and its set in both directions: the animator refers to the set, and the set
// is told of the animator. A skeleton is recorded only for a SkeletonAnimator.
void LM_SmartFactoryModelBase::fillAnimator(const Ref<AnimatorVO>& asset, const Asset& object) {
    fillAsset(*asset, object);
    const auto& animator = *is<Animator>(object);
    asset->type = object.kind();
    asset->animationSet = valueOf<AnimationSetVO>(animator.animationSet);
    if (asset->animationSet)
        asset->animationSet->addAnimator(asset);
    asset->playbackSpeed = animator.playbackSpeed;
    if (const auto* skeletal = is<SkeletonAnimator>(object))
        asset->skeleton = valueOf<SkeletonVO>(skeletal->skeleton);
}

void LM_SmartFactoryModelBase::fillAnimationSet(AnimationSetVO& asset, const Asset& object) {
    fillAsset(asset, object);
    asset.type = object.kind();
    // Adds to the list that the value already has instead of starting a new one. Comparing ids
    // means that a refill, or a node that stands twice in the engine's set, adds no second entry.
    for (const Ref<AnimationNode>& node : is<AnimationSet>(object)->animations) {
        const auto vo = valueOf<AnimationNodeVO>(node);
        if (vo && std::ranges::none_of(*asset.animations, [&](const auto& each) { return each->id == vo->id; }))
            asset.animations->push_back(make<SharedAnimationNodeVO>(vo));
    }
}

// Fills two lists that belong together: entry n of the durations is for entry n of the poses. Both
// are new at every fill. For a node that is neither of the two clip classes they stay empty.
void LM_SmartFactoryModelBase::fillAnimationNode(AnimationNodeVO& asset, const Asset& object) {
    fillAsset(asset, object);
    asset.type = object.kind();
    asset.animationPoses = std::make_shared<std::vector<Ref<Object>>>();
    asset.frameDurations = std::make_shared<std::vector<double>>();
    const auto& node = *is<AnimationNode>(object);
    if (const auto* skeletal = is<SkeletonClipNode>(object)) {
        for (std::size_t frame = 0; frame < skeletal->frames.size(); ++frame) {
            // Added even when no value was found, since skipping one would shift all later poses
            // against their durations.
            asset.animationPoses->push_back(valueOf<SkeletonPoseVO>(skeletal->frames[frame]));
            // Frames beyond the end of the engine's durations last 0: three frames with the
            // durations 40 and 40 become 40, 40 and 0.
            asset.frameDurations->push_back(frame < node.durations.size() ? node.durations[frame] : 0);
        }
        asset.totalDuration = node.totalDuration();
    } else if (const auto* vertex = is<VertexClipNode>(object)) {
        for (std::size_t frame = 0; frame < vertex->frames.size(); ++frame) {
            // Vertex frames are stored as the engine's own objects, not as values; that is why the
            // list holds the common base Object.
            asset.animationPoses->push_back(vertex->frames[frame]);
            asset.frameDurations->push_back(frame < node.durations.size() ? node.durations[frame] : 0);
        }
        // Counts frames here, so a clip of 12 frames has the total 12, whereas a skeleton clip
        // takes the total from the node's durations.
        asset.totalDuration = double(vertex->frames.size());
    }
}

void LM_SmartFactoryModelBase::fillSkeleton(SkeletonVO& asset, const Asset& object) {
    fillAsset(asset, object);
    // The list is new but the joints in it are shared with the engine, as constants. Their order
    // is kept, because poses refer to joints by position.
    asset.joints = std::make_shared<std::vector<std::shared_ptr<const SkeletonJoint>>>(is<Skeleton>(object)->joints);
}

void LM_SmartFactoryModelBase::fillAnimationState(AssetVO& asset, const Asset& object) {
    fillAsset(asset, object);
    // Replaces whatever fillAsset chose. The engine's name is used directly, so an unnamed state
    // ends in empty brackets.
    asset.name = "Animation State (" + object.name() + ")";
}

// Turns each joint's pose into a matrix. The name is built from the engine's name, as for an
// animation state.
void LM_SmartFactoryModelBase::fillSkeletonPose(SkeletonPoseVO& asset, const Asset& object) {
    fillAsset(asset, object);
    asset.name = "Skeleton Pose (" + object.name() + ")";
    asset.jointTransforms = std::make_shared<std::vector<Matrix4>>();
    // A joint without a pose gets the identity matrix and is not left out, so that matrix n still
    // belongs to joint n.
    for (const auto& pose : is<SkeletonPose>(object)->jointPoses)
        asset.jointTransforms->push_back(pose ? pose->toMatrix() : Matrix4(1));
}

} // namespace lm::scene
