/*
 * Draws one file of a list as a picture tile or, on a mobile-width stage, as a row, using the same
 * child objects for both. The constructor creates them once; `draw` takes thumbnail and texts from
 * the item when the data is invalid, and redoes size, visibility and layout on each pass. Edit
 * mode and mark are read from the file, so `showEditLook` has to run when the list announces a
 * change of mode, when the tile gets another file, and after a tap that flips the mark.
 */
#include "lists/tiles/file_tile_list_item_renderer.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "foundation/util/format_util.h"
#include "foundation/util/system.h"
#include "lists/images/lm_image_loader.h"
#include "lists/share/share_panel.h"
#include "model/config/config.h"
#include "model/events/list_events.h"
#include "model/events/shell_events.h"
#include "model/monitoring/tracking.h"
#include "model/records/project_file.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/input/touch_event.h"
#include "platform/kit/lists/list.h"
#include "services/lang/term.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"
#include "webapi/current/download_commands.h"

namespace lm {

namespace {

// `size` is in design pixels and is scaled here, while `maximalWidth` has to arrive in real
// pixels.
void style(LMLabel& label, double size, Rgb color, double maximalWidth) {
    label.setSize(fonts().adjustFontSize(size * uiScale()));
    label.setColor(color);
    label.setMaximalWidth(maximalWidth);
}

} // namespace

FileTileListItemRenderer::FileTileListItemRenderer(QSizeF size) : ThumbnailTile(size) {
    // Children are added from back to front. The placeholder lies under the thumbnail, so it shows
    // through until the picture has faded in, and the buttons come last, above the highlight.
    _rowBackground = addChild(make<display::Quad>(1, 1));
    _placeholder = addChild(make<display::Quad>(1, 1, 0x000000));
    _placeholder->setAlpha(0.3);
    addChild(thumbnail);
    _tileDecor = addChild(makeDecor());
    _name = addChild(make<LMLabel>());
    _date = addChild(make<LMLabel>());
    _divider = addChild(make<display::Quad>(1, 1, 0xCCCCCC));
    _highlight = addChild(make<display::Scale9Image>(textures().yellowBorderSkinTextures));
    for (DisplayObject* part : std::initializer_list<DisplayObject*>{_name.get(), _date.get(), _highlight.get()})
        part->setTouchable(false);
    // Decided once, when the tile is made. Either button may therefore stay null for the tile's
    // whole life, which is why the methods below test both pointers.
    const bool isFilesPage = *ScreenData::actualScreen == ScreenData::FILES();
    if (isFilesPage && Config::IS_ONLINE_VERSION())
        buildShareButton();
    if (isFilesPage && !System::isTablet())
        buildExportButton();

    // A language change rewrites the texts at once. A resize only marks the size as invalid, and
    // the next `draw` chooses between tile and row again.
    User::getInstance().on(LanguageEvent::LANGUAGE_CHANGED, this, &FileTileListItemRenderer::showTexts);
    stelkStage().on(display::Stage::RESIZE, this, [this] { invalidate(kit::Invalid::Size); });
}

void FileTileListItemRenderer::buildExportButton() {
    const double u = uiScale();
    const int side = toInt(50 * u);
    _exportButton = addChild(make<ExportButton>());
    _exportButton->editIcons() = {.normal = makeIcon("icon-export-up"),
                                  .hover = makeIcon("icon-export-down"),
                                  .down = makeIcon("icon-export-down")};
    _exportButton->setSize(side, side);
    // Centres the button in the caption strip. At a scale of 1 and a picture height of 304, the
    // strip begins at 238 and the button at 304 - (66 + 50) / 2 = 246, which leaves 8 above and 8
    // below it.
    _exportButton->setY(pictureSize.height() - (CaptionHeight * u + side) / 2);
    _exportButton->setUseHandCursor(true);
    _exportButton->on(kit::Button::TRIGGERED, this, &FileTileListItemRenderer::exportFile);
    // Keeps the touch from bubbling up to the tile's own handler, which would otherwise treat a
    // press on the button as a tap on the file too.
    _exportButton->on(display::TouchEvent::TOUCH, this, [](Event& event) { event.stopPropagation(); });
}

void FileTileListItemRenderer::buildShareButton() {
    const double u = uiScale();
    const int side = toInt(50 * u);
    _shareButton = addChild(make<ShareButton>());
    _shareButton->editIcons() = {
        .normal = makeIcon("icon-share-up"), .hover = makeIcon("icon-share-down"), .down = makeIcon("icon-share-down")};
    _shareButton->setSize(side, side);
    _shareButton->setY(pictureSize.height() - (CaptionHeight * u + side) / 2);
    _shareButton->setUseHandCursor(true);
    _shareButton->on(kit::Button::TRIGGERED, this, &FileTileListItemRenderer::shareFile);
    _shareButton->on(display::TouchEvent::TOUCH, this, [](Event& event) { event.stopPropagation(); });
}

// Asks about the current item as well as the button, because a recycled tile may hold a project
// now and an image later.
bool FileTileListItemRenderer::offersSharing() const {
    return _shareButton && dataAs<ProjectFile>();
}

/// Both buttons sit at the right end of the caption strip, the share button outermost.
void FileTileListItemRenderer::placeButtons() {
    const double u = uiScale();
    const int side = toInt(50 * u), margin = toInt(20 * u);
    // At a scale of 1 and a picture width of 600, `right` is 600 - 50 - 20 = 530. The export
    // button moves to 530 - 50 - 20 = 460 beside a share button, and takes 530 itself when the
    // item cannot be shared.
    const double right = pictureSize.width() - side - margin;
    if (_shareButton)
        _shareButton->setX(right);
    if (_exportButton)
        _exportButton->setX(offersSharing() ? right - side - margin : right);
}

void FileTileListItemRenderer::setOwner(kit::List* owner) {
    TileRenderer::setOwner(owner);
    if (!owner)
        return;
    for (const auto& change : {FileEvent::START_FILE_EDIT_MODUS, FileEvent::END_FILE_EDIT_MODUS})
        owner->on(change, this, &FileTileListItemRenderer::showEditLook);
}

void FileTileListItemRenderer::draw() {
    const auto file = dataAs<LMFile>();
    if (isInvalid(kit::Invalid::Data)) {
        // Compares identity, not content. When the same file is delivered again, the thumbnail is
        // not emptied and a running fade goes on, but path and texts are still read afresh below.
        if (std::exchange(_shown, file) != file.get()) {
            resetThumbnail();
            showEditLook();
        }
        thumbnail->setSource(file ? file->thumbPath : QString());
        showTexts();
    }

    const bool isRow = MobileUtil::IS_MOBILE_WIDTH();
    // Comes before the layout calls, since the row's layout reads the actual width and height.
    setMeasuredSize(isRow ? stelkStage().stageWidth() : pictureSize.width(), pictureSize.height());
    _tileDecor->setVisible(!isRow);
    _rowBackground->setVisible(isRow);
    _divider->setVisible(isRow && !isLast());
    kit::place(_highlight.get(), localBounds());
    showBorder();
    isRow ? layOutAsRow() : layOutAsTile();
    placeButtons();
}

void FileTileListItemRenderer::layOutAsTile() {
    const double u = uiScale(), stripTop = pictureSize.height() - CaptionHeight * u;
    kit::place(_placeholder.get(), {{}, pictureSize});
    thumbnail->setClipRect(QRectF({}, pictureSize));
    thumbnail->setPosition(0, 0);
    for (const auto& label : {_name, _date})
        style(*label, 24, palette::White, 310 * u);
    _name->setPosition(12 * u, stripTop + 2 * u);
    _date->setPosition(12 * u, stripTop + 28 * u);
}

void FileTileListItemRenderer::layOutAsRow() {
    const double u = uiScale();
    const int margin = toInt(20 * u), side = toInt(pictureSize.height() - 2 * margin);
    const QRectF square(40 * u, margin, side, side);
    // The part of the picture that a row shows: a square from its middle. At a scale of 1 and a
    // picture of 400 by 300, `side` is 260 and the part starts at (70, 20). The thumbnail then
    // moves by (40, 20) - (70, 20) = (-30, 0), so that this part lands exactly on `square`.
    const QRectF shownPart(toInt((pictureSize.width() - side) / 2), margin, side, side);
    kit::place(_rowBackground.get(), localBounds());
    kit::place(_divider.get(), {0, actualHeight() - 2 * u, actualWidth(), 2 * u});
    kit::place(_placeholder.get(), square);
    thumbnail->setClipRect(shownPart);
    thumbnail->setPosition(square.topLeft() - shownPart.topLeft());

    const double textLeft = square.right() + 40 * u;
    style(*_name, 48, 0x000000, actualWidth() - textLeft);
    style(*_date, 42, palette::Grey, actualWidth() - textLeft);
    _name->setPosition(textLeft, square.top() + 20 * u);
    // Builds on the name's position and measured height, so the name has to be styled and placed
    // first.
    _date->setPosition(textLeft, _name->y() + kit::measure(_name.get()).height() + 20 * u);
}

// Also runs on a language change, when the tile may hold no file. A file without a creation date
// gets an empty date, and its name alone is spoken.
void FileTileListItemRenderer::showTexts() {
    const auto file = dataAs<LMFile>();
    if (!file)
        return;
    if (_exportButton)
        _exportButton->setSpeech(term("EXPORT_FILE"));
    if (_shareButton)
        _shareButton->setSpeech(term("SHARE_FILE"));
    const auto& created = file->creationDate();
    _name->setText(file->name());
    _date->setText(created ? DateUtil::toShortDateTimeString(created->date()) : QString());
    setSpeech(created ? file->name() + " .  " + DateUtil::toShortDateSpeech(created->date()) : file->name());
}

// The base class uses this as the target of its fade too, so a thumbnail that finishes loading in
// edit mode ends up dimmed unless its file is marked.
double FileTileListItemRenderer::thumbnailAlpha() const {
    const auto file = dataAs<LMFile>();
    return file && file->editModus && !file->isSelectedInEditMode ? 0.3 : 1;
}

void FileTileListItemRenderer::showEditLook() {
    const auto file = dataAs<LMFile>();
    // Ends a running fade first, which would otherwise carry on towards the alpha of the former
    // state.
    settleThumbnail();
    showBorder();
    if (_exportButton)
        _exportButton->setVisible(file && !file->editModus);
    if (_shareButton)
        _shareButton->setVisible(file && !file->editModus && offersSharing());
}

// Hovering and pressing both show the border, and a marked file keeps it after the pointer has
// left.
void FileTileListItemRenderer::showBorder() {
    const auto file = dataAs<LMFile>();
    _highlight->setVisible(pointer() != Pointer::Away || (file && file->isSelectedInEditMode));
}

// In edit mode the tap stops here and only flips the file's mark. The base class, which would
// select the item, is reached only outside that mode or without a file.
void FileTileListItemRenderer::onTap() {
    const auto file = dataAs<LMFile>();
    if (!file || !file->editModus)
        return TileRenderer::onTap();
    file->isSelectedInEditMode = !file->isSelectedInEditMode;
    showEditLook();
}

void FileTileListItemRenderer::exportFile() {
    if (const auto image = dataAs<ImageInfo>()) {
        trackClick("export-image");
        make<CMDDownloadFile>(image->fileURL, image->name(), image->imageExtension)->execute();
    } else if (const auto project = dataAs<ProjectFile>()) {
        trackClick("export-project");
        make<CMDDownloadFile>(project->fileURL, project->name(), project->extension())->execute();
    }
}

// The click is tracked even if a panel is already open and `show` does nothing.
void FileTileListItemRenderer::shareFile() {
    if (const auto project = dataAs<ProjectFile>()) {
        SharePanel::show({project});
        trackClick("share");
    }
}

} // namespace lm
