/*
 * Implements the kinds of texture behind the factory functions: pixels, SVG documents, plain
 * colours and regions of another texture. The first two share a base that works out how many
 * device pixels a draw covers, has a picture made to suit, and keeps it in a bounded cache.
 * Colours are filled directly, while regions convert their rectangles and pass the draw on to
 * their parent. An empty picture, an unreadable SVG document, a file that does not open or a
 * region without a parent ends in an Error before a texture is made.
 */
#include "platform/display/texture/texture.h"

#include "platform/codec/images.h"
#include "platform/core/errors.h"
#include "platform/display/pixels.h"

#include <QCache>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace lm::display {
namespace {

// The tint that leaves colours as they are; renditions in other tints are derived from the one in
// this.
constexpr Rgb White = 0xFFFFFF;

/// A part of a texture at one size in device pixels and in one tint.
struct Rendition {
    QRectF source;
    QSize pixels;
    Rgb tint;

    bool operator==(const Rendition&) const = default;
    friend size_t qHash(const Rendition& r, size_t seed) {
        return qHashMulti(seed, r.source.x(), r.source.y(), r.pixels.width(), r.pixels.height(), r.tint);
    }
};

/// A texture that makes pixels to suit each use and keeps the recent ones.
class RenderedTexture : public Texture {
public:
    void draw(QPainter& painter, const QRectF& target, const QRectF& source, const Style& style) const final {
        if (target.isEmpty() || source.isEmpty())
            return;
        const QRectF place = style.snapToPixels ? snapForFilling(painter, target) : target;
        const QSizeF device = deviceScale(painter);
        // Measured after snapping, so that a snapped target of whole device pixels can get a
        // rendition of exactly that size.
        const QSizeF covered(place.width() * device.width(), place.height() * device.height());
        const QImage image = rendition({source, pixelsFor(source, covered, style), style.tint});
        // Interpolating costs a software renderer dearly, and changes nothing when pixel meets pixel.
        const bool isExact = style.snapToPixels && !painter.transform().isRotating() && covered == QSizeF(image.size());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !isExact && (style.smoothing || isVector()));
        painter.drawImage(place, image);
    }

    void releaseRenditions() final { _renditions.clear(); }

protected:
    using Texture::Texture;

    virtual bool isVector() const = 0;
    /// How many pixels to make for a part that covers so many on the device.
    virtual QSize pixelsFor(const QRectF& source, QSizeF covered, const Style& style) const = 0;
    virtual QImage render(const QRectF& source, QSize pixels) const = 0;

    /// Small pictures get their exact size. Large ones go in steps, or each frame of a resize would render them again.
    static QSize affordable(QSizeF pixels) {
        const bool isLarge = pixels.width() * pixels.height() > 1e6;
        const auto side = [&](double length) {
            // Rounds a side up to the next quarter power of two. For 1500 by 1000, above the
            // million, log2(1500) is about 10.55, which goes up to 10.75 and gives 1722; 1000
            // becomes 1024. Widths from 1449 to 1722 thus share one rendition, and the painter
            // stretches it to the target.
            const double wanted = isLarge ? std::exp2(std::ceil(4 * std::log2(length)) / 4) : length;
            return std::clamp(roundToInt(wanted), 1, LargestImageSide / 2);
        };
        return {side(pixels.width()), side(pixels.height())};
    }

private:
    QImage rendition(const Rendition& wanted) const {
        if (const QImage* known = _renditions.object(wanted))
            return *known;
        // A tinted rendition starts from the white one, which is cached as well, so a new tint at
        // the same size does not render the source again. The recursion ends after one step,
        // because the inner request is white.
        const QImage image = wanted.tint == White
                                 ? render(wanted.source, wanted.pixels)
                                 : tinted(rendition({wanted.source, wanted.pixels, White}), wanted.tint);
        // At most 256 small pictures (a font's glyphs), and a few large ones.
        const qsizetype cost = std::clamp(image.sizeInBytes(), Budget / 256, Budget / 4);
        // The cache owns this copy and may drop it at a later insert, so callers get a QImage of
        // their own and no pointer. The upper limit on the cost matters because QCache discards an
        // entry dearer than its whole budget: a picture of 4000 by 1000 takes 16,000,000 bytes
        // against 8,388,608, but is charged 2,097,152.
        _renditions.insert(wanted, std::make_unique<QImage>(image).release(), cost);
        return image;
    }

