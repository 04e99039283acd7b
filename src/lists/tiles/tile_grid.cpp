/*
 * Turns the list's selection into a single pick by listening to its own `CHANGE` event.
 */
#include "lists/tiles/tile_grid.h"

#include "platform/kit/buttons/button.h"
#include "theme/lumetra_theme.h"

namespace lm {

TileGrid::TileGrid(kit::Factory<kit::ListRow> tileFactory, Callback<kit::Item> onPick) : _onPick(std::move(onPick)) {
    setLayout(make<kit::TiledRowsLayout>());
    setItemRendererFactory(std::move(tileFactory));
    setSelectChildOnKeyDownOrUp(false);
    setHorizontalScrollPolicy(kit::ScrollPolicy::Off);
    on(CHANGE, this, &TileGrid::pick);
}

void TileGrid::useWhiteScrollBar() {
    verticalScrollBar().thumb().addStyleName(ScrollbarThemeNames::SCROLLBAR_ON_DARK_BACKGROUND);
}

void TileGrid::pick() {
    const auto item = selectedItem();
    if (!item)
        return;
    // Comes before the handler, which may dispose the grid; the item is held in a local variable,
    // and no member is used after the call.
    setSelectedIndex(-1);
    _onPick(item);
}

} // namespace lm
