#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/numbers.h"

#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

namespace lm::display {

/// A picture for images to show. Its size is in stage units, whatever pixels stand behind it. Textures are shared
/// freely and live while referenced: `dispose()` never takes one away from its other users.
class Texture : public EventDispatcher {
public:
    /// The picture changed; only render textures do that.
    static constexpr EventType<> CHANGE{"change"};

    struct Style {
        Rgb tint = 0xFFFFFF;
        bool smoothing = true;
        bool snapToPixels = true;
        /// Vector art is not rendered finer than this many device pixels to the unit; for stretched slices.
        double maxDensity = Infinity;
    };

    /// `scale` is the picture's pixels to the unit: 2 for one made for high-density screens. Each of these throws when
    /// there is no picture to be had.
    static Ref<Texture> fromImage(const QImage& image, double scale = 1);
    /// Vector art, rendered afresh for each size at which it shows. Its size is the document's divided by `scale`.
    static Ref<Texture> fromSvg(const QByteArray& svg, double scale = 1);
    /// SVG, PNG or JPEG, told apart by content.
    static Ref<Texture> fromBytes(const QByteArray& bytes, double scale = 1);
    /// Also reads embedded files (":/…").
    static Ref<Texture> fromFile(const QString& path, double scale = 1);
    static Ref<Texture> fromColor(double width, double height, Rgb color = 0xFFFFFF, double alpha = 1);
    /// A part of another texture. A `frame` restores trimmed margins: its size becomes the texture's, and its
    /// position, 0 or less, is that of the whole relative to the region.
    static Ref<Texture> fromRegion(const Ref<Texture>& parent, const QRectF& region,
                                   const std::optional<QRectF>& frame = {});

    QSizeF size() const { return _size; }
    double width() const { return _size.width(); }
    double height() const { return _size.height(); }
    /// The source's pixels to the unit.
    double scale() const { return _scale; }

    /// Stretches a part of the texture over `target`.
    virtual void draw(QPainter& painter, const QRectF& target, const QRectF& source, const Style& style) const = 0;
    /// Stretches all of it.
    void draw(QPainter& painter, const QRectF& target) const;
    /// Whether `draw` marks what it paints in the frame (see `markPainted`), which may be less than its target.
    virtual bool marksWhatItDraws() const { return false; }
    /// As pixels, `density` of them to the unit; by default the source's own.
    QImage toImage(double density = Unset) const;

    /// The texture that raises CHANGE for this one, or null when the picture never changes.
    virtual Texture* changeSource() { return nullptr; }

    /// Lets go of the pixels made for showing it at the sizes it was drawn, and of the GPU's copies of them, for a
    /// picture that is hidden for long. The next draw makes them again.
    virtual void releaseRenditions() {}

protected:
    Texture(QSizeF size, double scale) : _size(size), _scale(scale) {}

private:
    QSizeF _size;
    double _scale;
};

} // namespace lm::display
