#pragma once

#include "platform/display/sprite.h"
#include "webapi/file_lists.h"

namespace lm {

class TileGrid;

/// A grid of a module's project templates. Its owner adds it to the display tree and sizes it.
class TemplatesTileList final : public display::Sprite {
public:
    /// Gap and tile size are design pixels.
    explicit TemplatesTileList(Callback<Ref<ProjectFile>> onTemplateSelect, bool useWhiteScroll = true, int gap = 70,
                               QSizeF tileSize = {600, 304});

    /// Shows these, and after them the local templates of the module with that file type.
    void setFiles(ProjectFiles files, int fileTypeId);
    void resize(double width, double height);

    TileGrid& list() const { return *_list; }

private:
    Ref<TileGrid> _list;
};

} // namespace lm
