/*
 * Holds the sub-pages that switch a setting: language, interaction mode, screen reader and virtual
 * mouse. Each builds its options in a fixed order with the current value preselected, and choose
 * turns the index straight back into a value. The change applies at once, and the page stays open.
 * The order in a constructor and the reading in its choose must therefore be changed together.
 */
#include "screens/menu/option_pages.h"

#include "foundation/globals/globals.h"
#include "input/accessibility/accessibility.h"
#include "input/virtual_mouse/virtual_mouse_controller.h"
#include "model/monitoring/tracking.h"
#include "model/records/user.h"
#include "screens/menu/interaction_mode.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {

namespace {

/// Has a check mark while it is the selected one.
Ref<CalloutListItem> checkable(const QString& label) {
    const auto option = OptionList::option(label, textures().iconCheckTexture);
    option->active = false;
    return option;
}

} // namespace

LanguagesList::LanguagesList() : SubMenuPage(Word::LANGUAGE()) {
    const auto& current = User::getInstance().language();
    OptionList::Options options;
    // Stays -1, with no row selected, when the user has no language or one that is not on offer.
    int selected = -1;
    for (const auto& language : Language::AVAILABLE_LANGUAGES()) {
        // Compared by abbreviation. The size before the push is this row's index: if the third
        // language matches, two options are already in and selected becomes 2.
        if (current && language->abbreviation == current->abbreviation)
            selected = static_cast<int>(options.size());
        options.push_back(checkable(language->name));
    }
    setOptions(options, selected);
}

void LanguagesList::choose(int index) {
    const QString abbreviation = Language::AVAILABLE_LANGUAGES().at(index)->abbreviation;
    User::getInstance().setLanguageByAbbreviation(abbreviation);
    // Fetches the word again after the switch, so the header appears in the new language. The rows
    // show the languages' own names and stay as they are.
    setTitle(Word::LANGUAGE());
    trackAction("change-language", "settings");
}

InteractionModeOptionsListScreen::InteractionModeOptionsListScreen() : SubMenuPage(Word::INTERACTION_MODE()) {
    OptionList::Options options;
    // Follows the order of all(), which currentIndex and choose rely on as well.
    for (const auto& mode : InteractionMode::all()) {
        options.push_back(OptionList::option(mode.label(), Textures::named(mode.downIcon())));
        options.back()->iconColor = palette::Grey;
        options.back()->selectedIconColor = 0x000000;
    }
    setOptions(options, InteractionMode::currentIndex());
}

void InteractionModeOptionsListScreen::choose(int index) {
    InteractionMode::all().at(index).apply();
}

ScreenReaderScreen::ScreenReaderScreen() : SubMenuPage(term("SCREEN_READER")) {
    setOptions({checkable(term("SCREEN_READER_ACTIVATED")), checkable(term("SCREEN_READER_DEACTIVATED"))},
               Accessibility::SPEECH_ENABLED() ? 0 : 1);
}

// Index 0 is the activated option, matching the order in the constructor.
void ScreenReaderScreen::choose(int index) {
    Accessibility::setSpeechEnabled(index == 0);
    trackAction("change-screen-reader-status", "settings");
}

VirtualMouseScreen::VirtualMouseScreen() : SubMenuPage(term("VIRTUAL_MOUSE")) {
    setOptions({checkable(term("accessibility_virtual_mouse_active")),
                checkable(term("accessibility_virtual_mouse_deactivated"))},
               VirtualMouseController::VIRTUALMOUSE_ENABLED() ? 0 : 1);
}

// As with the screen reader, the first option turns it on and the second turns it off.
void VirtualMouseScreen::choose(int index) {
    VirtualMouseController::setVirtualMouseEnabled(index == 0);
    trackAction("change-virtual-mouse-status", "settings");
}

} // namespace lm
