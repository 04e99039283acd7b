#pragma once

#include "platform/engine/light.h"
#include "platform/engine/render/draw_list.h"

#include <QImage>

#include <optional>

namespace lm::engine {

class AmbientMethod;
class DiffuseMethod;
class EffectMethod;
class NormalMethod;
class ShadowMapMethod;
class SpecularMethod;

/// A picture for materials and view backgrounds, of any size. It reaches the GPU when it is first drawn
/// and leaves it once the texture is gone or disposed.
class Texture : public Asset {
public:
    explicit Texture(QImage image) { setImage(std::move(image)); }
    /// A picture that is not kept in memory once the GPU has it: `draw` makes it for each upload (once a context,
    /// and again when the context is made anew), so it must give the same picture every time and must not call
    /// back into the scene, which is being painted.
    explicit Texture(std::function<QImage()> draw);

    QString kind() const override { return "Texture"; }

    /// Null after `dispose()`. A drawn texture draws it again.
    QImage image() const { return _pixels ? _pixels->image() : QImage(); }
    void setImage(QImage image);
    /// The picture as draw lists hold it: a new pointer for every change.
    const std::shared_ptr<const TexturePixels>& sharedPixels() const { return _pixels; }

protected:
    void onDispose() override;

private:
    std::shared_ptr<const TexturePixels> _pixels;
};

/// Turns each lit channel c (0 to 255) into c × multiplier + offset. Materials share one by reference, so
/// editing it in place changes them all.
class ColorTransform : public Object {
public:
    explicit ColorTransform(double rgbMultiplier = 1, double rgbOffset = 0) { setRgb(rgbMultiplier, rgbOffset); }

    /// Treats red, green and blue alike and leaves alpha as it is.
    void setRgb(double multiplier, double offset);

    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;
};

/// How a surface looks. Lit, it shows its colour × (ambient + diffuse light) + highlights; without a light
/// picker it shows its plain colour. Disposing a material lets go of what it uses and disposes none of it.
class Material : public Asset {
public:
    const PropertyTable& properties() const override;

    /// Below 1 the surface is blended: drawn after all opaque ones, farthest first, hiding nothing.
    double alpha() const { return _alpha; }
    void setAlpha(double alpha) { _alpha = alpha; }
    /// Blends the surface at any `alpha`, for a texture with transparent pixels.
    bool alphaBlending() const { return _alphaBlending; }
    void setAlphaBlending(bool enabled) { _alphaBlending = enabled; }
    bool bothSides() const { return _bothSides; }
    void setBothSides(bool enabled) { _bothSides = enabled; }

    const Ref<ColorTransform>& colorTransform() const { return _colorTransform; }
    void setColorTransform(Ref<ColorTransform> transform) { _colorTransform = std::move(transform); }
    const Ref<LightPicker>& lightPicker() const { return _lightPicker; }
    void setLightPicker(Ref<LightPicker> picker) { _lightPicker = std::move(picker); }

    /// How much of the ambient light, and which colours of it, the surface gives back.
    double ambient() const { return _ambient; }
    void setAmbient(double strength) { _ambient = strength; }
    Rgb ambientColor() const { return _ambientColor; }
    void setAmbientColor(Rgb color) { _ambientColor = color; }

    double specular() const { return _specular; }
    void setSpecular(double strength) { _specular = strength; }
    Rgb specularColor() const { return _specularColor; }
    void setSpecularColor(Rgb color) { _specularColor = color; }
    /// The higher, the tighter the highlights.
    double gloss() const { return _gloss; }
    void setGloss(double gloss) { _gloss = gloss; }

    /// On at first: keeps a distant texture from shimmering.
    bool mipmap() const { return _mipmap; }
    void setMipmap(bool enabled) { _mipmap = enabled; }
    /// Tiles the picture outside 0 to 1 in place of stretching its edge.
    bool repeat() const { return _repeat; }
    void setRepeat(bool enabled) { _repeat = enabled; }
    /// On at first: blends neighbouring pixels.
    bool smooth() const { return _smooth; }
    void setSmooth(bool enabled) { _smooth = enabled; }

    /// What scene files keep of a surface beyond what the renderer draws: the blend mode by name ("normal", "add",
    /// "multiply", "overlay" …), the alpha cut-off, premultiplied colours, the extra maps, and the shading, shadow
    /// and effect methods. The renderer draws "add" and "multiply" as plain blending and leaves the rest unseen.
    QString blendMode = "normal";
    double alphaThreshold = 0;
    bool alphaPremultiplied = false;
    Ref<Texture> ambientTexture;
    Ref<Texture> normalMap;
    Ref<Texture> specularMap;
    /// None stands for the basic method of each slot.
    Ref<AmbientMethod> ambientMethod;
    Ref<DiffuseMethod> diffuseMethod;
    Ref<SpecularMethod> specularMethod;
    Ref<NormalMethod> normalMethod;
    Ref<ShadowMapMethod> shadowMethod;
    std::vector<Ref<EffectMethod>> effectMethods;

    /// Whether the material was made for rendering in several passes; it is drawn in one all the same.
    virtual bool isMultiPass() const { return false; }

protected:
    void onDispose() override;

private:
    double _alpha = 1;
    bool _alphaBlending = false;
    bool _bothSides = false;
    Ref<ColorTransform> _colorTransform;
    Ref<LightPicker> _lightPicker;
    double _ambient = 1;
    Rgb _ambientColor = 0xFFFFFF;
    double _specular = 1;
    Rgb _specularColor = 0xFFFFFF;
    double _gloss = 50;
    bool _mipmap = true;
    bool _repeat = false;
    bool _smooth = true;
};

class ColorMaterial : public Material {
public:
    explicit ColorMaterial(Rgb color = 0xCCCCCC, double alpha = 1) : _color(color) { setAlpha(alpha); }

    QString kind() const override { return "ColorMaterial"; }

    Rgb color() const { return _color; }
    void setColor(Rgb color) { _color = color; }

private:
    Rgb _color;
};

/// For a picture of one channel (a grey image): black shows the paper, white the ink, and the greys between blend
/// them. Text over one colour takes a quarter of the memory so, on the GPU as well.
struct Inking {
    Rgb paper;
    Rgb ink;
};

class TextureMaterial : public Material {
public:
    explicit TextureMaterial(Ref<Texture> texture = {}) : _texture(std::move(texture)) {}

    QString kind() const override { return "TextureMaterial"; }

    const Ref<Texture>& texture() const { return _texture; }
    void setTexture(Ref<Texture> texture) { _texture = std::move(texture); }

    /// None at first: the picture's own colours.
    const std::optional<Inking>& inking() const { return _inking; }
    void setInking(std::optional<Inking> inking) { _inking = inking; }

protected:
    void onDispose() override;

private:
    Ref<Texture> _texture;
    std::optional<Inking> _inking;
};

/// The multi-pass forms: kept apart for scene files, drawn like their single-pass kin.
class ColorMultiPassMaterial : public ColorMaterial {
public:
    using ColorMaterial::ColorMaterial;
    QString kind() const override { return "ColorMultiPassMaterial"; }
    bool isMultiPass() const override { return true; }
};

class TextureMultiPassMaterial : public TextureMaterial {
public:
    using TextureMaterial::TextureMaterial;
    QString kind() const override { return "TextureMultiPassMaterial"; }
    bool isMultiPass() const override { return true; }
};

} // namespace lm::engine