    // In bytes, for each texture separately.
    static constexpr qsizetype Budget = 8 << 20;
    mutable QCache<Rendition, QImage> _renditions{Budget};
};

class PixelTexture final : public RenderedTexture {
public:
    PixelTexture(const QImage& image, double scale)
        : RenderedTexture(QSizeF(image.size()) / scale, scale),
          _image(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
        // Leaves the texture's own scale as the only relation between pixels and units, whatever
        // ratio the given image carried.
        _image.setDevicePixelRatio(1);
    }

private:
    bool isVector() const override { return false; }

    QRect pixelRect(const QRectF& source) const {
        const QRect rect = QRectF(source.topLeft() * scale(), source.size() * scale()).toRect();
        // At least one pixel each way: a sliver 0.2 pixels wide would otherwise round to an empty
        // rectangle.
        return {rect.topLeft(), rect.size().expandedTo({1, 1})};
    }

    // Plain interpolation skips pixels when it shrinks a picture, so a shrunken one is averaged beforehand.
    QSize pixelsFor(const QRectF& source, QSizeF covered, const Style&) const override {
        // Never more pixels than the source has. A part 200 pixels wide that covers 50 is averaged
        // down to 50; one that covers 400 stays at 200, and the painter enlarges it.
        return pixelRect(source).size().boundedTo(affordable(covered));
    }

    QImage render(const QRectF& source, QSize pixels) const override {
        // The whole picture is used as it is, without a copy of its pixels.
        const QImage part = pixelRect(source) == _image.rect() ? _image : _image.copy(pixelRect(source));
        return part.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QImage _image;
};

class VectorTexture final : public RenderedTexture {
public:
    // The base is constructed before the member, so the document is still there when its size is
    // read.
    VectorTexture(std::unique_ptr<QSvgRenderer> document, double scale)
        : RenderedTexture(QSizeF(document->defaultSize()) / scale, scale), _document(std::move(document)) {}

private:
    bool isVector() const override { return true; }

    QSize pixelsFor(const QRectF& source, QSizeF covered, const Style& style) const override {
        // Caps the sharpness: a part 20 units wide at a maximum density of 3 gets at most 60
        // pixels, however large it is shown.
        const QSizeF finest = source.size() * style.maxDensity;
        return affordable(covered.boundedTo({std::ceil(finest.width()), std::ceil(finest.height())}));
    }

    QImage render(const QRectF& source, QSize pixels) const override {
        QImage image = blankImage(pixels);
        QPainter painter(&image);
        // Maps the wanted part onto the whole image: for a part from x 10 to 30 in 40 pixels, the
        // scale is 2, so 10 lands on 0 and 30 on 40. The document is always rendered at full size,
        // and what lies outside falls off the image.
        painter.scale(pixels.width() / source.width(), pixels.height() / source.height());
        painter.translate(-source.topLeft());
        _document->render(&painter, {{}, size()});
        return image;
    }

    std::unique_ptr<QSvgRenderer> _document;
};

class ColorTexture final : public Texture {
public:
    ColorTexture(QSizeF size, QColor color) : Texture(size, 1), _color(color) {}

    void draw(QPainter& painter, const QRectF& target, const QRectF&, const Style& style) const override {
        const QColor tint = toColor(style.tint);
        // The tint multiplies each colour channel, so 0.5 under a tint of 0.5 gives 0.25; the
        // alpha stays that of the texture.
        const QColor color = QColor::fromRgbF(_color.redF() * tint.redF(), _color.greenF() * tint.greenF(),
                                              _color.blueF() * tint.blueF(), _color.alphaF());
        if (!target.isEmpty())
            painter.fillRect(style.snapToPixels ? snapForFilling(painter, target) : target, color);
    }

private:
    QColor _color;
};

// The frame is given relative to the region's corner, and its size becomes the texture's size.
// With a region of 20 by 20 at (100, 50) and a frame of 30 by 30 at (-5, -5), the content lies at
// (5, 5) and the offset to the parent is (95, 45), so (5, 5) leads back to (100, 50).
class RegionTexture final : public Texture {
public:
    RegionTexture(Ref<Texture> parent, const QRectF& region, const QRectF& frame)
        : Texture(frame.size(), parent->scale()), _parent(std::move(parent)), _content(-frame.topLeft(), region.size()),
          _toParent(region.topLeft() + frame.topLeft()) {}

