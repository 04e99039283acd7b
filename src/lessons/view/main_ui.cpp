/*
 * Builds the lesson view's two controls once it reaches the stage: a player bar made through a
 * hook, and a button that lives in the shell's menu bar. Both references stay null where the
 * program has no such bar, and destroy may run twice, by call and again on disposal.
 */
#include "lessons/view/main_ui.h"

#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/hooks.h"
#include "lessons/view/player_switch.h"
#include "services/lang/term.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/modules/application_module.h"

namespace lm::lessons {

QString MainUI::tooltipTermFor(const QString& moduleId) {
    static const std::pair<const char*, const char*> Tooltips[] = {
        {"tamblor", termKey("menubar::tooltip.change_gender")},
        {"osvenik", termKey("menubar::tooltip.change_species")},
        {"praxel", termKey("menubar::tooltip.change_model")},
    };
    // An id without a row, the empty one included, falls through to an empty key, and build then
    // sets no tooltip.
    for (const auto& [id, key] : Tooltips)
        if (moduleId == id)
            return key;
    return {};
}

void MainUI::construct() {
    Sprite::construct();
    once(ADDED_TO_STAGE, this, &MainUI::build);
}

void MainUI::build() {
    if (lessonHooks().createPlayerSwitch)
        _player = lessonHooks().createPlayerSwitch(*this, true, false);

    _switchButton = UIMainMenubar::addAppButton(SWITCH_MODEL_ICON);
    if (!_switchButton)
        return;
    const auto* module = ApplicationModule::instance();
    const QString key = tooltipTermFor(module && module->appInfo() ? module->appInfo()->id : QString());
    if (!key.isEmpty())
        _switchButton->setTooltip(term(key));
    _switchButton->setTooltipProperties(LumetraTabBar::tooltipProperties());
    _switchButton->on(kit::Button::TRIGGERED, this, &MainUI::openChooser);
}

void MainUI::openChooser() {
    LPLModelChooser::show();
}

void MainUI::destroy() {
    // The field is emptied before the bar is destroyed, so a second call finds null and does
    // nothing.
    if (const auto player = std::exchange(_player, nullptr))
        player->destroy();
    // The button outlives this view, so its listeners must go or a press would call into a dead
    // object.
    if (const auto button = std::exchange(_switchButton, nullptr))
        button->offAll(this);
}

void MainUI::onDispose() {
    destroy();
    Sprite::onDispose();
}

} // namespace lm::lessons
