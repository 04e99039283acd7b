/*
 * Looks textures up by name in an asset manager, caches the ones it finds and builds images over
 * them. The image getters go through `requireTexture`, which turns a missing texture into an
 * error, while the image loader takes whatever `createTexture` gives, null included. `track` lists
 * what these getters make, and `onDispose` works through that list.
 */
#include "foundation/util/texture_manager.h"

#include "foundation/globals/globals.h"
#include "platform/core/errors.h"
#include "platform/kit/base/image_loader.h"

namespace lm {

using namespace display;

TextureManager::TextureManager(Ref<AssetManager> assetManager) : _assetManager(std::move(assetManager)) {}

template <class T>
Ref<T> TextureManager::track(Ref<T> image) {
    // Images that their users disposed are dropped at the next addition, so the list doesn't grow
    // with them. One that nobody disposes stays referenced here until the manager goes.
    std::erase_if(_images, [](const auto& known) { return known->isDisposed(); });
    _images.push_back(image);
    return image;
}

Ref<Quad> TextureManager::getColorImage(double width, double height, Rgb color) {
    auto rectangle = make<Quad>(width, height, color);
    rectangle->setTouchable(false);
    return rectangle;
}

Ref<Texture> TextureManager::createTexture(const QString& name) {
    auto texture = _textures.value(name);
    // Only a texture that was found is cached, so an unknown name is looked up again at the next
    // call.
    if (!texture && (texture = assetManager().getTexture(name)))
        _textures.insert(name, texture);
    return texture;
}

Scale9Textures TextureManager::createScale9Textures(const QString& name, const QRectF& grid) {
    return {requireTexture(name), grid};
}

Scale3Textures TextureManager::createScale3Textures(const QString& name, double firstRegionSize,
                                                    double secondRegionSize, Direction direction) {
    return {requireTexture(name), firstRegionSize, secondRegionSize, direction};
}

Ref<Image> TextureManager::getImage(const QString& name, std::optional<Rgb> tint) {
    auto image = track(make<Image>(requireTexture(name)));
    if (tint)
        image->setColor(*tint);
    return image;
}

Ref<Scale9Image> TextureManager::getScale9Image(const QString& name, const QRectF& grid) {
    return track(make<Scale9Image>(createScale9Textures(name, grid)));
}

Ref<Scale3Image> TextureManager::getScale3Image(const QString& name, double firstRegionSize, double secondRegionSize,
                                                Direction direction) {
    return track(make<Scale3Image>(createScale3Textures(name, firstRegionSize, secondRegionSize, direction)));
}

Ref<kit::ImageLoader> TextureManager::getImageLoaderByTextureName(const QString& name, bool smoothing,
                                                                  bool snapToPixels) {
    auto loader = track(make<kit::ImageLoader>(createTexture(name)));
    loader->setSmoothing(smoothing);
    loader->setSnapToPixels(snapToPixels);
    return loader;
}

Ref<TextureAtlas> TextureManager::getTextureAtlas(const QString& name) const {
    return assetManager().getTextureAtlas(name);
}

AssetManager& TextureManager::assetManager() const {
    // The global is fetched at each call, not stored in the constructor.
    return _assetManager ? *_assetManager : assets();
}

Ref<Texture> TextureManager::requireTexture(const QString& name) {
    if (auto texture = createTexture(name))
        return texture;
    throw Error("TextureManager: there is no texture \"" + name + "\".");
}

void TextureManager::onDispose() {
    // The list is emptied before the first `dispose`, so code that runs during the loop can't
    // change the sequence being walked.
    for (const auto& image : std::exchange(_images, {}))
        image->dispose();
    // Dropping the references is enough here: the textures are shared and must not be disposed.
    _textures.clear();
    _assetManager = nullptr;
    Object::onDispose();
}

} // namespace lm
