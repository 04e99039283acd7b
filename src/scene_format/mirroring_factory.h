#pragma once

/// Turns engine objects into value objects: one fill operation per kind, which also obtains, through `GetAsset`,
/// the value objects of everything the object refers to.

#include "scene_format/value_objects/animation_vos.h"
#include "scene_format/value_objects/document_vo.h"
#include "scene_format/value_objects/geometry_vos.h"
#include "scene_format/value_objects/material_vos.h"

#include "platform/engine/asset.h"

namespace lm::engine {
class Camera;
class CubeTexture;
class Geometry;
class Lens;
class Light;
class LightPicker;
class LineSet;
class Material;
class Mesh;
class Node;
class SkyBox;
class SubGeometry;
class SubMesh;
class Texture;
class TextureProjector;
} // namespace lm::engine

namespace lm::scene {

class LM_SmartFactoryModelBase;

/// A filter that may change a mesh's value object before anyone reads it.
class IHook {
public:
    virtual ~IHook() = default;
    virtual void filter(LM_SmartFactoryModelBase& factory, MeshVO& mesh, const engine::Mesh& engineMesh) = 0;
    virtual int priority() const { return 0; }
};

/// Program-wide groups of hooks. Nothing in the program registers one; the mesh fill calls the group "mesh".
class HooksFactory {
public:
    using Maker = std::unique_ptr<IHook> (*)();
    /// A maker already listed for the group is not added again; the group runs lowest priority first.
    static void registerHook(const QString& group, Maker maker);
    static void filter(const QString& group, LM_SmartFactoryModelBase& factory, MeshVO& mesh,
                       const engine::Mesh& engineMesh);
};

class LM_SmartFactoryModelBase : public Object {
public:
    /// The value object paired with the engine object, made on first request; none here, the assets model pairs.
    virtual Ref<AssetVO> GetAsset(const Ref<engine::Asset>& object);

    /// The first read of any of the three makes all three.
    const Ref<MaterialVO>& defaultMaterial();
    const Ref<TextureVO>& defaultTexture();
    const Ref<CubeTextureVO>& defaultCubeTexture();

    /// Forgets the defaults and restarts the program's name counters.
    virtual void Clear();

    /// A new value object of the class for the object's kind, filled; none for a kind that is not mirrored.
    virtual Ref<AssetVO> createAsset(const Ref<engine::Asset>& object);
    /// Fills the value object again from the object's present state; none when the two do not match.
    Ref<AssetVO> updateAsset(const Ref<AssetVO>& asset, const Ref<engine::Asset>& object);

    void fillAsset(AssetVO& asset, const engine::Asset& object);
    void fillObject(ObjectVO& asset, const engine::Node& object);
    void fillContainer(ContainerVO& asset, const engine::Node& object);
    void fillMesh(const Ref<MeshVO>& asset, const engine::Mesh& object);
    void fillSubMesh(SubMeshVO& asset, const engine::SubMesh& object);
    void fillSegmentSet(SegmentSetVO& asset, const engine::LineSet& object);
    void fillWireframe(WireframeVO& asset, const engine::LineSet& object);
    void fillLight(const Ref<LightVO>& asset, const engine::Light& object);
    void fillLightPicker(LightPickerVO& asset, const engine::LightPicker& object);
    void fillCamera(CameraVO& asset, const engine::Camera& object);
    void fillLens(LensVO& asset, const engine::Lens& object);
    void fillSkyBox(SkyBoxVO& asset, const engine::SkyBox& object);
    void fillTextureProjector(TextureProjectorVO& asset, const engine::TextureProjector& object);
    void fillGeometry(GeometryVO& asset, const engine::Geometry& object);
    void fillSubGeometry(SubGeometryVO& asset, const engine::SubGeometry& object);
    void fillMaterial(MaterialVO& asset, const engine::Material& object);
    void fillTexture(TextureVO& asset, const engine::Texture& object);
    void fillCubeTexture(CubeTextureVO& asset, const engine::CubeTexture& object);
    void fillShadingMethod(ShadingMethodVO& asset, const engine::Asset& object);
    void fillEffectMethod(EffectVO& asset, const engine::Asset& object);
    void fillShadowMethod(const Ref<ShadowMethodVO>& asset, const engine::Asset& object);
    void fillShadowMapper(ShadowMapperVO& asset, const engine::Asset& object);
    void fillAnimator(const Ref<AnimatorVO>& asset, const engine::Asset& object);
    void fillAnimationSet(AnimationSetVO& asset, const engine::Asset& object);
    void fillAnimationNode(AnimationNodeVO& asset, const engine::Asset& object);
    void fillSkeleton(SkeletonVO& asset, const engine::Asset& object);
    void fillSkeletonPose(SkeletonPoseVO& asset, const engine::Asset& object);
    /// A plain value object named "Animation State (" + the state's name + ")".
    void fillAnimationState(AssetVO& asset, const engine::Asset& object);

protected:
    template <class T>
    Ref<T> valueOf(const Ref<engine::Asset>& object) {
        return std::dynamic_pointer_cast<T>(GetAsset(object));
    }
    void createDefaults();

    Ref<MaterialVO> _defaultMaterial;
    Ref<TextureVO> _defaultTexture;
    Ref<CubeTextureVO> _defaultCubeTexture;
};

} // namespace lm::scene
