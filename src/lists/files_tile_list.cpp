/*
 * Wraps a tile grid and lays a waiting indicator and a message over it. The grid's data provider
 * is the one store of the files: setFiles() replaces it, and edit mode and selection are flags on
 * the records themselves. Sizing runs from autoSize() or the owner through resize(), which asks
 * listProperties() for the spacing. A tap ends in pick(), which decides by the record's type where
 * it goes.
 */
#include "lists/files_tile_list.h"

#include "controls/text/message_box.h"
#include "dialogs/feedback/waiting_indicator.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/system.h"
#include "lists/image_preview.h"
#include "lists/tiles/file_tile_list_item_renderer.h"
#include "lists/tiles/tile_grid.h"
#include "model/events/list_events.h"
#include "model/monitoring/tracking.h"
#include "model/records/local_storage_file.h"
#include "platform/display/gpu_stage.h"
#include "services/lang/term.h"

namespace lm {

FilesTileList::FilesTileList(Callback<Ref<ProjectFile>> onSelect, bool useWhiteScroll, int gap, QSizeF tileSize)
    : _onSelect(std::move(onSelect)), _gap(toInt(gap * uiScale())), _tileSize(tileSize * uiScale()) {
    // The renderer gets the tile size in design pixels, while the member keeps the scaled one for
    // the layout.
    _list = make<TileGrid>([tileSize] { return make<FileTileListItemRenderer>(tileSize); },
                           Callback<kit::Item>(this, &FilesTileList::pick));
    _list->setSpeech(term("FILES"));
    _list->rows().setTileHorizontalAlign(kit::HAlign::Left);
    _list->setDataProvider(make<kit::ListCollection>());
    if (useWhiteScroll)
        _list->useWhiteScrollBar();
    addChild(_list);

    _waitingIndicator = addChild(make<WaitingIndicator>());
    _waitingIndicator->setShowBackground(true);
    _message = addChild(make<MessageBox>());
    _message->setVisible(false);
    _message->setTouchable(false);
    _message->setPadding(toInt(40 * uiScale()));
    _message->setBgrAlpha(0);
}

void FilesTileList::setFiles(const LMFiles& files) {
    _list->setDataProvider(make<kit::ListCollection>(files));
    // Runs after the new collection is in place, because it sets the flags on the files the grid
    // holds now. New files thus take on the present edit mode and start unmarked.
    setEdit(_isEditing);
    setShowWaitingIndicator(false);
    _message->fadeOut();
    _list->validate();
    // Comes last, so that a listener finds the new files already laid out.
    collectionChangedCallback();
}

LMFiles FilesTileList::files() const {
    LMFiles files;
    for (const auto& item : _list->dataProvider()->items())
        files.push_back(as<LMFile>(item));
    return files;
}

void FilesTileList::setMessage(const QString& text) {
    if (!parent())
        return;
    _message->setText(text);
    _message->setAlpha(0);
    _message->setVisible(true);
    // Centring uses the message's own size, so the text has to be set before it.
    centre(*_message);
    _message->fadeIn();
}

void FilesTileList::setShowWaitingIndicator(bool isWaiting) {
    if (isWaiting) {
        _waitingIndicator->show(true);
        _message->fadeOut();
    } else {
        _waitingIndicator->hide(true);
    }
    _list->setIsEnabled(!isWaiting);
    // Drops a fade still under way, so that two do not work on the grid's alpha at once.
    disposeAndClear(_fade);
    _fade = TweenUtil::fade(_list, isWaiting ? 0.5 : 1, 0.4);
}

void FilesTileList::resize(double width, double height) {
    _list->setSize(width, height);
    // Reads the grid's width, so the new size must be set first.
    const Properties spacing = listProperties();
    // The left padding is the layout's, so that the first column's shadows are not cut off.
    _list->rows().setPadding({.top = spacing.paddingTop, .bottom = spacing.paddingBottom, .left = spacing.paddingLeft});
    _list->rows().setVerticalGap(spacing.verticalGap);
    _list->rows().setHorizontalGap(spacing.horizontalGap);
    _list->validate();
    centre(*_waitingIndicator);
    centre(*_message);
}

QRectF FilesTileList::localBounds() const {
    return _list->bounds();
}

/// Its lower edge lies at half the height.
void FilesTileList::centre(DisplayObject& object) const {
    object.setPosition(toInt((_list->width() - object.width()) / 2), toInt(_list->height() / 2) - object.height());
}

void FilesTileList::autoSize(bool fillsSmallStage, double space) {
    // Stays set, so that later calls of resize() also leave a gap to the left of the first column.
    _isCentred = true;
    const QSizeF room = stelkStage().stageSize();
    if (fillsSmallStage && MobileUtil::USE_MOBILE_LAYOUT())
        return resize(room.width(), room.height() - space);

    // Counts a gap on both outer sides too. At scale 1 with tiles 484 wide and gaps of 76, three
    // columns take 1756 pixels; with the 200 to spare that is more than a stage of 1920 has, so
    // two columns of 1196 in all are used.
    const auto span = [this](int count, double tile) { return count * tile + (count + 1) * _gap; };
    int columns = 3;
    while (columns > 1 && room.width() < span(columns, _tileSize.width()) + 200 * uiScale())
        --columns;
    resize(span(columns, _tileSize.width()), span(3, _tileSize.height()));
}

FilesTileList::Properties FilesTileList::listProperties() const {
    const double u = uiScale(), width = _list->width(), tile = _tileSize.width();
    // The free width is shared by one gap per column, plus one more when centred, since the left
    // padding then takes a share as well. A centred grid 1756 wide with three tiles of 484 has 304
    // left, which makes four gaps of 76.
    const auto gapFor = [&](int columns) { return std::max(0.0, (width - tile * columns) / (columns + _isCentred)); };
    int columns = std::max(1, toInt(width / tile));
    // Gives up a column rather than squeeze the gaps. At scale 1, an uncentred width of 1600
    // leaves three tiles of 484 only about 49 each, so two columns with gaps of 316 are taken.
    if (columns > 1 && gapFor(columns) < toInt(60 * u))
        --columns;

    // On a narrow stage all spacing stays zero.
    if (MobileUtil::IS_MOBILE_WIDTH())
        return {.columns = columns};
    return {.columns = columns,
            .gap = static_cast<double>(_gap),
            .verticalGap = 60 * u,
            .horizontalGap = gapFor(columns),
            .paddingLeft = _isCentred ? std::floor(gapFor(columns)) : 0,
            .paddingTop = 20 * u,
            .paddingBottom = 60 * u};
}

void FilesTileList::setEdit(bool isEditing) {
    _isEditing = isEditing;
    for (const auto& file : files()) {
        file->editModus = isEditing;
        file->isSelectedInEditMode = false;
    }
    // Sent after the flags are set, so that listeners read the new state from the files.
    _list->dispatchEvent(FileEvent(isEditing ? FileEvent::START_FILE_EDIT_MODUS : FileEvent::END_FILE_EDIT_MODUS));
}

LMFiles FilesTileList::getSelectedFiles() const {
    LMFiles marked = files();
    std::erase_if(marked, [](const auto& file) { return !file->isSelectedInEditMode; });
    return marked;
}

void FilesTileList::pick(const Ref<Object>& item) {
    if (_isEditing)
        return;
    if (const auto image = as<ImageInfo>(item))
        return ImagePreview::show(image);
    trackClick("file-tile-list-item-click");
    const auto entry = as<LocalStorageFile>(item);
    // The handler takes project files only, so an entry of the local store is converted first.
    _onSelect(entry ? entry->toProjectFile() : as<ProjectFile>(item));
}

} // namespace lm
