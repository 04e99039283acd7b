#pragma once

#include "controls/lists/basic_item_renderer.h"
#include "lists/tiles/tile_renderer.h"

namespace lm {

class ModuleInfo;

namespace display {
class Quad;
}
namespace kit {
class ImageLoader;
}

/// Whether the module's code is stored here or can be fetched now.
bool canBeOpened(const ModuleInfo& module);

/// A module's picture and name. It swells under the pointer, and is dimmed while the module cannot be opened.
class ModulesTileListItemRenderer final : public TileRenderer {
public:
    ModulesTileListItemRenderer();

private:
    void draw() override;
    void onPointerChange() override;
    void showAvailability();

    Ref<kit::ImageLoader> _image;
    Ref<LMLabel> _label;
    bool _isAvailable = true;
};

/// A module's name on a dark ground; dark on white while it is selected.
class ModulesListItemRenderer final : public SelectsOnSpace<BasicItemRenderer> {
public:
    ModulesListItemRenderer();

private:
    void draw() override;
    void commitData() override;
    void layout() override;

    Ref<display::Quad> _background;
    Ref<display::Quad> _line;
};

} // namespace lm
