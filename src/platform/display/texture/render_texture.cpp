/*
 * Keeps a picture in memory that drawing calls paint into, and shows it through other painters.
 * Draws go through one routine that marks touched tiles stale, paints, and then dispatches CHANGE;
 * the clears change the pixels directly but mark and dispatch likewise. Showing takes one of two
 * paths: an OpenGL painter that puts untinted pixels one to one on the device gets the tiles, and
 * other cases get the whole picture. Stale tiles are renewed only when that first path needs them,
 * however many draws came before.
 */
#include "platform/display/texture/render_texture.h"

#include "platform/display/container.h"
#include "platform/display/pixels.h"
#include "platform/runtime/window/window.h"

#include <QPaintEngine>
#include <QPainter>

#include <cstring>

namespace lm::display {
namespace {

/// Whether an object draws only within its bounds: a filter reaches beyond them.
bool staysWithinBounds(const DisplayObject& object) {
    if (object.filter())
        return false;
    // A filter at any depth counts, since what it adds can leave the outer container's bounds as
    // well.
    if (const auto* container = dynamic_cast<const Container*>(&object)) {
        for (int index = 0; index < container->numChildren(); ++index)
            if (!staysWithinBounds(*container->childAt(index)))
                return false;
    }
    return true;
}

/// Anti-aliased edges and round joins may spill a little beyond the bounds.
constexpr double Spill = 3;

} // namespace

// A scale that is not above 0, NaN included, gives way to the main window's pixel ratio. A texture
// of 100 by 50 units at scale 2 keeps 200 by 100 pixels.
RenderTexture::RenderTexture(double width, double height, bool isPersistent, double scale)
    : Texture({width, height}, scale > 0 ? scale : runtime::mainWindow().pixelRatio()),
      _pixels(blankImage(size() * this->scale())), _isPersistent(isPersistent) {}

void RenderTexture::drawObject(const DisplayObject& object, const QTransform& transform, double alpha,
                               int antialiasing) {
    const QTransform toPixels = transform * QTransform::fromScale(scale(), scale());
    const std::optional<QRectF> area =
        staysWithinBounds(object) ? std::optional(toPixels.mapRect(object.bounds())) : std::nullopt;
    paintInto(
        area,
        [&](QPainter& painter) {
            // Combined with the scale that paintInto has set, not put in its place: at scale 2, a
            // shift by 10 units moves the object by 20 pixels.
            painter.setTransform(transform, true);
            painter.setOpacity(alpha);
            object.render(painter);
        },
        antialiasing);
}

void RenderTexture::drawBatch(const DisplayObject& object, const std::vector<QTransform>& transforms,
                              int antialiasing) {
    std::optional<QRectF> area;
    if (staysWithinBounds(object)) {
        // Starts as a null rectangle, so that the first union yields the first box alone.
        area.emplace();
        const QRectF bounds = object.bounds();
        for (const auto& transform : transforms)
            *area |= (transform * QTransform::fromScale(scale(), scale())).mapRect(bounds);
    }
    paintInto(
        area,
        [&](QPainter& painter) {
            const QTransform base = painter.worldTransform();
            for (const auto& transform : transforms) {
                // Built from the base each time; combining with the current transform would pile
                // each stamp's transform on the one before.
                painter.setWorldTransform(transform * base);
                object.render(painter);
            }
        },
        antialiasing);
}

// What the work will touch is unknown, so all tiles become stale.
void RenderTexture::drawWith(const std::function<void(QPainter&)>& work, int antialiasing) {
    paintInto(std::nullopt, work, antialiasing);
}

void RenderTexture::paintInto(const std::optional<QRectF>& area, const std::function<void(QPainter&)>& work,
                              int antialiasing) {
    area ? changed(*area) : changedAll();
    ++_drawCount;
    if (!_isPersistent)
        _pixels.fill(Qt::transparent);
    {
        // Declared before the painter, and therefore destroyed after it.
        std::optional<AliasedDrawing> aliased;
        if (antialiasing <= 0)
            aliased.emplace();
        QPainter painter(&_pixels);
        painter.setRenderHint(QPainter::Antialiasing, antialiasing > 0);
        painter.scale(scale(), scale());
        work(painter);
    }
    // The painter has ended with the block above, so listeners find finished pixels.
    dispatch(CHANGE);
}

void RenderTexture::clear(Rgb color, double alpha) {
    changedAll();
    ++_drawCount;
    // Replaces the pixels instead of blending over them, so repeated clears with a translucent
    // colour do not build up.
    _pixels.fill(toColor(color, alpha));
    dispatch(CHANGE);
}

void RenderTexture::clearArea(const QRectF& area) {
    // Rounded outwards and cut to the picture: at scale 2, an area from x 1.25 to 2.25 spans 2.5
    // to 4.5 and clears pixels 2, 3 and 4. When nothing is left, there is neither a count nor an
    // event.
    const QRect pixels = QRectF(area.topLeft() * scale(), area.size() * scale()).toAlignedRect() & _pixels.rect();
    if (pixels.isEmpty())
        return;
    changed(pixels);
    ++_drawCount;
    const qsizetype row = _pixels.bytesPerLine();
    const qsizetype width = qsizetype(pixels.width()) * (_pixels.depth() / 8);
    // The first byte of the area; stepping by the picture's full row length leaves the pixels on
    // either side alone.
    uchar* bits = _pixels.bits() + qsizetype(pixels.top()) * row + qsizetype(pixels.left()) * (_pixels.depth() / 8);
    for (int y = 0; y < pixels.height(); ++y, bits += row)
        std::memset(bits, 0, std::size_t(width));
    dispatch(CHANGE);
}

void RenderTexture::draw(QPainter& painter, const QRectF& target, const QRectF& source, const Style& style) const {
    const QRectF pixelSource(source.topLeft() * scale(), source.size() * scale());
    const bool isOnGpu = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::OpenGL2;
    // Tiles hold untinted pixels, and interpolating each one separately could show seams where
    // they meet.
    if (!isOnGpu || style.tint != 0xFFFFFF || !mapsPixelToPixel(painter, target, pixelSource)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, style.smoothing);
        const QRectF area = style.snapToPixels ? snapForFilling(painter, target) : target;
        markPainted(painter, area);
        painter.drawImage(area, tinted(_pixels, style.tint), pixelSource);
        return;
    }
    refreshTiles();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double across = target.width() / pixelSource.width(), down = target.height() / pixelSource.height();
    const auto toTarget = [&](QPointF pixel) {
        return target.topLeft() +
               QPointF((pixel.x() - pixelSource.left()) * across, (pixel.y() - pixelSource.top()) * down);
    };
    const int columns = (_pixels.width() + TileSide - 1) / TileSide;
    const QRect wanted = pixelSource.toAlignedRect() & _pixels.rect();
    for (int row = wanted.top() / TileSide; row * TileSide <= wanted.bottom(); ++row) {
        for (int column = wanted.left() / TileSide; column * TileSide <= wanted.right(); ++column) {
            const Tile& tile = _tiles[row * columns + column];
            // From the tile's square to the picture: content at x 10 in column 1 lies at pixel
            // 266.
            const QRect content = tile.content.translated(column * TileSide, row * TileSide);
            const QRect place = content & wanted;
            if (place.isEmpty())
                continue;
            // The size is added because QRect's bottomRight() is the last pixel inside, which
            // would leave a gap before the next tile.
            const QRectF shown(toTarget(place.topLeft()),
                               toTarget(place.topLeft() + QPoint(place.width(), place.height())));
            markPainted(painter, shown);
            painter.drawImage(shown, tile.pixels, place.translated(-content.topLeft()));
        }
    }
}

