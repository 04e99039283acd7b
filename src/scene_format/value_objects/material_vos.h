#pragma once

/// Value objects of surfaces: materials, their shading, effect and shadow methods, shadow mappers, light pickers and
/// textures.

#include "scene_format/value_objects/scene_vos.h"

#include <QImage>

namespace lm::scene {

class CubeTextureVO;
class LightPickerVO;
class ShadingMethodVO;

/// A colour transform: four multipliers and four offsets.
struct ColorTransformValues {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
    bool operator==(const ColorTransformValues&) const = default;
};

/// A bitmap texture. `bitmapData` is the engine texture's picture, shared.
class TextureVO : public AssetVO {
public:
    QImage bitmapData;

    QString voClass() const override { return "TextureVO"; }
    Ref<TextureVO> clone() const;
};

/// Six pictures, in the order +X, −X, +Y, −Y, +Z, −Z.
class CubeTextureVO : public AssetVO {
public:
    QImage positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ;

    std::array<const QImage*, 6> faces() const {
        return {&positiveX, &negativeX, &positiveY, &negativeY, &positiveZ, &negativeZ};
    }

    QString voClass() const override { return "CubeTextureVO"; }
    void fillFromCubeTexture(const CubeTextureVO& source);
    Ref<CubeTextureVO> clone() const;
};

/// An ambient, diffuse, specular or normal shading method; `type` is its kind tag, also its name.
class ShadingMethodVO : public AssetVO {
public:
    QString type;
    Ref<CubeTextureVO> envMap;
    /// Wrap factor, number of cel levels, specular cut-off or normal reflectance, by kind.
    double value = NaN;
    QString blendMode;
    Ref<TextureVO> texture;
    Ref<ShadingMethodVO> baseMethod;
    double smoothness = NaN;
    double scattering = NaN;
    double translucency = NaN;
    Rgb scatterColor = 0;
    bool basedOnSurface = false;
    double fresnelPower = NaN;
    double width = NaN, height = NaN, depth = NaN;

    QString voClass() const override { return "ShadingMethodVO"; }
    void fillFromShadingMethod(const ShadingMethodVO& source);
    Ref<ShadingMethodVO> clone() const;
};

/// An effect method. The colour matrix is four rows of five, red, green, blue and alpha output: `r g b a rO`,
/// `rG gG bG aG gO`, `rB gB bB aB bO`, `rA gA bA aA aO`.
class EffectVO : public AssetVO {
public:
    QString type;
    QString mode = "Multiply";
    Ref<TextureVO> texture;
    Ref<CubeTextureVO> cubeTexture;
    Ref<TextureProjectorVO> textureProjector;
    double refraction = NaN;
    double alpha = NaN;
    double r = NaN, g = NaN, b = NaN, a = NaN;
    double rG = NaN, gG = NaN, bG = NaN, aG = NaN;
    double rB = NaN, gB = NaN, bB = NaN, aB = NaN;
    double rA = NaN, gA = NaN, bA = NaN, aA = NaN;
    double rO = NaN, gO = NaN, bO = NaN, aO = NaN;
    Rgb color = 0;
    double strength = NaN;
    double power = NaN;
    bool useSecondaryUV = false;
    double normalReflectance = NaN;
    bool showInnerLines = false;
    bool dedicatedMesh = false;
    double size = NaN;
    double minDistance = NaN, maxDistance = NaN;

    /// The 20 entries in row order.
    std::array<double, 20> colorMatrix() const;
    void setColorMatrix(const std::array<double, 20>& matrix);

    QString voClass() const override { return "EffectVO"; }
    void fillFromEffectMethod(const EffectVO& source);
    Ref<EffectVO> clone() const;
};

/// An effect method as a material lists it.
class SharedEffectVO : public EffectVO {
public:
    explicit SharedEffectVO(const Ref<EffectVO>& effect);
    QString voClass() const override { return "SharedEffectVO"; }
};

/// A shadow-map method; `type` is one of the six kind tags below.
class ShadowMethodVO : public AssetVO {
public:
    static const QString FILTERED_SHADOW_MAP_METHOD;
    static const QString DITHERED_SHADOW_MAP_METHOD;
    static const QString SOFT_SHADOW_MAP_METHOD;
    static const QString HARD_SHADOW_MAP_METHOD;
    static const QString NEAR_SHADOW_MAP_METHOD;
    static const QString CASCADE_SHADOW_MAP_METHOD;

