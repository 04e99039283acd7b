#pragma once

#include "platform/display/sliced_image.h"
#include "platform/display/texture/asset_manager.h"

namespace lm {

namespace kit {
class ImageLoader;
}

/// One view's source of textures and images by name. Disposing it disposes every image that it handed out; the textures
/// are shared and go on working for other owners.
///
/// For an unknown name `createTexture` gives null and an image loader stays empty; the other image and slice operations
/// throw.
class TextureManager : public Object {
public:
    using Direction = display::Scale3Textures::Direction;

    /// By default over the global `assets()`.
    explicit TextureManager(Ref<display::AssetManager> assetManager = nullptr);

    /// A plain rectangle that ignores touches and belongs to the caller.
    static Ref<display::Quad> getColorImage(double width = 10, double height = 10, Rgb color = 0xFFFFFF);

    Ref<display::Texture> createTexture(const QString& name);
    display::Scale9Textures createScale9Textures(const QString& name, const QRectF& grid);
    display::Scale3Textures createScale3Textures(const QString& name, double firstRegionSize, double secondRegionSize,
                                                 Direction direction = Direction::Horizontal);

    Ref<display::Image> getImage(const QString& name, std::optional<Rgb> tint = {});
    Ref<display::Scale9Image> getScale9Image(const QString& name, const QRectF& grid);
    Ref<display::Scale3Image> getScale3Image(const QString& name, double firstRegionSize, double secondRegionSize,
                                             Direction direction = Direction::Horizontal);
    Ref<kit::ImageLoader> getImageLoaderByTextureName(const QString& name, bool smoothing = true,
                                                      bool snapToPixels = true);

    Ref<display::TextureAtlas> getTextureAtlas(const QString& name) const;

protected:
    void onDispose() override;

private:
    display::AssetManager& assetManager() const;
    Ref<display::Texture> requireTexture(const QString& name);
    template <class T>
    Ref<T> track(Ref<T> image);

    Ref<display::AssetManager> _assetManager;
    QHash<QString, Ref<display::Texture>> _textures;
    std::vector<Ref<display::DisplayObject>> _images;
};

} // namespace lm
