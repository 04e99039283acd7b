/*
 * Supplies the frame that the menus share: a callout around a navigator, pages holding one list,
 * and sub-pages with a header. A page passes its options on once, and the list then reports
 * choices back to the page's choose. Heights follow the stage, while a sub-page takes its least
 * width from the navigator.
 */
#include "screens/menu/menu_page.h"

#include "controls/buttons/icon_buttons.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/gpu_stage.h"
#include "platform/kit/navigation/panel.h"
#include "platform/kit/popups/callout.h"
#include "services/lang/word.h"

namespace lm {

Ref<kit::Callout> showMenu(const Ref<kit::ScreenNavigator>& pages, display::DisplayObject& anchor,
                           const Callback<>& onClosed) {
    pages->setAutoSize(kit::ScreenNavigator::AutoSize::Content);
    pages->setClipContent(true);
    pages->setTransition(kit::ScreenTransition::SlidingStack);
    pages->showScreen(MenuPages::MAIN);
    const auto callout = kit::Callout::show(pages, anchor);
    callout->addListener(kit::Callout::CLOSE, onClosed);
    return callout;
}

void MenuPage::setOptions(const OptionList::Options& options, int selectedIndex) {
    _list = addChild(make<OptionList>(options));
    // Selected before onChoice starts to listen, which is why the preselection is not reported.
    _list->setSelectedIndex(selectedIndex);
    _list->onChoice({this, &MenuPage::choose});
    stelkStage().on(display::Stage::RESIZE, this, [this] { invalidate(kit::Invalid::Size); });
}

void MenuPage::showPage(const QString& id) {
    // A page outside a navigator has nowhere to go, so the call is ignored.
    if (owner())
        owner()->showScreen(id);
}

void MenuPage::draw() {
    // The callout's arrow, padding and margin.
    const double frame = 60 * uiScale();
    // The room left under the menu bar. With a stage of 1080, a bar of 80, a frame of 60 and the
    // list at 50, it may be 890 high.
    _list->setMaxHeight(stelkStage().stageHeight() - shellState().menuBarHeight() - frame - _list->y());
    Screen::draw();
}

SubMenuPage::SubMenuPage(const QString& title)
    : _header(addChild(make<kit::Header>())),
      _divider(addChild(TextureManager::getColorImage(1, 2 * uiScale(), 0x666666))) {
    const auto back = make<IconButton>("menubar-button-back", "menubar-button-back");
    back->setColor(0x666666);
    back->setColorDown(0x000000);
    for (const auto& icon : {back->icons().normal, back->icons().down})
        icon->setScale(0.8);
    back->setSpeech(Word::BACK());
    back->on(kit::Button::TRIGGERED, this, [this] { showPage(MenuPages::MAIN); });
    _header->setLeftItems({back});
    setTitle(title);
}

void SubMenuPage::setTitle(const QString& title) {
    _header->setTitle(title.toUpper());
    invalidate(kit::Invalid::Size);
}

void SubMenuPage::initialize() {
    MenuPage::initialize();
    // Read once at the start, when the navigator still has the width of the page before.
    _leastWidth = owner() ? owner()->width() : 0;
}

// Works from top to bottom, as each step needs the one before: the header's size places the
// divider and the list, and the list's width sets the divider's. The base class comes last because
// it subtracts the list's position from the height.
void SubMenuPage::draw() {
    _header->setMinWidth(_leastWidth);
    const QSizeF header = kit::measure(_header.get());
    _divider->setY(header.height());
    list().setY(header.height() + _divider->height());
    list().setMinWidth(header.width());
    _divider->setWidth(kit::measure(&list()).width());
    MenuPage::draw();
}

} // namespace lm
