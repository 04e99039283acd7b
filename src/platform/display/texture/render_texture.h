#pragma once

#include "platform/display/texture/texture.h"

#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

namespace lm::display {

class DisplayObject;

/// A texture to draw display objects into. It starts transparent; images that show it follow its changes.
class RenderTexture : public Texture {
public:
    /// One that is not persistent is cleared before every draw. The scale defaults to the main window's pixel ratio.
    RenderTexture(double width, double height, bool isPersistent = true, double scale = Unset);

    bool isPersistent() const { return _isPersistent; }

    /// Draws the object with its own transform and blend mode, and then `transform`. At an anti-aliasing level of 0
    /// edges stay hard, so that shapes drawn side by side leave no seam; any higher level smooths them.
    void drawObject(const DisplayObject& object, const QTransform& transform = {}, double alpha = 1,
                    int antialiasing = 1);
    /// One draw of anything, in the texture's units.
    void drawWith(const std::function<void(QPainter&)>& work, int antialiasing = 1);
    /// Several objects in one pass, each with its own transform: for stamping one shape many times.
    void drawBatch(const DisplayObject& object, const std::vector<QTransform>& transforms, int antialiasing = 1);
    /// How many draws and clears it has taken, so that a caller can tell what a frame cost.
    std::int64_t drawCount() const { return _drawCount; }
    /// The pixels as they are, premultiplied, at the texture's scale.
    const QImage& pixels() const { return _pixels; }
    void clear(Rgb color = 0, double alpha = 0);
    /// Makes the whole pixels that `area` (in the texture's units) touches transparent, and only those.
    void clearArea(const QRectF& area);

    using Texture::draw;
    void draw(QPainter& painter, const QRectF& target, const QRectF& source, const Style& style) const override;
    /// On the GPU, only its tiles that hold anything.
    bool marksWhatItDraws() const override { return true; }
    Texture* changeSource() override { return this; }
    void releaseRenditions() override { _tiles.clear(); }

private:
    /// A square of the pixels as the GPU was last given it. The GPU keeps a copy of each picture that it is given, and
    /// makes a new one whenever the picture changes: a whole picture, for a stroke of a few pixels, cost the time and
    /// the memory of the whole, while a tile that did not change keeps its copy, and a clear one is not drawn at all.
    /// It holds only the smallest rectangle around the pixels that are not clear, so that a tile that a thin stroke
    /// crosses costs the GPU that strip, not the whole square.
    struct Tile {
        QImage pixels;
        /// Where `pixels` lie within the square; empty when all of it is clear.
        QRect content;
        bool isStale = true;
    };
    static constexpr int TileSide = 256;

    /// `area`, in pixels of the picture, holds all that the work may change; none stands for all of it.
    void paintInto(const std::optional<QRectF>& area, const std::function<void(QPainter&)>& work, int antialiasing);
    /// In pixels of the picture.
    void changed(const QRectF& area);
    void changedAll();
    void refreshTiles() const;
    /// The smallest rectangle that holds every pixel of `area` that is not clear; empty when there is none.
    QRect contentWithin(const QRect& area) const;
    /// Whether the painter puts the source's pixels on whole device pixels, one to one, where tiles meet seamlessly.
    bool mapsPixelToPixel(const QPainter& painter, const QRectF& target, const QRectF& pixelSource) const;

    QImage _pixels;
    mutable std::vector<Tile> _tiles;
    bool _isPersistent;
    std::int64_t _drawCount = 0;
};

} // namespace lm::display