    /// The light that casts the shadow; it lists this method in its `shadowMethods`.
    Ref<LightVO> castingLight() const { return _castingLight.lock(); }
    void setCastingLight(const Ref<LightVO>& light) { _castingLight = light; }
    double epsilon = 0.002;
    double alpha = 1;
    double samples = 5;
    double range = 1;
    Ref<ShadowMethodVO> baseMethod;
    Ref<ShadowMethodVO> isBaseOfShadowMethod;
    QString type;

    QString voClass() const override { return "ShadowMethodVO"; }
    void fillFromShadowMethod(const ShadowMethodVO& source);
    Ref<ShadowMethodVO> clone() const;

private:
    Weak<LightVO> _castingLight;
};

class ShadowMapperVO : public AssetVO {
public:
    double numCascades = 5;
    double coverage = 1;
    double depthMapSize = NaN;
    double depthMapSizeCube = NaN;
    QString type;

    QString voClass() const override { return "ShadowMapperVO"; }
    void fillFromShadowMapper(const ShadowMapperVO& source);
    Ref<ShadowMapperVO> clone() const;
};

/// A static light picker; each light as a shared copy.
class LightPickerVO : public AssetVO {
public:
    Collection<SharedLightVO> lights;

    QString voClass() const override { return "LightPickerVO"; }
    void fillLightPicker(const LightPickerVO& source);
    Ref<LightPickerVO> clone() const;
};

/// The fields that every material has. Never made by itself.
class MaterialBaseVO : public AssetVO {
public:
    /// "normal", "add", "alpha", "darken", "difference", "erase", "hardlight", "invert", "layer", "lighten",
    /// "multiply", "overlay", "screen" or "shader".
    QString blendMode;
    bool repeat = false;
    bool bothSides = false;
    /// The engine material's own extra map.
    std::shared_ptr<ValueMap> extra;
    Ref<LightPickerVO> lightPicker;
    /// The light that casts the material's shadow.
    Ref<LightVO> light;
    bool mipmap = false;
    bool smooth = false;
    bool alphaPremultiplied = false;

    QString voClass() const override { return "MaterialBaseVO"; }
};

/// A texture or colour material, single-pass or multi-pass.
class MaterialVO : public MaterialBaseVO {
public:
    static constexpr const char* SINGLEPASS = "singlepass";
    static constexpr const char* MULTIPASS = "multipass";

    QString type;
    double alpha = NaN;
    bool alphaBlending = false;
    std::optional<ColorTransformValues> colorTransform;
    double alphaThreshold = NaN;
    double ambientLevel = NaN;
    Rgb ambientColor = 0;
    Ref<TextureVO> ambientTexture;
    Ref<ShadingMethodVO> ambientMethod;
    Rgb diffuseColor = 0;
    Ref<TextureVO> diffuseTexture;
    Ref<ShadingMethodVO> diffuseMethod;
    Rgb normalColor = 0;
    Ref<TextureVO> normalTexture;
    Ref<ShadingMethodVO> normalMethod;
    double specularLevel = NaN;
    Rgb specularColor = 0;
    Ref<TextureVO> specularTexture;
    double specularGloss = NaN;
    Ref<ShadingMethodVO> specularMethod;
    Ref<ShadowMethodVO> shadowMethod;
    Collection<SharedEffectVO> effectMethods = newCollection<SharedEffectVO>();

    QString voClass() const override { return "MaterialVO"; }
    void fillFromMaterial(const MaterialVO& source);
    Ref<MaterialVO> clone() const;
};

} // namespace lm::scene
