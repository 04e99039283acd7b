/*
 * Fills a tile grid with the project files it is given plus the local templates of one module, and
 * reports a pick as a `ProjectFile`. The constructor sets up the grid, `setFiles` replaces its
 * whole content, and `resize` passes a size on to it.
 */
#include "lists/templates_tile_list.h"

#include "foundation/globals/globals.h"
#include "lists/tiles/template_tile_list_item_renderer.h"
#include "lists/tiles/tile_grid.h"
#include "model/monitoring/tracking.h"
#include "model/records/module_info.h"
#include "services/lang/term.h"
#include "shell/modules/module_templates.h"

namespace lm {

TemplatesTileList::TemplatesTileList(Callback<Ref<ProjectFile>> onTemplateSelect, bool useWhiteScroll, int gap,
                                     QSizeF tileSize) {
    const Callback<kit::Item> pick(this, [onTemplateSelect](const kit::Item& item) {
        trackClick("template-tile-list-item-click");
        onTemplateSelect(as<ProjectFile>(item));
    });
    _list = make<TileGrid>([tileSize] { return make<TemplateTileListItemRenderer>(tileSize); }, pick);
    _list->setSpeech(term("TEMPLATES"));
    _list->rows().setGap(gap * uiScale());
    _list->rows().setPadding({.bottom = 60 * uiScale()});
    if (useWhiteScroll)
        _list->useWhiteScrollBar();
    addChild(_list);
}

// `files` is taken by value, so the templates appended here do not show up in the caller's list.
// When no module belongs to the file type, the given files are shown alone.
void TemplatesTileList::setFiles(ProjectFiles files, int fileTypeId) {
    if (const auto module = moduleCatalog().getModuleByFileID(fileTypeId))
        std::ranges::copy(ModuleTemplates::getModuleTemplates(*module), std::back_inserter(files));
    _list->setDataProvider(make<kit::ListCollection>(files));
    _list->validate();
}

void TemplatesTileList::resize(double width, double height) {
    _list->setSize(width, height);
    _list->validate();
}

} // namespace lm
