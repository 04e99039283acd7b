/*
 * Draws a texture at a chosen size without simply stretching it: in slices that keep their ends in
 * proportion, or as a repeated tile. Setting a width or height changes the local size and not the
 * scale, and each paint() works from that size. The sliced images differ only in the grid and
 * corner scale that they hand to paintSlices(). The tiled one keeps a ready-made tile between
 * paints.
 */
#include "platform/display/sliced_image.h"

#include "platform/display/pixels.h"

#include <QPainter>

namespace lm::display {
namespace {

/// The four lines that bound three slices along one axis.
using Cuts = std::array<double, 4>;

// Clamping the second cut to the first keeps the four in ascending order for any grid: from 10 to
// 90 on a length of 64 gives 0, 10, 64, 64.
Cuts sourceCuts(double from, double to, double length) {
    const double first = std::clamp(from, 0.0, length);
    return {0, first, std::clamp(to, first, length), length};
}

// The ends keep their scale and the middle takes what is left. Cuts 0, 10, 54, 64 at scale 2
// become 0, 20, 80, 100 on a length of 100. On a length of 30 the ends need 40, so the scale drops
// to 1.5 and the middle vanishes: 0, 15, 15, 30.
Cuts targetCuts(const Cuts& source, double scale, double length) {
    const double head = source[1], tail = source[3] - source[2];
    if ((head + tail) * scale > length)
        scale = length / (head + tail);
    return {0, head * scale, length - tail * scale, length};
}

QRectF cell(const Cuts& across, const Cuts& down, int column, int row) {
    return {QPointF(across[column], down[row]), QPointF(across[column + 1], down[row + 1])};
}

} // namespace

FillImage::FillImage(const Ref<Texture>& texture, double textureScale) : Image(texture) {
    setTextureScale(textureScale);
}

// The width asked for includes the object's own scale, so that is divided out: 100 at a scaleX of
// -2 makes a local width of 50. A scale of 0 cannot be divided out and leaves everything as it
// was.
void FillImage::setWidth(double width) {
    if (!std::isfinite(width) || scaleX() == 0)
        return;
    // From now on setTextureScale() keeps this width and no longer sets it from the texture.
    _hasWidth = true;
    setLocalSize({std::max(0.0, width / std::abs(scaleX())), localBounds().height()});
}

void FillImage::setHeight(double height) {
    if (!std::isfinite(height) || scaleY() == 0)
        return;
    _hasHeight = true;
    setLocalSize({localBounds().width(), std::max(0.0, height / std::abs(scaleY()))});
}

void FillImage::setTextureScale(double scale) {
    // Written this way round, the test turns NaN away too.
    if (!(scale > 0) || !texture())
        return;
    changeLook(_textureScale, scale);
    const QSizeF natural = texture()->size() * scale;
    setLocalSize(
        {_hasWidth ? localBounds().width() : natural.width(), _hasHeight ? localBounds().height() : natural.height()});
}

void FillImage::paintSlices(QPainter& painter, const QRectF& grid, QSizeF cornerScale) const {
    const Cuts sourceX = sourceCuts(grid.left(), grid.right(), texture()->width());
    const Cuts sourceY = sourceCuts(grid.top(), grid.bottom(), texture()->height());
    Cuts targetX = targetCuts(sourceX, cornerScale.width(), localBounds().width());
    Cuts targetY = targetCuts(sourceY, cornerScale.height(), localBounds().height());
    // Neighbours share each snapped line, so that no seam opens between them.
    for (size_t i = 0; i < targetX.size(); ++i) {
        // One point carries a cut of each axis. They do not affect each other, since snapping an
        // upright painter treats x and y apart and a turned one returns the point unchanged.
        const QPointF crossing = snapped(painter, QPointF(targetX[i], targetY[i]));
        targetX[i] = crossing.x();
        targetY[i] = crossing.y();
    }

    Texture::Style sliceStyle = style();
    const QSizeF device = deviceScale(painter);
    // All nine slices share the density of the corners along the denser axis; how far the middle
    // is stretched plays no part.
    sliceStyle.maxDensity = std::max(device.width() * cornerScale.width(), device.height() * cornerScale.height());
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            texture()->draw(painter, cell(targetX, targetY, column, row), cell(sourceX, sourceY, column, row),
                            sliceStyle);
}

Scale9Image::Scale9Image(const Scale9Textures& textures, double textureScale)
    : FillImage(textures.texture, textureScale), _grid(textures.grid) {}

void Scale9Image::paint(QPainter& painter) const {
    if (texture())
        paintSlices(painter, _grid, {textureScale(), textureScale()});
}

Scale3Image::Scale3Image(const Scale3Textures& textures, double textureScale)
    : FillImage(textures.texture, textureScale), _textures(textures) {}

void Scale3Image::paint(QPainter& painter) const {
    // The scale below divides by the texture's width or height.
    if (!texture() || texture()->size().isEmpty())
        return;
    const double first = _textures.firstRegionSize, second = _textures.secondRegionSize;
    const bool isHorizontal = _textures.direction == Scale3Textures::Direction::Horizontal;
    // The grid covers the whole of the other axis, so the outer cells there have no extent and
    // three slices remain of nine.
    const QRectF grid =
        isHorizontal ? QRectF(first, 0, second, texture()->height()) : QRectF(0, first, texture()->width(), second);
    // Taken from the side that is not sliced, so the ends keep their proportions: a texture 20
    // high shown 40 high has scale 2, and a first region of 10 becomes 20 wide.
    const double scale =
        isHorizontal ? localBounds().height() / texture()->height() : localBounds().width() / texture()->width();
    paintSlices(painter, grid, {scale, scale});
}

void TiledImage::paint(QPainter& painter) const {
    if (!texture() || localBounds().isEmpty())
        return;
    const QSizeF tile = texture()->size() * textureScale();
    const QSizeF device = deviceScale(painter);
    // Whole device pixels let the repeats meet without a blurred seam: a tile of 10.3 units at 1.5
    // pixels each becomes 15 pixels. At least one is kept, however small the scale.
    const QSizeF pixels(std::max(1.0, std::round(tile.width() * device.width())),
                        std::max(1.0, std::round(tile.height() * device.height())));
    // The tile is reused while its size, texture and colour stay the same. A texture with a change
    // source is drawn anew at every paint.
    if (_tile.size() != pixels || _tileOf != std::pair(Weak<Texture>(texture()), color()) ||
        texture()->changeSource()) {
        _tile = blankImage(pixels);
        _tileOf = {texture(), color()};
        QPainter tilePainter(&_tile);
        texture()->draw(tilePainter, _tile.rect(), {{}, texture()->size()}, style());
    }
    const QRectF area = snapForFilling(painter, localBounds());
    QBrush brush(_tile);
    // The pattern starts at the corner of the filled area, and the inverse scale makes one tile
    // pixel cover one device pixel.
    brush.setTransform(QTransform::fromTranslate(area.x(), area.y()).scale(1 / device.width(), 1 / device.height()));
    painter.fillRect(area, brush);
}

} // namespace lm::display
