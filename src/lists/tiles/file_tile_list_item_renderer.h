#pragma once

#include "lists/tiles/tile_renderer.h"

namespace lm {

class LMFile;
class LMLabel;

namespace display {
class Quad;
}
namespace kit {
class Button;
}

/// One `LMFile`: its thumbnail, name and date, and on the files page buttons that export it and, in the platform
/// edition, share a project. On a narrow stage it is
/// a row as wide as the stage. In edit mode a tap marks the file; mode and mark are the file's, as tiles are recycled.
class FileTileListItemRenderer final : public ThumbnailTile {
public:
    /// In design pixels.
    explicit FileTileListItemRenderer(QSizeF size);

    void setOwner(kit::List* owner) override;

private:
    void draw() override;
    void onPointerChange() override { showBorder(); }
    void onTap() override;
    double thumbnailAlpha() const override;

    void buildExportButton();
    void buildShareButton();
    bool offersSharing() const;
    void placeButtons();
    void showTexts();
    void showEditLook();
    void showBorder();
    void layOutAsTile();
    void layOutAsRow();
    void exportFile();
    void shareFile();

    /// Shadow, caption strip and border, none of which a row has.
    Ref<display::Sprite> _tileDecor;
    Ref<display::Quad> _rowBackground;
    Ref<display::Quad> _divider;
    Ref<display::Quad> _placeholder;
    Ref<LMLabel> _name;
    Ref<LMLabel> _date;
    Ref<DisplayObject> _highlight;
    /// Null where files are not exported.
    Ref<kit::Button> _exportButton;
    /// Null where files are not shared.
    Ref<kit::Button> _shareButton;
    Weak<LMFile> _shown;
};

} // namespace lm