// Measured in device pixels: a texture 100 units wide at scale 2, drawn 100 wide by a painter that
// scales by 2, covers 200 pixels with 200. At x 10 it starts on pixel 20 and passes; at x 10.25 it
// starts at 20.5 and does not.
bool RenderTexture::mapsPixelToPixel(const QPainter& painter, const QRectF& target, const QRectF& pixelSource) const {
    const QTransform device = painter.combinedTransform();
    if (device.type() > QTransform::TxScale)
        return false;
    const QRectF shown = device.mapRect(target);
    const auto isWhole = [](double value) { return std::abs(value - std::round(value)) < 1e-3; };
    return std::abs(shown.width() - pixelSource.width()) < 1e-3 &&
           std::abs(shown.height() - pixelSource.height()) < 1e-3 && isWhole(shown.left()) && isWhole(shown.top()) &&
           isWhole(pixelSource.left()) && isWhole(pixelSource.top());
}

void RenderTexture::changed(const QRectF& area) {
    // Nothing to mark: refreshTiles creates tiles that are already stale.
    if (_tiles.empty())
        return;
    // The spill can reach a neighbour: an area from x 250 to 254 grows to 247 to 257 and marks
    // columns 0 and 1.
    const QRect touched = area.adjusted(-Spill, -Spill, Spill, Spill).toAlignedRect() & _pixels.rect();
    const int columns = (_pixels.width() + TileSide - 1) / TileSide;
    for (int row = touched.top() / TileSide; row * TileSide <= touched.bottom(); ++row)
        for (int column = touched.left() / TileSide; column * TileSide <= touched.right(); ++column)
            _tiles[row * columns + column].isStale = true;
}

