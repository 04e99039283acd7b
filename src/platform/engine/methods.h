#pragma once

/// The shading, effect and shadow methods that a material can name, and the shadow mappers of lights.
///
/// They are parameter records with a kind each, kept so that scene files come back exactly. The renderer draws
/// every material with its plain colour or texture and its lights; of these methods it draws none (see the 3D section
/// of docs/architecture.md). A wrapping method names the method it wraps as `baseMethod`.

#include "platform/engine/asset.h"
#include "platform/engine/math.h"

namespace lm::engine {

class CubeTexture;
class Light;
class Texture;
class TextureProjector;

/// Base of the four slots' methods. None in a slot means the basic method of that slot.
class ShadingMethod : public Asset {};

class AmbientMethod : public ShadingMethod {
public:
    QString kind() const override { return "BasicAmbientMethod"; }
};
class EnvMapAmbientMethod : public AmbientMethod {
public:
    QString kind() const override { return "EnvMapAmbientMethod"; }
    Ref<CubeTexture> envMap;
};

class DiffuseMethod : public ShadingMethod {
public:
    QString kind() const override { return "BasicDiffuseMethod"; }
};
class DepthDiffuseMethod : public DiffuseMethod {
public:
    QString kind() const override { return "DepthDiffuseMethod"; }
};
class GradientDiffuseMethod : public DiffuseMethod {
public:
    QString kind() const override { return "GradientDiffuseMethod"; }
    Ref<Texture> gradient;
};
class WrapDiffuseMethod : public DiffuseMethod {
public:
    QString kind() const override { return "WrapDiffuseMethod"; }
    double wrapFactor = 0.5;
};
/// Base of the diffuse methods that wrap another.
class CompositeDiffuseMethod : public DiffuseMethod {
public:
    Ref<DiffuseMethod> baseMethod;
};
class LightMapDiffuseMethod : public CompositeDiffuseMethod {
public:
    QString kind() const override { return "LightMapDiffuseMethod"; }
    Ref<Texture> lightMap;
    QString blendMode = "multiply";
    bool useSecondaryUV = false;
};
class CelDiffuseMethod : public CompositeDiffuseMethod {
public:
    QString kind() const override { return "CelDiffuseMethod"; }
    double levels = 3;
    double smoothness = 0.1;
};
class SubsurfaceScatteringDiffuseMethod : public CompositeDiffuseMethod {
public:
    QString kind() const override { return "SubsurfaceScatteringDiffuseMethod"; }
    double scattering = 0.2;
    double translucency = 1;
    Rgb scatterColor = 0xFFFFFF;
};

class SpecularMethod : public ShadingMethod {
public:
    QString kind() const override { return "BasicSpecularMethod"; }
};
class AnisotropicSpecularMethod : public SpecularMethod {
public:
    QString kind() const override { return "AnisotropicSpecularMethod"; }
};
class PhongSpecularMethod : public SpecularMethod {
public:
    QString kind() const override { return "PhongSpecularMethod"; }
};
class CompositeSpecularMethod : public SpecularMethod {
public:
    Ref<SpecularMethod> baseMethod;
};
class CelSpecularMethod : public CompositeSpecularMethod {
public:
    QString kind() const override { return "CelSpecularMethod"; }
    double specularCutOff = 0.5;
    double smoothness = 0.1;
};
class FresnelSpecularMethod : public CompositeSpecularMethod {
public:
    QString kind() const override { return "FresnelSpecularMethod"; }
    bool basedOnSurface = true;
    double fresnelPower = 5;
    double normalReflectance = 0.1;
};

class NormalMethod : public ShadingMethod {
public:
    QString kind() const override { return "BasicNormalMethod"; }
};
class HeightMapNormalMethod : public NormalMethod {
public:
    QString kind() const override { return "HeightMapNormalMethod"; }
};
/// Two normal maps that move against each other. The material's own normal map is the first.
class SimpleWaterNormalMethod : public NormalMethod {
public:
    QString kind() const override { return "SimpleWaterNormalMethod"; }
    Ref<Texture> firstNormalMap;
    Ref<Texture> secondaryNormalMap;
};

/// Effects run after the shading, in the material's order.
class EffectMethod : public Asset {};

class ColorMatrixMethod : public EffectMethod {
public:
    QString kind() const override { return "ColorMatrixMethod"; }
    /// Four rows of five: red, green, blue and alpha output, each from r, g, b, a and an offset.
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};
class ColorTransformMethod : public EffectMethod {
public:
    QString kind() const override { return "ColorTransformMethod"; }
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
};
class EnvMapMethod : public EffectMethod {
public:
    QString kind() const override { return "EnvMapMethod"; }
    Ref<CubeTexture> envMap;
    Ref<Texture> mask;
    double alpha = 1;
};
class LightMapMethod : public EffectMethod {
public:
    QString kind() const override { return "LightMapMethod"; }
    Ref<Texture> texture;
    QString blendMode = "multiply";
    bool useSecondaryUV = false;
};
class ProjectiveTextureMethod : public EffectMethod {
public:
    QString kind() const override { return "ProjectiveTextureMethod"; }
    Ref<TextureProjector> projector;
    QString mode = "multiply";
};
class RimLightMethod : public EffectMethod {
public:
    QString kind() const override { return "RimLightMethod"; }
    Rgb color = 0xFFFFFF;
    double strength = 0.4;
    double power = 2;
};
class AlphaMaskMethod : public EffectMethod {
public:
    QString kind() const override { return "AlphaMaskMethod"; }
    Ref<Texture> texture;
    bool useSecondaryUV = false;
};
class RefractionEnvMapMethod : public EffectMethod {
public:
    QString kind() const override { return "RefractionEnvMapMethod"; }
    Ref<CubeTexture> envMap;
    double refractionIndex = 0.1;
    double dispersionR = 0.01, dispersionG = 0.01, dispersionB = 0.01;
    double alpha = 1;
};
class OutlineMethod : public EffectMethod {
public:
    QString kind() const override { return "OutlineMethod"; }
    Rgb outlineColor = 0;
    double outlineSize = 1;
    bool showInnerLines = true;
    bool dedicatedMesh = false;
};
class FresnelEnvMapMethod : public EffectMethod {
public:
    QString kind() const override { return "FresnelEnvMapMethod"; }
    Ref<CubeTexture> envMap;
    Ref<Texture> mask;
    double alpha = 1;
    double fresnelPower = 5;
    double normalReflectance = 0.028;
};
class FogMethod : public EffectMethod {
public:
    QString kind() const override { return "FogMethod"; }
    double minDistance = 0;
    double maxDistance = 1000;
    Rgb fogColor = 0x808080;
};

/// How a light's shadow falls on a material. The light is not kept alive by its methods.
class ShadowMapMethod : public Asset {
public:
    Ref<Light> castingLight() const { return _castingLight.lock(); }
    void setCastingLight(const Ref<Light>& light) { _castingLight = light; }
    double epsilon = 0.002;
    double alpha = 1;

private:
    Weak<Light> _castingLight;
};
class FilteredShadowMapMethod : public ShadowMapMethod {
public:
    QString kind() const override { return "FilteredShadowMapMethod"; }
};
class HardShadowMapMethod : public ShadowMapMethod {
public:
    QString kind() const override { return "HardShadowMapMethod"; }
};
class DitheredShadowMapMethod : public ShadowMapMethod {
public:
    QString kind() const override { return "DitheredShadowMapMethod"; }
    double samples = 5;
    double range = 1;
};
class SoftShadowMapMethod : public ShadowMapMethod {
public:
    QString kind() const override { return "SoftShadowMapMethod"; }
    double samples = 5;
    double range = 1;
};
/// Base of the methods that refine another.
class WrappingShadowMapMethod : public ShadowMapMethod {
public:
    Ref<ShadowMapMethod> baseMethod;
};
class NearShadowMapMethod : public WrappingShadowMapMethod {
public:
    QString kind() const override { return "NearShadowMapMethod"; }
};
class CascadeShadowMapMethod : public WrappingShadowMapMethod {
public:
    QString kind() const override { return "CascadeShadowMapMethod"; }
};

/// How a light renders its depth map.
class ShadowMapper : public Asset {
public:
    double depthMapSize = 2048;
};
class DirectionalShadowMapper : public ShadowMapper {
public:
    QString kind() const override { return "DirectionalShadowMapper"; }
};
class NearDirectionalShadowMapper : public DirectionalShadowMapper {
public:
    QString kind() const override { return "NearDirectionalShadowMapper"; }
    double coverageRatio = 0.5;
};
class CascadeShadowMapper : public DirectionalShadowMapper {
public:
    QString kind() const override { return "CascadeShadowMapper"; }
    double numCascades = 3;
};
class CubeMapShadowMapper : public ShadowMapper {
public:
    CubeMapShadowMapper() { depthMapSize = 512; }
    QString kind() const override { return "CubeMapShadowMapper"; }
};

} // namespace lm::engine
