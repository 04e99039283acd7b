/*
 * Shows modules as tiles and hands a chosen one to openAppCallback. Each build discards the former
 * grid, makes and lays out a new one, and may then start the developer's working module. Layout
 * and the focus methods do nothing while there is no grid.
 */
#include "lists/apps_tile_list.h"

#include "dialogs/modals/modal.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "lists/tiles/module_renderers.h"
#include "lists/tiles/tile_grid.h"
#include "model/config/config.h"
#include "model/records/module_info.h"
#include "platform/display/gpu_stage.h"
#include "platform/kit/base/focus_manager.h"
#include "services/lang/message.h"
#include "services/lang/term.h"

namespace lm {

void AppsTileList::build(const std::vector<Ref<ModuleInfo>>& modules) {
    destroy();
    _list = make<TileGrid>([] { return make<ModulesTileListItemRenderer>(); },
                           Callback<kit::Item>(this, &AppsTileList::open));
    _list->setSpeech(term("MODULES"));
    _list->rows().setHorizontalAlign(kit::HAlign::Center);
    _list->useWhiteScrollBar();
    _list->setDataProvider(make<kit::ListCollection>(modules));
    addChild(_list);
    layout();
    openWorkingModule(modules);
}

void AppsTileList::layout() {
    if (!_list)
        return;
    const QSizeF room = stelkStage().stageSize();
    _list->rows().setPadding({.top = 80 * uiScale(), .bottom = 100 * uiScale()});
    // The gap follows the shorter side: a stage of 1600 by 1000 at a scale of 1 gives 40.
    _list->rows().setGap(std::min(room.width(), room.height()) * 0.04 * uiScale());
    _list->setSize(room.width(), room.height() - shellState().menuBarHeight());
    _list->validate();
}

void AppsTileList::destroy() {
    disposeAndClear(_list);
}

void AppsTileList::setFocus() {
    if (auto* manager = _list ? _list->focusManager() : nullptr)
        manager->setFocus(_list.get());
}

void AppsTileList::removeFocus() {
    if (auto* manager = _list ? _list->focusManager() : nullptr)
        manager->setFocus(nullptr);
}

void AppsTileList::open(const Ref<Object>& item) {
    const auto module = as<ModuleInfo>(item);
    // The order matters: without a callback the flag stays untouched, while otherwise the exchange
    // sets it, so that a second tap returns here.
    if (!openAppCallback || std::exchange(_isOpening, true))
        return;
    if (canBeOpened(*module))
        openAppCallback(module);
    else
        Modal::alert(Message::MODULE_NOT_OFFLINE_AVAILABLE(), {this, [this] { _isOpening = false; }});
}

void AppsTileList::openWorkingModule(const std::vector<Ref<ModuleInfo>>& modules) {
    if (!Config::ACTIVE_WORKING_MODULE() || Config::AUTO_LOADED_MODULE())
        return;
    const auto working = std::ranges::find(modules, Config::WORKING_MODULE(), &ModuleInfo::className);
    // The flag below is still unset here, so a later build whose list has the module can open it.
    if (working == modules.end())
        return;
    // Set before the delay rather than in it, so that a rebuild within those 100 ms does not
    // schedule a second opening.
    Config::developer().autoLoadedModule = true;
    after(100ms, [this, module = *working] { openAppCallback(module); });
}

} // namespace lm
