#include "platform/engine/material.h"

#include "platform/core/property_table.h"

namespace lm::engine {

void Texture::setImage(QImage image) {
    _image = image.isNull() ? nullptr : std::make_shared<const QImage>(std::move(image));
}

void Texture::onDispose() {
    _image.reset();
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
    Asset::onDispose();
}

void TextureMaterial::onDispose() {
    _texture.reset();
    Material::onDispose();
}

} // namespace lm::engine
