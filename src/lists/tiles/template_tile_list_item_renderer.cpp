/*
 * Shows a template's picture, name and hover border, which the constructor lays out once for a
 * fixed size. `draw` only exchanges the content, taking the picture from the file's own JPEG if it
 * has one and from its thumbnail path otherwise.
 */
#include "lists/tiles/template_tile_list_item_renderer.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "lists/images/lm_image_loader.h"
#include "model/records/lm_file.h"
#include "theme/textures.h"

namespace lm {

TemplateTileListItemRenderer::TemplateTileListItemRenderer(QSizeF size) : ThumbnailTile(size) {
    const double u = uiScale();
    const QRectF picture(QPointF(8, 4) * u, pictureSize);
    // The tile is smaller than its picture. At a scale of 1 and a size of 600 by 304 it measures
    // 574 by 278, while the picture ends at (608, 308), 34 beyond the right edge and 30 beyond the
    // lower one.
    setSize(pictureSize.width() - 26 * u, pictureSize.height() - 26 * u);
    setIsQuickHitAreaEnabled(true);

    addChild(thumbnail)->setPosition(picture.topLeft());
    addChild(makeDecor())->setPosition(picture.topLeft());
    _name = addChild(make<LMLabel>(32 * u));
    _name->setPosition(picture.left() + 10 * u, picture.bottom() - (CaptionHeight - 10) * u);
    _name->setMaximalWidth(picture.width() - 20 * u);
    _highlight = addChild(make<display::Scale9Image>(textures().yellowBorderSkinTextures));
    _highlight->setVisible(false);
    kit::place(_highlight.get(), picture);
}

void TemplateTileListItemRenderer::draw() {
    const auto file = dataAs<LMFile>();
    // A redraw with the same file stops here, so the thumbnail is neither emptied nor loaded
    // again.
    if (std::exchange(_shown, file) == file.get())
        return;
    resetThumbnail();
    if (!file)
        return;
    setSpeech(file->name());
    _name->setText(file->name());
    if (file->jpgThumb.isEmpty())
        thumbnail->setSource(file->thumbPath);
    else
        thumbnail->setJpeg(file->jpgThumb);
}

void TemplateTileListItemRenderer::onPointerChange() {
    _highlight->setVisible(pointer() == Pointer::Hovering);
}

} // namespace lm
