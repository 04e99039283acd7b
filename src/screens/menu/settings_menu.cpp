/*
 * Builds the settings menu as a callout of pages and fills its main page from a table of entries.
 * show() registers the main page and four sub-pages with one navigator and keeps the callout in a
 * weak global, through which close() finds it again. The main page stores an option and an action
 * at the same index for an entry that is listed, so a chosen index leads straight to its action.
 * Entries with a sub-page stay inside the callout, while the others close it before they act.
 */
#include "screens/menu/settings_menu.h"

#include "dialogs/modals/modal.h"
#include "dialogs/modals/modal_legal.h"
#include "foundation/globals/globals.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "platform/kit/popups/callout.h"
#include "platform/kit/popups/pop_ups.h"
#include "screens/legal/tou.h"
#include "screens/menu/interaction_mode.h"
#include "screens/menu/option_pages.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/help/help.h"
#include "shell/help/help_html.h"
#include "shell/navigation/screen_manager.h"
#include "shell/updater/update_handler.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {

namespace {

// Weak, so this global does not keep a callout alive; once it is gone, lock() yields null and
// close() does nothing.
Global<Weak<kit::Callout>> openCallout;

void openUserSettings() {
    if (NetworkMonitor::checkOrInformAboutConnection())
        ScreenManager::getInstance().setScreen(ScreenData::USER_SETTINGS());
}

void checkForUpdates() {
    if (!NetworkMonitor::checkOrInformAboutConnection())
        return;
    UpdateHandler::check();
    HelpHTML::showHelp({"updates.html"});
}

// The offline edition gets a plain alert. The online one gets a question instead, whose confirming
// action opens the terms of use.
void showAbout() {
    const QString text = "\nLumetras " + Config::VERSION + "\n\n";
    if (!Config::IS_ONLINE_VERSION())
        return Modal::alert(text);
    const Callback<> showTerms = [] { kit::addPopUp(make<ModalLegal>(make<TOU>(true))); };
    Modal::YELLOW_FOR_NO_BTN = true;
    Modal::confirm(text, showTerms, {}, {}, term("TERMS_OF_USE"), term("ok"));
}

} // namespace

void SettingsCallout::show(const Ref<display::DisplayObject>& anchor, const Callback<>& onClosed) {
    // The assignment below overwrites the one handle to an earlier callout, so that callout has to
    // be closed while it can still be reached.
    close();
    const auto pages = make<kit::ScreenNavigator>();
    pages->addScreen<SettingsScreen>(MenuPages::MAIN);
    pages->addScreen<LanguagesList>(MenuPages::LANGUAGES);
    pages->addScreen<InteractionModeOptionsListScreen>(MenuPages::INTERACTION_MODES);
    pages->addScreen<ScreenReaderScreen>(MenuPages::SCREEN_READER);
    pages->addScreen<VirtualMouseScreen>(MenuPages::VIRTUAL_MOUSE);
    openCallout = showMenu(pages, *anchor, onClosed);
}

void SettingsCallout::close() {
    if (const auto callout = openCallout.get().lock())
        callout->close();
}

SettingsScreen::SettingsScreen() {
    const auto page = [this](const QString& id) { return Callback<>(this, [this, id] { showPage(id); }); };
    // The inner function captures the plain function pointer and not the page, so the action needs
    // nothing from the menu that close() has just taken down.
    const auto leaveFor = [this](void (*action)()) {
        return Callback<>(this, [action] {
            SettingsCallout::close();
            action();
        });
    };
    const Callback<> languages(this, [this] {
        showPage(MenuPages::LANGUAGES);
        HelpHTML::showHelp({"language.html"});
    });

    const bool isOnline = Config::IS_ONLINE_VERSION(), hasMouse = !Config::IS_MOBILE_ONLINE_OR_OFFLINE_VERSION();
    // Entries are listed by edition, so an index is not fixed to an entry. With a mouse and
    // online, SCREEN_READER has index 3; on a mobile online edition INTERACTION_MODE drops out and
    // it has index 2.
    const struct {
        bool isListed;
        QString label;
        Ref<display::Texture> icon;
        Callback<> action;
        std::optional<Rgb> tint = {};
    } entries[] = {
        {isOnline, Word::USER_SETTINGS(), textures().iconConfiguration, leaveFor(openUserSettings)},
        {true, Word::LANGUAGE(), textures().iconLanguageTexture, languages},
        {hasMouse, Word::INTERACTION_MODE(), Textures::named(InteractionMode::current().downIcon()),
         page(MenuPages::INTERACTION_MODES), palette::Grey},
        {true, term("SCREEN_READER"), Textures::named("icon-text-to-speech"), page(MenuPages::SCREEN_READER),
         palette::Grey},
        {hasMouse, term("VIRTUAL_MOUSE"), Textures::named("icon-virtual-mouse"), page(MenuPages::VIRTUAL_MOUSE),
         palette::Grey},
        {isOnline && UpdateHandler::isPossible(), Word::UPDATE(), textures().iconReloadTexture,
         leaveFor(checkForUpdates)},
        {true, term("HELP"), textures().iconHelpTexture, leaveFor(Help::openGenericHelp)},
        {true, Word::ABOUT(), textures().iconInfoTexture, leaveFor(showAbout)},
    };

    OptionList::Options options;
    for (const auto& entry : entries) {
        // Skipping an entry leaves out both its option and its action. Adding to one list without
        // the other would make choose() run a neighbour's action.
        if (!entry.isListed)
            continue;
        options.push_back(OptionList::option(entry.label, entry.icon));
        options.back()->iconColor = entry.tint;
        options.back()->iconMinWidth = 62 * uiScale();
        _actions.push_back(entry.action);
    }
    setOptions(options);
}

} // namespace lm
