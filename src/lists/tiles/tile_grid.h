#pragma once

#include "controls/lists/lm_list.h"

namespace lm {

/// A list of tiles in rows, in which a tap or Space picks an item and leaves nothing selected, so that the same tile
/// can be picked again. The arrow keys move the focus.
class TileGrid final : public LMList {
public:
    /// The handler may dispose the grid.
    TileGrid(kit::Factory<kit::ListRow> tileFactory, Callback<kit::Item> onPick);

    kit::TiledRowsLayout& rows() const { return static_cast<kit::TiledRowsLayout&>(*layout()); }
    /// For a grid on the stage's dark background.
    void useWhiteScrollBar();

private:
    void pick();

    Callback<kit::Item> _onPick;
};

} // namespace lm
