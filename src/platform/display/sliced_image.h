#pragma once

#include "platform/display/image.h"

namespace lm::display {

/// A texture whose `grid` rectangle stretches both ways, its edges one way and its corners not at all.
struct Scale9Textures {
    Ref<Texture> texture;
    QRectF grid;
};

/// A texture in three regions along one direction, of which the second stretches.
struct Scale3Textures {
    enum class Direction { Horizontal, Vertical };

    Ref<Texture> texture;
    double firstRegionSize = 0;
    double secondRegionSize = 0;
    Direction direction = Direction::Horizontal;

    bool operator==(const Scale3Textures&) const = default;
};

/// An image whose width and height change the area that it fills, not its scale.
class FillImage : public Image {
public:
    void setWidth(double width) override;
    void setHeight(double height) override;

    /// The size of the texture's units in the image; 1 by default. Until a size is set, the image's size follows it.
    double textureScale() const { return _textureScale; }
    void setTextureScale(double scale);

protected:
    FillImage(const Ref<Texture>& texture, double textureScale);
    void paintSlices(QPainter& painter, const QRectF& grid, QSizeF cornerScale) const;
    std::optional<QRectF> paintedBounds() const override { return localBounds(); }

private:
    double _textureScale = 1;
    bool _hasWidth = false;
    bool _hasHeight = false;
};

/// Nine slices. Corners shrink when the image is too small for them.
class Scale9Image : public FillImage {
public:
    explicit Scale9Image(const Scale9Textures& textures, double textureScale = 1);

    Scale9Textures textures() const { return {texture(), _grid}; }

protected:
    void paint(QPainter& painter) const override;

private:
    QRectF _grid;
};

/// Three slices. The ends keep their proportions as the image grows across its direction.
class Scale3Image : public FillImage {
public:
    explicit Scale3Image(const Scale3Textures& textures, double textureScale = 1);

    const Scale3Textures& textures() const { return _textures; }

protected:
    void paint(QPainter& painter) const override;

private:
    Scale3Textures _textures;
};

/// Repeats its texture from the top left corner, in tiles of whole device pixels.
class TiledImage : public FillImage {
public:
    explicit TiledImage(const Ref<Texture>& texture, double textureScale = 1) : FillImage(texture, textureScale) {}

protected:
    void paint(QPainter& painter) const override;

private:
    /// One tile in device pixels, and the texture and tint that it was made from.
    mutable QImage _tile;
    mutable std::pair<Weak<Texture>, Rgb> _tileOf;
};

} // namespace lm::display
