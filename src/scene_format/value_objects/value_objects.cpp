/*
 * Copies the value objects of a scene document field by field, and turns extras, engine wireframes
 * and list names into the forms that the document uses. Typically a fill method overwrites the
 * receiver from another object of its kind, and `clone` runs that fill on a new object. Fills of
 * derived scene objects run the base fill first. References to other assets are taken over, not
 * cloned, so a copy and its source point at the same materials, lenses or textures. Some fills
 * carry the id over and others leave it alone, so check the fill before relying on the id of a
 * copy.
 */
#include "scene_format/settings.h"
#include "scene_format/value_objects/animation_vos.h"
#include "scene_format/value_objects/document_vo.h"
#include "scene_format/value_objects/geometry_vos.h"
#include "scene_format/value_objects/material_vos.h"

#include "platform/core/errors.h"
#include "platform/engine/line_set.h"
#include "platform/engine/wireframes.h"

namespace lm::scene {
namespace {

// Makes a second list with the same elements, and keeps a null list null. With two effects in the
// source, a third one added to the copy leaves the source at two, but a change to one of the
// shared effects shows in both lists.
template <class T>
Collection<T> copyOf(const Collection<T>& collection) {
    return collection ? newCollection(*collection) : nullptr;
}

} // namespace

// The class name comes from the virtual `voClass`, so a mesh named Cube gives `[asset
// MeshVO(Cube)]`. An empty name leaves the inner brackets empty.
QString AssetVO::toString() const {
    return "[asset " + voClass() + "(" + name + ")]";
}

// Appends without looking for an entry of the same name, so a repeated name gives two entries.
// `extras` must not be null here; `setExtras` sets a new list before it calls this.
void ObjectVO::addExtra(const QString& name, const QString& value) {
    extras->push_back(make<ExtraItemVO>(name, value));
}

// Replaces the extras instead of adding to them. Each entry of the map becomes a pair of texts.
void ObjectVO::setExtras(const ValueMap* extra) {
    extras = newCollection<ExtraItemVO>();
    // A null map still clears the extras: the list is already new and empty at this point.
    if (!extra)
        return;
    for (const auto& [key, value] : *extra) {
        // Stays empty for a null value, which keeps its key in the list with no text.
        QString text;
        if (value.isBool())
            text = value.toBool() ? "true" : "false";
        else if (value.isNumber())
            text = numberText(value.toNumber());
        else if (!value.isNull())
            text = value.toString();
        addExtra(key, text);
    }
}

// Copies the placement, the mouse flag, the name and the extras, but not the id. The fills of
// containers, cameras and lights start from here.
void ObjectVO::fillFromObject(const ObjectVO& source) {
    x = source.x, y = source.y, z = source.z;
    scaleX = source.scaleX, scaleY = source.scaleY, scaleZ = source.scaleZ;
    rotationX = source.rotationX, rotationY = source.rotationY, rotationZ = source.rotationZ;
    pivotX = source.pivotX, pivotY = source.pivotY, pivotZ = source.pivotZ;
    mouseEnabled = source.mouseEnabled;
    // An unnamed source leaves the receiver's name as it was. `LightVO::fillFromLight` sets the
    // name itself because it needs the empty one too.
    if (!source.name.isEmpty())
        name = source.name;
    // The items are cloned into a new list, so editing an extra of the copy does not change the
    // source. A source with a null list gives an empty list, not a null one.
    extras = newCollection<ExtraItemVO>();
    if (source.extras) {
        for (const Ref<ExtraItemVO>& item : *source.extras)
            extras->push_back(item->clone());
    }
}

// Throws so that a kind without its own override fails loudly instead of giving a copy that lacks
// its fields. The overrides return the base type, which lets a caller copy an object without
// knowing its kind.
Ref<ObjectVO> ObjectVO::clone() const {
    throw Error("Abstract method");
}

void ContainerVO::fillFromContainer(const ContainerVO& source) {
    fillFromObject(source);
    children = updateCollection(children, source.children);
}

// The copy does not take the id, since neither this method nor the fills below it set one.
Ref<ObjectVO> ContainerVO::clone() const {
    auto copy = make<ContainerVO>();
    copy->fillFromContainer(*this);
    return copy;
}

// Takes the id along with the numbers, so the clone of a lens has the same id as its source. Unset
// numbers stay NaN.
void LensVO::fillFromLens(const LensVO& source) {
    id = source.id, name = source.name, type = source.type, value = source.value;
    minX = source.minX, maxX = source.maxX, minY = source.minY, maxY = source.maxY;
    near = source.near, far = source.far;
}

Ref<LensVO> LensVO::clone() const {
    auto copy = make<LensVO>();
    copy->fillFromLens(*this);
    return copy;
}

void CameraVO::fillFromCamera(const CameraVO& source) {
    fillFromObject(source);
    // The lens is shared: a change to it through one camera shows in the other.
    lens = source.lens;
}

Ref<ObjectVO> CameraVO::clone() const {
    auto copy = make<CameraVO>();
    copy->fillFromCamera(*this);
    return copy;
}

void LightVO::fillFromLight(const LightVO& source) {
    // Set before the base fill, which skips an empty name. A light named Key that is filled from
    // an unnamed one thus ends up unnamed.
    name = source.name;
    fillFromObject(source);
    type = source.type, color = source.color, ambientColor = source.ambientColor, ambient = source.ambient;
    specular = source.specular, diffuse = source.diffuse, radius = source.radius, fallOff = source.fallOff;
    castsShadows = source.castsShadows, shadowMapper = source.shadowMapper;
    azimuthAngle = source.azimuthAngle, elevationAngle = source.elevationAngle;
    shadowMethods = updateCollection(shadowMethods, source.shadowMethods);
}

// Also serves `SharedLightVO`, which has no override: its clone is a plain light without the link
// or the id.
Ref<ObjectVO> LightVO::clone() const {
    auto copy = make<LightVO>();
    copy->fillFromLight(*this);
    return copy;
}

// Copies the light's values as they are now; later changes to the light do not reach this object
// by themselves. `light` must not be null.
SharedLightVO::SharedLightVO(const Ref<LightVO>& light) {
    fillFromLight(*light);
    // `fillFromLight` leaves the id out, so it is set here; the picker's entry and the light then
    // have the same id.
    id = light->id;
    setLinkedAsset(light);
}

// Holds the mesh weakly. The mesh already owns its sub-meshes through its list, and a strong
// reference back would keep both alive for good. `parentMesh` gives null once the mesh is gone.
void SubMeshVO::setParentMesh(const Ref<MeshVO>& mesh) {
    _parentMesh = mesh;
}

// The copy refers to the same parent mesh but is not added to that mesh's `subMeshes`; that is
// left to the caller.
Ref<SubMeshVO> SubMeshVO::clone() const {
    auto copy = make<SubMeshVO>();
    copy->id = id, copy->material = material, copy->subGeometry = subGeometry;
    copy->_parentMesh = _parentMesh;
    return copy;
}

void MeshVO::fillFromMesh(const MeshVO& source) {
    fillFromContainer(source);
    // Takes over the list itself. A sub-mesh added through one mesh appears in the other, and the
    // sub-meshes keep the parent they had.
    subMeshes = source.subMeshes;
    castsShadows = source.castsShadows, animator = source.animator, geometry = source.geometry;
}

Ref<ObjectVO> MeshVO::clone() const {
    auto copy = make<MeshVO>();
    copy->fillFromMesh(*this);
    return copy;
}

// An end point that is not set stays unset in the copy. The id and the name are not copied.
Ref<LineSegmentVO> LineSegmentVO::clone() const {
    auto copy = make<LineSegmentVO>();
    copy->start = start, copy->end = end, copy->startColor = startColor, copy->endColor = endColor;
    copy->thickness = thickness;
    return copy;
}

void SegmentSetVO::fillFromSegmentSet(const SegmentSetVO& source) {
    fillFromContainer(source);
    // Both sets then use one list, so adding a segment to either changes both.
    lineSegments = source.lineSegments;
}

Ref<ObjectVO> SegmentSetVO::clone() const {
    auto copy = make<SegmentSetVO>();
    copy->fillFromSegmentSet(*this);
    return copy;
}

// Tries the known kinds in turn and writes just the fields of the one that matches. Fields of
// other kinds keep their earlier values, so read `type` first to know which numbers count.
void WireframeVO::fillFromWireframe(const engine::LineSet& wireframe) {
    using namespace engine;
    // The box is handled apart from the other primitives and returns before the cast to
    // `WireframePrimitive`. A box of size 2, 3, 4 gives width 2, height 3 and depth 4.
    if (const auto* box = dynamic_cast<const WireBox*>(&wireframe)) {
        type = TYPE_CUBE, width = box->size().x, height = box->size().y, depth = box->size().z;
        color = box->color(), thickness = box->thickness();
        return;
    }
    const auto* primitive = dynamic_cast<const WireframePrimitive*>(&wireframe);
    if (!primitive)
        return;
    if (const auto* cylinder = dynamic_cast<const WireframeCylinder*>(primitive)) {
        type = TYPE_CYLINDER, topRadius = cylinder->topRadius, bottomRadius = cylinder->bottomRadius;
        height = cylinder->height;
        // Clamped before the cast, because a negative count would wrap to a huge unsigned one: −1
        // would become 4294967295 segments. The plane and the sphere do the same.
        segmentsW = std::uint32_t(std::max(cylinder->segmentsW, 0));
        segmentsH = std::uint32_t(std::max(cylinder->segmentsH, 0));
    } else if (const auto* plane = dynamic_cast<const WireframePlane*>(primitive)) {
        type = TYPE_PLANE, width = plane->width, height = plane->height, orientation = plane->orientation;
        segmentsW = std::uint32_t(std::max(plane->segmentsW, 0));
        segmentsH = std::uint32_t(std::max(plane->segmentsH, 0));
    } else if (const auto* polygon = dynamic_cast<const WireframeRegularPolygon*>(primitive)) {
        // `sides` is signed in the value object as well, so it needs no clamp.
        type = TYPE_POLYGON, radius = polygon->radius, sides = polygon->sides, orientation = polygon->orientation;
    } else if (const auto* sphere = dynamic_cast<const WireframeSphere*>(primitive)) {
        type = TYPE_SPHERE, radius = sphere->radius;
        segmentsW = std::uint32_t(std::max(sphere->segmentsW, 0));
        segmentsH = std::uint32_t(std::max(sphere->segmentsH, 0));
    } else if (const auto* tetrahedron = dynamic_cast<const WireframeTetrahedron*>(primitive)) {
        type = TYPE_TETRAHEDRON, width = tetrahedron->width, height = tetrahedron->height;
        orientation = tetrahedron->orientation;
    } else {
        // A primitive of some other kind leaves here, before the colour and thickness are written,
        // so the object stays wholly unchanged.
        return;
    }
    // Reached by the five kinds above, which share these two values; the box has set its own.
    color = primitive->color(), thickness = primitive->thickness();
}

void TextureProjectorVO::fillFromTextureProjector(const TextureProjectorVO& source) {
    fillFromContainer(source);
    aspectRatio = source.aspectRatio, fov = source.fov, texture = source.texture;
}

Ref<ObjectVO> TextureProjectorVO::clone() const {
    auto copy = make<TextureProjectorVO>();
    copy->fillFromTextureProjector(*this);
    return copy;
}

void SkyBoxVO::fillFromSkyBox(const SkyBoxVO& source) {
    id = source.id, name = source.name, cubeMap = source.cubeMap;
}

Ref<SkyBoxVO> SkyBoxVO::clone() const {
    auto copy = make<SkyBoxVO>();
    copy->fillFromSkyBox(*this);
    return copy;
}

// Each data list travels with its offset and stride, which belong together: a list with the stride
// of another would be read at the wrong places.
void SubGeometryVO::fillFromSubGeometryVO(const SubGeometryVO& source) {
    id = source.id, name = source.name, type = source.type;
    vertexData = source.vertexData, vertexOffset = source.vertexOffset, vertexStride = source.vertexStride;
    autoDerivedNormals = source.autoDerivedNormals, autoDerivedTangents = source.autoDerivedTangents;
    numVerts = source.numVerts, numTris = source.numTris, scaleU = source.scaleU, scaleV = source.scaleV;
    UVData = source.UVData, UVStride = source.UVStride, UVOffset = source.UVOffset;
    vertexNormalData = source.vertexNormalData, vertexNormalOffset = source.vertexNormalOffset;
    vertexNormalStride = source.vertexNormalStride;
    vertexTangentData = source.vertexTangentData, vertexTangentOffset = source.vertexTangentOffset;
    vertexTangentStride = source.vertexTangentStride;
    jointWeightsData = source.jointWeightsData, jointIndexData = source.jointIndexData;
    indexData = source.indexData;
}

Ref<SubGeometryVO> SubGeometryVO::clone() const {
    auto copy = make<SubGeometryVO>();
    copy->fillFromSubGeometryVO(*this);
    return copy;
}

// Copies the numbers of all primitive kinds whatever `type` says, so those that do not apply keep
// their NaN or zero.
void GeometryVO::fillFromGeometry(const GeometryVO& source) {
    id = source.id, name = source.name, type = source.type;
    radius = source.radius, bottomRadius = source.bottomRadius, topRadius = source.topRadius;
    tubeRadius = source.tubeRadius, yUp = source.yUp, doubleSided = source.doubleSided;
    topClosed = source.topClosed, bottomClosed = source.bottomClosed, surfaceClosed = source.surfaceClosed;
    width = source.width, height = source.height, depth = source.depth, tile6 = source.tile6;
    segmentsW = source.segmentsW, segmentsSW = source.segmentsSW, segmentsH = source.segmentsH;
    segmentsSH = source.segmentsSH, segmentsD = source.segmentsD, segmentsC = source.segmentsC;
    segmentsR = source.segmentsR, segmentsT = source.segmentsT, scaleU = source.scaleU, scaleV = source.scaleV;
    // The list is shared, not copied, so both geometries hold the same sub-geometries.
    subGeometries = source.subGeometries;
    filletRadius = source.filletRadius, filletSegments = source.filletSegments;
    xPivot = source.xPivot, yPivot = source.yPivot, zPivot = source.zPivot;
}

Ref<GeometryVO> GeometryVO::clone() const {
    auto copy = make<GeometryVO>();
    copy->fillFromGeometry(*this);
    return copy;
}

Ref<TextureVO> TextureVO::clone() const {
    auto copy = make<TextureVO>();
    copy->setIsDefault(isDefault());
    // `QImage` shares its pixels until one side writes to them, so this copy is cheap and later
    // painting on one picture leaves the other alone.
    copy->id = id, copy->name = name, copy->bitmapData = bitmapData;
    return copy;
}

void CubeTextureVO::fillFromCubeTexture(const CubeTextureVO& source) {
    setIsDefault(source.isDefault());
    id = source.id, name = source.name;
    positiveX = source.positiveX, negativeX = source.negativeX, positiveY = source.positiveY;
    negativeY = source.negativeY, positiveZ = source.positiveZ, negativeZ = source.negativeZ;
}

Ref<CubeTextureVO> CubeTextureVO::clone() const {
    auto copy = make<CubeTextureVO>();
    copy->fillFromCubeTexture(*this);
    return copy;
}

// `envMap`, `texture` and `baseMethod` are shared. A method that wraps another one therefore has a
// copy that wraps the very same inner method.
void ShadingMethodVO::fillFromShadingMethod(const ShadingMethodVO& source) {
    id = source.id, type = source.type, envMap = source.envMap, value = source.value;
    blendMode = source.blendMode, texture = source.texture, baseMethod = source.baseMethod;
    smoothness = source.smoothness, scattering = source.scattering, translucency = source.translucency;
    scatterColor = source.scatterColor, basedOnSurface = source.basedOnSurface;
    fresnelPower = source.fresnelPower, width = source.width, height = source.height, depth = source.depth;
}

Ref<ShadingMethodVO> ShadingMethodVO::clone() const {
    auto copy = make<ShadingMethodVO>();
    copy->fillFromShadingMethod(*this);
    return copy;
}

// Each row ends with its offset, so the offsets stand at indexes 4, 9, 14 and 19. Index 7 is `bG`,
// the share of blue in the green output.
std::array<double, 20> EffectVO::colorMatrix() const {
    return {r, g, b, a, rO, rG, gG, bG, aG, gO, rB, gB, bB, aB, bO, rA, gA, bA, aA, aO};
}

// The exact inverse of `colorMatrix`. Keep the order the same in both: `fillFromEffectMethod`
// copies the matrix through this pair, and a mismatch would swap entries in every copied effect.
void EffectVO::setColorMatrix(const std::array<double, 20>& m) {
    std::tie(r, g, b, a, rO) = std::tie(m[0], m[1], m[2], m[3], m[4]);
    std::tie(rG, gG, bG, aG, gO) = std::tie(m[5], m[6], m[7], m[8], m[9]);
    std::tie(rB, gB, bB, aB, bO) = std::tie(m[10], m[11], m[12], m[13], m[14]);
    std::tie(rA, gA, bA, aA, aO) = std::tie(m[15], m[16], m[17], m[18], m[19]);
}

void EffectVO::fillFromEffectMethod(const EffectVO& source) {
    setIsDefault(source.isDefault());
    id = source.id, name = source.name, type = source.type, mode = source.mode, texture = source.texture;
    cubeTexture = source.cubeTexture, textureProjector = source.textureProjector;
    refraction = source.refraction, alpha = source.alpha;
    setColorMatrix(source.colorMatrix());
    color = source.color, strength = source.strength, power = source.power;
    useSecondaryUV = source.useSecondaryUV, normalReflectance = source.normalReflectance;
    showInnerLines = source.showInnerLines, dedicatedMesh = source.dedicatedMesh, size = source.size;
    minDistance = source.minDistance, maxDistance = source.maxDistance;
}

Ref<EffectVO> EffectVO::clone() const {
    auto copy = make<EffectVO>();
    copy->fillFromEffectMethod(*this);
    return copy;
}

// Holds the effect's values at the time of the call, with the effect's id and a link back to it.
// `effect` must not be null.
SharedEffectVO::SharedEffectVO(const Ref<EffectVO>& effect) {
    fillFromEffectMethod(*effect);
    id = effect->id;
    setLinkedAsset(effect);
}

// These strings are built at program start, so initialisers of globals in other source files must
// not depend on them.
const QString ShadowMethodVO::FILTERED_SHADOW_MAP_METHOD = "FilteredShadowMapMethod";
const QString ShadowMethodVO::DITHERED_SHADOW_MAP_METHOD = "DitheredShadowMapMethod";
const QString ShadowMethodVO::SOFT_SHADOW_MAP_METHOD = "SoftShadowMapMethod";
const QString ShadowMethodVO::HARD_SHADOW_MAP_METHOD = "HardShadowMapMethod";
const QString ShadowMethodVO::NEAR_SHADOW_MAP_METHOD = "NearShadowMapMethod";
const QString ShadowMethodVO::CASCADE_SHADOW_MAP_METHOD = "CascadeShadowMapMethod";

// Leaves the id and the casting light untouched. A clone therefore starts without a light, and
// `setCastingLight` has to be called for it.
void ShadowMethodVO::fillFromShadowMethod(const ShadowMethodVO& source) {
    name = source.name, type = source.type, epsilon = source.epsilon, alpha = source.alpha;
    samples = source.samples, range = source.range, baseMethod = source.baseMethod;
    isBaseOfShadowMethod = source.isBaseOfShadowMethod;
}

Ref<ShadowMethodVO> ShadowMethodVO::clone() const {
    auto copy = make<ShadowMethodVO>();
    copy->fillFromShadowMethod(*this);
    return copy;
}

void ShadowMapperVO::fillFromShadowMapper(const ShadowMapperVO& source) {
    id = source.id, numCascades = source.numCascades, coverage = source.coverage;
    depthMapSize = source.depthMapSize, depthMapSizeCube = source.depthMapSizeCube, type = source.type;
}

Ref<ShadowMapperVO> ShadowMapperVO::clone() const {
    auto copy = make<ShadowMapperVO>();
    copy->fillFromShadowMapper(*this);
    return copy;
}

// A null list in the source keeps the receiver's lights instead of clearing them. Otherwise the
// picker gets its own list of the same shared lights.
void LightPickerVO::fillLightPicker(const LightPickerVO& source) {
    name = source.name;
    if (source.lights)
        lights = copyOf(source.lights);
}

Ref<LightPickerVO> LightPickerVO::clone() const {
    auto copy = make<LightPickerVO>();
    copy->fillLightPicker(*this);
    return copy;
}

// `MaterialBaseVO` has no fill of its own, so its fields are copied here too; a field added to
// either class needs a line in this method. The id is not copied, and an empty source name keeps
// the present one.
void MaterialVO::fillFromMaterial(const MaterialVO& source) {
    if (!source.name.isEmpty())
        name = source.name;
    setIsDefault(source.isDefault());
    blendMode = source.blendMode, repeat = source.repeat, bothSides = source.bothSides, extra = source.extra;
    lightPicker = source.lightPicker, light = source.light, mipmap = source.mipmap, smooth = source.smooth;
    alphaPremultiplied = source.alphaPremultiplied;
    type = source.type, alpha = source.alpha, alphaBlending = source.alphaBlending;
    colorTransform = source.colorTransform, alphaThreshold = source.alphaThreshold;
    ambientLevel = source.ambientLevel, ambientColor = source.ambientColor, ambientTexture = source.ambientTexture;
    ambientMethod = source.ambientMethod, diffuseColor = source.diffuseColor;
    diffuseTexture = source.diffuseTexture, diffuseMethod = source.diffuseMethod;
    normalTexture = source.normalTexture, normalMethod = source.normalMethod;
    specularLevel = source.specularLevel, specularColor = source.specularColor;
    specularTexture = source.specularTexture, specularGloss = source.specularGloss;
    specularMethod = source.specularMethod, shadowMethod = source.shadowMethod;
    // Gets its own list, so effects can be added to or removed from the copy alone. The textures,
    // the methods and the extra map above stay shared.
    effectMethods = copyOf(source.effectMethods);
}

Ref<MaterialVO> MaterialVO::clone() const {
    auto copy = make<MaterialVO>();
    copy->fillFromMaterial(*this);
    return copy;
}

void SkeletonVO::fillFromSkeleton(const SkeletonVO& source) {
    id = source.id, name = source.name, joints = source.joints;
}

Ref<SkeletonVO> SkeletonVO::clone() const {
    auto copy = make<SkeletonVO>();
    copy->fillFromSkeleton(*this);
    return copy;
}

// The transforms are copied by value, so moving a joint in one pose leaves the other as it was.
// The source's `jointTransforms` must not be null.
void SkeletonPoseVO::fillFromSkeletonPose(const SkeletonPoseVO& source) {
    name = source.name;
    jointTransforms = std::make_shared<std::vector<engine::Matrix4>>(*source.jointTransforms);
}

Ref<SkeletonPoseVO> SkeletonPoseVO::clone() const {
    auto copy = make<SkeletonPoseVO>();
    copy->fillFromSkeletonPose(*this);
    return copy;
}

// Makes new lists of poses and durations, but the poses in them are the same objects. Both lists
// of the source must be present, since they are dereferenced without a test.
void AnimationNodeVO::fillFromAnimationNode(const AnimationNodeVO& source) {
    name = source.name, totalDuration = source.totalDuration, type = source.type, id = source.id;
    animationPoses = std::make_shared<std::vector<Ref<Object>>>(*source.animationPoses);
    frameDurations = std::make_shared<std::vector<double>>(*source.frameDurations);
}

Ref<AnimationNodeVO> AnimationNodeVO::clone() const {
    auto copy = make<AnimationNodeVO>();
    copy->fillFromAnimationNode(*this);
    return copy;
}

// Like the shared light and effect: the node's present values, its id and a link to it. `node`
// must not be null.
SharedAnimationNodeVO::SharedAnimationNodeVO(const Ref<AnimationNodeVO>& node) {
    fillFromAnimationNode(*node);
    id = node->id;
    setLinkedAsset(node);
}

// Gives the animators that still exist, in the order they were added. Expired entries are left out
// of the result but stay in `animators`. The returned references keep the animators alive while
// the caller holds the list.
std::vector<Ref<AnimatorVO>> AnimationSetVO::animatorList() const {
    std::vector<Ref<AnimatorVO>> list;
    for (const Weak<AnimatorVO>& each : animators) {
        if (Ref<AnimatorVO> animator = each.lock())
            list.push_back(std::move(animator));
    }
    return list;
}

// Compares with `equals`, not by address, so a second object that counts as equal is not added.
// Just the living animators are compared; an expired entry cannot block a new one.
void AnimationSetVO::addAnimator(const Ref<AnimatorVO>& animator) {
    const auto known = animatorList();
    if (std::ranges::none_of(known, [&](const Ref<AnimatorVO>& each) { return each->equals(*animator); }))
        animators.emplace_back(animator);
}

void AnimationSetVO::fillFromAnimationSet(const AnimationSetVO& source) {
    name = source.name, type = source.type;
    animations = copyOf(source.animations);
    // Copies the weak references, expired ones included, so the new set does not keep the
    // animators alive either.
    animators = source.animators;
}

Ref<AnimationSetVO> AnimationSetVO::clone() const {
    auto copy = make<AnimationSetVO>();
    copy->fillFromAnimationSet(*this);
    return copy;
}

// The animation set and the skeleton are assigned as they are, not cloned, and the id is left
// alone.
void AnimatorVO::fillFromAnimator(const AnimatorVO& source) {
    name = source.name, animationSet = source.animationSet, skeleton = source.skeleton;
    playbackSpeed = source.playbackSpeed, type = source.type;
}

Ref<AnimatorVO> AnimatorVO::clone() const {
    auto copy = make<AnimatorVO>();
    copy->fillFromAnimator(*this);
    return copy;
}

Collection<AssetVO> DocumentVO::list(const QString& name) const {
    // Built once, on the first call, from pointers to members, so one table serves all documents.
    // A new list in `DocumentVO` needs an entry here and a higher count.
    static const std::array<std::pair<const char*, Collection<AssetVO> DocumentVO::*>, 7> lists{{
        {"animations", &DocumentVO::animations},
        {"geometry", &DocumentVO::geometry},
        {"materials", &DocumentVO::materials},
        {"scene", &DocumentVO::scene},
        {"textures", &DocumentVO::textures},
        {"lights", &DocumentVO::lights},
        {"linesegments", &DocumentVO::linesegments},
    }};
    for (const auto& [each, member] : lists) {
        // The match is exact and case-sensitive: "textures" finds its list, "Textures" gives null.
        // The result is the document's own list, so adding to it changes the document.
        if (name == QLatin1String(each))
            return this->*member;
    }
    return nullptr;
}

// Reads the settings at construction, so `sceneFormatSettings` must be set before any options
// object is made. That includes a `DocumentModel`, which makes one as a member.
GlobalOptionsVO::GlobalOptionsVO() : nameSpace(sceneFormatSettings->documentNamespace) {}

// Covers the same ten options as `operator==`. Add a new option to both, or clones would lose it
// and comparisons would ignore it.
void GlobalOptionsVO::fill(const GlobalOptionsVO& source) {
    matrixStorage = source.matrixStorage, geometryStorage = source.geometryStorage;
    propertyStorage = source.propertyStorage, attributesStorage = source.attributesStorage;
    compression = source.compression, nameSpace = source.nameSpace, embedTextures = source.embedTextures;
    includeNormal = source.includeNormal, includeTangent = source.includeTangent, streaming = source.streaming;
}

Ref<GlobalOptionsVO> GlobalOptionsVO::clone() const {
    auto copy = make<GlobalOptionsVO>();
    copy->fill(*this);
    return copy;
}

// Texts are compared exactly, so "deflate" and "DEFLATE" count as different options even though
// they differ just in case.
bool GlobalOptionsVO::operator==(const GlobalOptionsVO& other) const {
    return matrixStorage == other.matrixStorage && geometryStorage == other.geometryStorage &&
           propertyStorage == other.propertyStorage && attributesStorage == other.attributesStorage &&
           compression == other.compression && nameSpace == other.nameSpace && embedTextures == other.embedTextures &&
           includeNormal == other.includeNormal && includeTangent == other.includeTangent &&
           streaming == other.streaming;
}

// Replacing a null document here keeps `_document` set, and the list accessors rely on that when
// they dereference it without a test. A given document is shared, so later changes to it show in
// the model.
DocumentModel::DocumentModel(Ref<DocumentVO> document)
    : _document(document ? std::move(document) : make<DocumentVO>()) {}

} // namespace lm::scene
