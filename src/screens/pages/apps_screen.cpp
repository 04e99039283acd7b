/*
 * Shows the modules as tiles, or opens the file that the program was started with. Without such a
 * file init() creates the list at once; with one it shows a busy indicator, and onEnterEnd() hands
 * the file to ProjectHandler along with createList() as a callback.
 */
#include "screens/pages/apps_screen.h"

#include "dialogs/feedback/busy_indicator.h"
#include "lists/apps_tile_list.h"
#include "model/monitoring/network_monitor.h"
#include "platform/display/native_stage.h"
#include "projects/project_handler.h"
#include "shell/lumetra.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_commands.h"

namespace lm {

void AppsScreen::init() {
    NetworkMonitor::setShowNetworkMessages(true);
    display::nativeStage().on(LumetrasEvent::DEVELOPER_SETTINGS_CHANGED, this, &AppsScreen::fillList);
    display::nativeStage().dispatch(LumetrasEvent::CAN_BE_INVOKED_BY_EXTERNAL_FILES);
    if (ApplicationInvokation::CLICKED_FILE().isEmpty())
        createList();
    else
        BusyIndicator::show();
}

void AppsScreen::onEnterEnd() {
    if (_list) {
        _list->setFocus();
        _list->removeFocus();
    }
    if (const QString file = ApplicationInvokation::CLICKED_FILE(); !file.isEmpty())
        ProjectHandler::openFile(file, {}, {this, &AppsScreen::createList});
    else
        createList();
}

void AppsScreen::onExitEnd() {
    disposeAndClear(_list);
}

void AppsScreen::onStageResize() {
    if (_list)
        _list->layout();
}

void AppsScreen::createList() {
    // Without a start file both init() and onEnterEnd() come here, so the second call must leave
    // the first list alone.
    if (_list)
        return;
    _list = addChild(make<AppsTileList>());
    _list->setY(LumetraTabBar::HEIGHT());
    _list->openAppCallback = [](const Ref<ModuleInfo>& module) { make<CMDOpenModule>(module)->execute(); };
    fillList();
}

void AppsScreen::fillList() {
    // The settings event is connected before a list exists, and it may arrive while a file is
    // being opened.
    if (_list)
        _list->build(AppsHandler::modules());
}

} // namespace lm
