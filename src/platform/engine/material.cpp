/*
 * Keeps a texture's picture behind a shared pointer to constant pixels and publishes a material's
 * alpha through a property table. On disposal each class here drops its own references first, then
 * calls its base, up to Asset.
 */
#include "platform/engine/material.h"

#include "platform/core/property_table.h"

namespace lm::engine {

Texture::Texture(std::function<QImage()> draw) : _pixels(std::make_shared<const TexturePixels>(std::move(draw))) {}

void Texture::setImage(QImage image) {
    // A changed picture gets a new object, so a holder of the old pointer keeps the old pixels. A
    // null image leaves no pixels at all.
    _pixels = image.isNull() ? nullptr : std::make_shared<const TexturePixels>(std::move(image));
}

void Texture::onDispose() {
    _pixels.reset();
    Asset::onDispose();
}

void ColorTransform::setRgb(double multiplier, double offset) {
    redMultiplier = greenMultiplier = blueMultiplier = multiplier;
    redOffset = greenOffset = blueOffset = offset;
}

const PropertyTable& Material::properties() const {
    static const PropertyTable table{Asset::properties(), {property("alpha", &Material::alpha, &Material::setAlpha)}};
    return table;
}

void Material::onDispose() {
    _colorTransform.reset();
    _lightPicker.reset();
    ambientTexture.reset();
    normalMap.reset();
    specularMap.reset();
    ambientMethod.reset();
    diffuseMethod.reset();
    specularMethod.reset();
    normalMethod.reset();
    shadowMethod.reset();
    effectMethods.clear();
    Asset::onDispose();
}

void TextureMaterial::onDispose() {
    _texture.reset();
    Material::onDispose();
}

} // namespace lm::engine
