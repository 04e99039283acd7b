/*
 * Makes the X-ray material, a colour material that also keeps the five numbers it was made from,
 * and copies materials of the known kinds. A copy starts as a new object of the matching class
 * with that class's own settings, after which the settings common to all materials are carried
 * over.
 */
#include "platform/engine/xray_material.h"

#include "platform/core/errors.h"

namespace lm::engine {
namespace {

Rgb colorOf(double red, double green, double blue) {
    // Clamped before packing, since a share above 1 would spill into the neighbouring channel. (1,
    // 0.2, 0) gives 0xFF3300.
    const auto channel = [](double share) { return static_cast<Rgb>(roundToInt(std::clamp(share, 0.0, 1.0) * 255)); };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// Makes a T whatever the object's actual class is, so the caller must have found the right T; the
// branches are chosen at compile time.
template <class T>
Ref<Material> copyOf(const T& original) {
    auto copy = make<T>();
    if constexpr (std::derived_from<T, ColorMaterial>)
        copy->setColor(original.color());
    if constexpr (std::derived_from<T, TextureMaterial>) {
        copy->setTexture(original.texture());
        copy->setInking(original.inking());
    }
    return copy;
}

} // namespace

// The base gets the clamped colour, while `red`, `green` and `blue` are stored as passed, so a
// clone can be built from the same numbers.
XRayMaterial::XRayMaterial(double red, double green, double blue, double gamma, double contrast)
    : ColorMaterial(colorOf(red, green, blue), 0.3), red(red), green(green), blue(blue), gamma(gamma),
      contrast(contrast) {
    setBothSides(true);
}

Ref<Material> cloneMaterial(const Material& material) {
    Ref<Material> copy;
    // This test must precede the one for `ColorMaterial`, which an X-ray material also passes; it
    // would come out as a plain colour material. Another class derived from a listed one likewise
    // needs its own branch ahead of it.
    if (const auto* xray = dynamic_cast<const XRayMaterial*>(&material))
        copy = make<XRayMaterial>(xray->red, xray->green, xray->blue, xray->gamma, xray->contrast);
    else if (const auto* multi = dynamic_cast<const TextureMultiPassMaterial*>(&material))
        copy = copyOf(*multi);
    else if (const auto* textured = dynamic_cast<const TextureMaterial*>(&material))
        copy = copyOf(*textured);
    else if (const auto* multiColor = dynamic_cast<const ColorMultiPassMaterial*>(&material))
        copy = copyOf(*multiColor);
    else if (const auto* colored = dynamic_cast<const ColorMaterial*>(&material))
        copy = copyOf(*colored);
    else
        throw Error("cloneMaterial: a " + material.kind() + " cannot be copied");
    // Runs after construction, so the original's values replace what a constructor set, such as
    // the X-ray's both sides. A setting added to `Material` has to be added here too, or copies
    // keep its default.
    copy->setAlpha(material.alpha());
    copy->setAlphaBlending(material.alphaBlending());
    copy->setBothSides(material.bothSides());
    copy->setColorTransform(material.colorTransform());
    copy->setLightPicker(material.lightPicker());
    copy->setAmbient(material.ambient());
    copy->setAmbientColor(material.ambientColor());
    copy->setSpecular(material.specular());
    copy->setSpecularColor(material.specularColor());
    copy->setGloss(material.gloss());
    copy->setMipmap(material.mipmap());
    copy->setRepeat(material.repeat());
    copy->setSmooth(material.smooth());
    copy->blendMode = material.blendMode;
    copy->alphaThreshold = material.alphaThreshold;
    copy->alphaPremultiplied = material.alphaPremultiplied;
    copy->ambientTexture = material.ambientTexture;
    copy->normalMap = material.normalMap;
    copy->specularMap = material.specularMap;
    copy->ambientMethod = material.ambientMethod;
    copy->diffuseMethod = material.diffuseMethod;
    copy->specularMethod = material.specularMethod;
    copy->normalMethod = material.normalMethod;
    copy->shadowMethod = material.shadowMethod;
    copy->effectMethods = material.effectMethods;
    copy->setName(material.name());
    copy->extra = material.extra;
    return copy;
}

} // namespace lm::engine