    void draw(QPainter& painter, const QRectF& target, const QRectF& source, const Style& style) const override {
        // Only the part over the region is drawn, and the frame's margin stays untouched. An empty
        // source ends here too, before its size is divided by.
        const QRectF shown = source & _content;
        if (shown.isEmpty())
            return;
        // Applied from the last call to the first: subtract the source's corner, scale, move to
        // the target. The scale comes from the uncut source, so that cutting does not stretch what
        // remains.
        const auto toTarget = QTransform::fromTranslate(target.x(), target.y())
                                  .scale(target.width() / source.width(), target.height() / source.height())
                                  .translate(-source.x(), -source.y());
        _parent->draw(painter, toTarget.mapRect(shown), shown.translated(_toParent), style);
    }

    Texture* changeSource() override { return _parent->changeSource(); }
    // The parent's renditions also serve its other regions, which lose them too.
    void releaseRenditions() override { _parent->releaseRenditions(); }

private:
    Ref<Texture> _parent;
    /// Where the region lies within the frame.
    QRectF _content;
    QPointF _toParent;
};

// NaN fails the comparison and infinity the second test, so both give 1, as do zero and negative
// values.
double usableScale(double scale) {
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

} // namespace

Ref<Texture> Texture::fromImage(const QImage& image, double scale) {
    if (image.isNull())
        throw Error("Texture: the picture is empty");
    return make<PixelTexture>(image, usableScale(scale));
}

Ref<Texture> Texture::fromSvg(const QByteArray& svg, double scale) {
    auto document = std::make_unique<QSvgRenderer>(svg);
    if (!document->isValid() || document->defaultSize().isEmpty())
        throw Error("Texture: the SVG document cannot be read");
    return make<VectorTexture>(std::move(document), usableScale(scale));
}

Ref<Texture> Texture::fromBytes(const QByteArray& bytes, double scale) {
    // Markup is told by a first character of '<' after an optional byte order mark and blanks;
    // only the first 64 bytes are looked at.
    const bool isMarkup = bytes.left(64).replace("\xEF\xBB\xBF", "").trimmed().startsWith('<');
    return isMarkup ? fromSvg(bytes, scale) : fromImage(codec::decodePicture(bytes), scale);
}

Ref<Texture> Texture::fromFile(const QString& path, double scale) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Texture: cannot open " + path + ": " + file.errorString());
    return fromBytes(file.readAll(), scale);
}

Ref<Texture> Texture::fromColor(double width, double height, Rgb color, double alpha) {
    return make<ColorTexture>(QSizeF(width, height), toColor(color, alpha));
}

Ref<Texture> Texture::fromRegion(const Ref<Texture>& parent, const QRectF& region, const std::optional<QRectF>& frame) {
    if (!parent)
        throw Error("Texture: a region needs a texture");
    // Without a frame, the texture is exactly as large as the region and has no margin.
    return make<RegionTexture>(parent, region, frame.value_or(QRectF({}, region.size())));
}

void Texture::draw(QPainter& painter, const QRectF& target) const {
    draw(painter, target, {{}, _size}, Style());
}

QImage Texture::toImage(double density) const {
    // The density is in pixels per unit: a texture of 100 by 50 units at 2 gives 200 by 100
    // pixels, and the draw below stretches over all of them.
    QImage image = blankImage(_size * valueOr(density, _scale));
    QPainter painter(&image);
    draw(painter, image.rect());
    return image;
}

} // namespace lm::display
