/*
 * Shows the module catalogue as a selectable column and passes selection changes to
 * onAppSelection. The index set from outside is held beside the list's own, because it can arrive
 * before the list has data; fill applies it each time it loads the catalogue. Selections made by
 * fill itself stay silent, so whoever wants them told must call report afterwards.
 */
#include "lists/apps_list.h"

#include "controls/control_traits.h"
#include "controls/lists/lm_list.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "lists/tiles/module_renderers.h"
#include "model/records/module_info.h"
#include "platform/display/native_stage.h"
#include "platform/kit/buttons/button.h"
#include "services/lang/term.h"
#include "shell/lumetra.h"
#include "theme/lumetra_theme.h"

namespace lm {

AppsList::AppsList()
    : _background(addChild(TextureManager::getColorImage(1, 1, 0x000000))),
      _edge(addChild(TextureManager::getColorImage())), _list(addChild(make<LMList>())) {
    _background->setAlpha(0.2);
    _list->setItemRendererType<ModulesListItemRenderer>();
    _list->setSpeech(term("MODULES"));
    _list->setSelectChildOnKeyDownOrUp(false);
    _list->verticalScrollBar().thumb().addStyleName(ScrollbarThemeNames::SCROLLBAR_TRANSPARENT_ON_DARK_BACKGROUND);
    once(ADDED_TO_STAGE, this, &AppsList::fill);
    nativeStage().on(LumetrasEvent::DEVELOPER_SETTINGS_CHANGED, this, &AppsList::onDeveloperSettingsChanged);
}

int AppsList::selectedIndex() const {
    return _list->selectedIndex();
}

void AppsList::setSelectedIndex(int index) {
    _selectedIndex = index;
    _list->setSelectedIndex(index);
}

Ref<ModuleInfo> AppsList::selectedItem() const {
    return _list->selectedItem<ModuleInfo>();
}

Ref<ModuleInfo> AppsList::getItemAt(int index) const {
    // Before the first fill there may be no data provider, and the answer is then null.
    return _list->dataProvider() ? _list->dataProvider()->itemAt<ModuleInfo>(index) : nullptr;
}

void AppsList::setEnabled(bool isEnabled) {
    _list->setIsEnabled(isEnabled);
    _list->setTouchable(isEnabled);
    _list->setAlpha(isEnabled ? 1 : DisabledAlpha);
}

void AppsList::layout() {
    const double u = uiScale(), height = nativeStage().stageHeight();
    // At a scale of 2 and a stage 1000 high, the column is 716 wide and the list starts at 176
    // with a height of 824.
    const double width = 358 * u, top = 88 * u;
    kit::place(_background.get(), {0, top, width, height});
    kit::place(_edge.get(), {width, 0, 2 * u, height});
    kit::place(_list.get(), {0, top, width, height - top});
}

void AppsList::fill() {
    // The listener is off while the data and index are replaced, so neither step is reported as a
    // choice of the user.
    _list->off(LMList::CHANGE, this);
    _list->setDataProvider(make<kit::ListCollection>(moduleCatalog().modules));
    _list->setSelectedIndex(_selectedIndex);
    _list->on(LMList::CHANGE, this, &AppsList::report);
    layout();
}

void AppsList::report() {
    onAppSelection(selectedItem());
}

void AppsList::onDeveloperSettingsChanged() {
    // The old index may point at another module in the reloaded catalogue, so the selection
    // returns to the first, and report is called by hand because fill is silent.
    _selectedIndex = 0;
    fill();
    report();
}

} // namespace lm
