#pragma once

#include "platform/display/sprite.h"

namespace lm {

class ModuleInfo;
class TileGrid;

/// The grid of module tiles that fills the apps page. It opens at most one module in its life.
class AppsTileList final : public display::Sprite {
public:
    /// Replaces the grid and lays it out. The developer's working module opens by itself, once in a run.
    void build(const std::vector<Ref<ModuleInfo>>& modules);
    /// Fits the grid to the stage below the menu bar.
    void layout();
    /// Takes the grid away; the container stays.
    void destroy();

    /// Give the grid the keyboard focus, and clear the focus.
    void setFocus();
    void removeFocus();

    /// Null before `build`.
    const Ref<TileGrid>& list() const { return _list; }

    Callback<Ref<ModuleInfo>> openAppCallback;

private:
    void open(const Ref<Object>& item);
    void openWorkingModule(const std::vector<Ref<ModuleInfo>>& modules);

    Ref<TileGrid> _list;
    bool _isOpening = false;
};

} // namespace lm