void RenderTexture::changedAll() {
    for (Tile& tile : _tiles)
        tile.isStale = true;
}

void RenderTexture::refreshTiles() const {
    // Rounded up, so that a partly filled tile counts: a width of 600 gives 855 / 256, which is 3.
    const int columns = (_pixels.width() + TileSide - 1) / TileSide;
    const int rows = (_pixels.height() + TileSide - 1) / TileSide;
    _tiles.resize(std::size_t(columns) * rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            Tile& tile = _tiles[row * columns + column];
            if (!tile.isStale)
                continue;
            tile.isStale = false;
            const QRect square = QRect(column * TileSide, row * TileSide, TileSide, TileSide) & _pixels.rect();
            const QRect content = contentWithin(square);
            if (content.isEmpty()) {
                tile.pixels = {};
                tile.content = {};
                continue;
            }
            const QImage pixels = _pixels.copy(content);
            // An unchanged tile keeps its picture, and so the GPU's copy of it.
            const QRect local = content.translated(-square.topLeft());
            if (tile.content != local || tile.pixels != pixels) {
                tile.pixels = pixels;
                tile.content = local;
            }
        }
    }
}

QRect RenderTexture::contentWithin(const QRect& area) const {
    // Premultiplied, a clear pixel is all zeros.
    const auto line = [&](int y) { return reinterpret_cast<const QRgb*>(_pixels.constScanLine(y)) + area.left(); };
    const auto isClear = [](QRgb pixel) { return pixel == 0; };
    int top = area.top(), bottom = area.bottom();
    while (top <= bottom && std::all_of(line(top), line(top) + area.width(), isClear))
        ++top;
    if (top > bottom)
        return {};
    // Needs no limit of its own: row `top` holds a pixel that is not clear and stops it.
    while (std::all_of(line(bottom), line(bottom) + area.width(), isClear))
        --bottom;
    // Both start past the opposite side, and each row is searched only outside what is already
    // found. After a row with pixels at 5 and 9, the next is read from 0 to 4 and from the far end
    // down to 10.
    int left = area.width(), right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* pixels = line(y);
        for (int x = 0; x < left; ++x)
            if (pixels[x]) {
                left = x;
                break;
            }
        for (int x = area.width() - 1; x > right; --x)
            if (pixels[x]) {
                right = x;
                break;
            }
    }
    return QRect(QPoint(area.left() + left, top), QPoint(area.left() + right, bottom));
}

} // namespace lm::display
