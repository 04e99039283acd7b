#pragma once

#include "lists/tiles/tile_renderer.h"

namespace lm {

class LMFile;
class LMLabel;

/// A template's thumbnail with its name along the lower edge. The picture reaches a little beyond the tile, into the
/// grid's gaps.
class TemplateTileListItemRenderer final : public ThumbnailTile {
public:
    /// Of the picture, in design pixels.
    explicit TemplateTileListItemRenderer(QSizeF size);

private:
    void draw() override;
    void onPointerChange() override;
    QRectF focusBounds() const override { return _highlight->bounds(); }
    QRectF hitArea() const override { return focusBounds(); }

    Ref<LMLabel> _name;
    Ref<DisplayObject> _highlight;
    Weak<LMFile> _shown;
};

} // namespace lm
