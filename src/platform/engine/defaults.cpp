#include "platform/engine/defaults.h"

#include "platform/core/global.h"

namespace lm::engine {
namespace {

Global<Ref<Texture>> sharedTexture;
Global<Ref<TextureMaterial>> sharedMaterial;

} // namespace

QImage checkerboard(int size, Rgb first, Rgb second) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        // Pixel (0, 0) has an even sum and takes the first colour, (1, 0) and (0, 1) the second.
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, 0xFF000000 | ((x + y) % 2 == 0 ? first : second));
    }
    return image;
}

const Ref<Texture>& defaultTexture() {
    // Must be a reference, so that the assignment below fills the shared variable.
    Ref<Texture>& texture = sharedTexture;
    if (!texture) {
        texture = make<Texture>(checkerboard(8, 0xFFFFFF, 0x000000));
        texture->setName("defaultTexture");
    }
    return texture;
}

const Ref<TextureMaterial>& defaultMaterial() {
    Ref<TextureMaterial>& material = sharedMaterial;
    if (!material) {
        material = make<TextureMaterial>(defaultTexture());
        material->setName("defaultMaterial");
    }
    return material;
}

} // namespace lm::engine
