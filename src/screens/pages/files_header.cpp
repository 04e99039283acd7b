/*
 * Builds the parts of the header once and places them in draw(). setModule(), setEditing() and
 * relabel() change labels, visibility and which buttons take part in the layout, and draw() then
 * works from the widths that result. The left part of the bar is filled from left to right, the
 * search field takes the rest, and the action row is aligned to the right edge, which in turn
 * limits the module's name.
 */
#include "screens/pages/files_header.h"

#include "controls/text/lm_label.h"
#include "controls/widgets/ui_layout_group.h"
#include "foundation/globals/globals.h"
#include "model/events/shell_events.h"
#include "model/records/user.h"
#include "platform/display/quad.h"
#include "screens/pages/page_parts.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/modules/apps_handler.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {
namespace {

constexpr double BarItemHeight = 56;

// The size is the same for every alpha, so a button's skins differ in strength and not in measure.
// An alpha of 0 leaves the skin unseen.
Ref<display::DisplayObject> barSkin(double alpha) {
    auto skin = make<display::Scale9Image>(textures().whiteSkinTexture);
    skin->setSize(px(BarItemHeight), px(BarItemHeight));
    skin->setAlpha(alpha);
    return skin;
}

Ref<display::Quad> makeLine(double height = 1, double alpha = 1) {
    auto line = make<display::Quad>(1, height);
    line->setAlpha(alpha);
    return line;
}

} // namespace

FilesHeader::FilesHeader() {
    followChildren();
    _moduleName = addChild(make<LMLabel>(px(48)));
    _moduleName->setPosition(px(6), px(135));
    _upperLine = addChild(makeLine());
    _upperLine->setY(px(202));
    _lowerLine = addChild(makeLine());
    _lowerLine->setY(px(294));
    buildTabBar();
    buildActionRow();
    // This and relabel() reach into the tabs and the buttons, so they have to follow the two build
    // calls.
    setEditing(false);
    relabel();
    User::getInstance().on(LanguageEvent::LANGUAGE_CHANGED, this, &FilesHeader::relabel);
}

void FilesHeader::buildTabBar() {
    _barBackground = addChild(make<display::Quad>(1, px(70), 0x293448));
    _barBackground->setY(px(214));
    _barBackground->setAlpha(0.6);

    const auto group = make<kit::ToggleGroup>();
    // The tabs join the group in array order, which makes the group's selected index the
    // FileQuery::Kind that selectedTab() returns. Changing the order here or in the enum breaks
    // that cast.
    for (auto& tab : _tabs) {
        tab = addChild(make<ToggleButton>());
        tab->editSkins() = {.normal = barSkin(0), .hover = barSkin(0.15), .down = barSkin(0.3), .selected = barSkin(1)};
        tab->editLabelFormats() = {.normal = LumetrasFonts::format(px(26), palette::White, true),
                                   .selected = LumetrasFonts::format(px(26), palette::Ink, true)};
        tab->setPadding(kit::Insets::symmetric(px(28), 0));
        tab->setToggleGroup(group);
    }

    _btnSort = addChild(make<SortButton>());
    _btnSort->editSkins() = {.normal = barSkin(0), .hover = barSkin(0.15), .down = barSkin(0.3)};
    _btnSort->setWidth(px(88));
    // A toggle of its own, outside the tabs' group, so reversing the order leaves the selected tab
    // alone.
    _btnSort->setIsToggle(true);
    _search = addChild(make<SearchInput>(false, px(30)));
    _search->setColor(palette::Ink);
}

void FilesHeader::buildActionRow() {
    _actionRow = addChild(make<UILayoutGroup>(kit::Direction::Horizontal));
    const auto addSeparator = [this] { _actionRow->addChild(makeLine(px(67), 0.5)); };
    // The label stays empty here because relabel() supplies it, both at the start and after a
    // change of language.
    const auto addButton = [this](const char* up, const char* down) {
        return TransparentButton::create(*_actionRow, {}, up, down);
    };
    using Icon = TransparentButton;
    addSeparator();
    _btnOpen = addButton(Icon::NEW_UP, Icon::NEW_DOWN);
    _btnConfirmDelete = addButton(Icon::DELETE_CONFIRM_UP, Icon::DELETE_CONFIRM_DOWN);
    addSeparator();
    _btnDelete = addButton(Icon::DELETE_UP, Icon::DELETE_DOWN);
    _btnCancel = addButton(Icon::CANCEL_UP, Icon::CANCEL_DOWN);
    addSeparator();
    // Stays disabled until the files page finds that its grid holds files.
    _btnDelete->setIsEnabled(false);
}

// Needs a module that is not null. The images tab is never hidden, so it is the one to fall back
// on: a module that creates no projects starts on Images, whether or not it has animations.
void FilesHeader::setModule(Ref<ModuleInfo> module) {
    _module = std::move(module);
    _moduleName->setText(_module->name.toUpper());
    _tabs[FileQuery::Projects]->setVisible(_module->createsProjects);
    _tabs[FileQuery::Animations]->setVisible(_module->createsAnimations);
    _tabs[_module->createsProjects ? FileQuery::Projects : FileQuery::Images]->setIsSelected(true);
    relabel();
}

FileQuery::Kind FilesHeader::selectedTab() const {
    return static_cast<FileQuery::Kind>(_tabs.front()->toggleGroup()->selectedIndex());
}

// Open and Delete give way to the confirming Delete and Cancel. They leave the layout instead of
// just turning invisible, so the row holds one pair at a time and its measured width fits that
// pair.
void FilesHeader::setEditing(bool isEditing) {
    for (const auto& tab : _tabs)
        tab->setIsEnabled(!isEditing);
    _btnSort->setIsEnabled(!isEditing);
    _search->setIsEnabled(!isEditing);
    _btnOpen->setIncludeInLayout(!isEditing);
    _btnDelete->setIncludeInLayout(!isEditing);
    _btnConfirmDelete->setIncludeInLayout(isEditing);
    _btnCancel->setIncludeInLayout(isEditing);
}

void FilesHeader::relabel() {
    // The constructor calls this before there is a module, hence the null tests here and below.
    // The player's projects are themselves animations, so its first tab is named after them.
    const bool isPlayer = _module && _module->fileTypeId == AppsHandler::PLAYER_ID();
    _tabs[FileQuery::Projects]->setLabel((isPlayer ? Word::ANIMATIONS() : Word::PROJECTS()).toUpper());
    _tabs[FileQuery::Images]->setLabel(Word::IMAGES().toUpper());
    _tabs[FileQuery::Animations]->setLabel(Word::ANIMATIONS().toUpper());
    _btnSort->setSpeech(term("REVERSE_ORDER"));
    _search->setPrompt(term("SEARCH_FILES"));
    _search->setSpeech(_search->prompt());

    _btnOpen->setLabel((_module && _module->hasTemplates() ? term("TEMPLATES") : term("OPEN")).toUpper());
    _btnDelete->setLabel(Word::DELETE().toUpper());
    _btnConfirmDelete->setLabel(Word::DELETE().toUpper());
    _btnCancel->setLabel(Word::CANCEL().toUpper());
    // New texts have new natural widths, and draw() evens out the buttons just when this flag is
    // set.
    invalidate(kit::Invalid::Data);
}

void FilesHeader::draw() {
    // Reports no width of its own, since the screen sets one; the height ends at the lower line.
    setMeasuredSize(0, _lowerLine->y());
    for (const auto& stripe : {_upperLine, _barBackground, _lowerLine})
        stripe->setWidth(actualWidth());

    double x = px(8);
    const auto append = [&](kit::Control& item) {
        item.setPosition(x, px(221));
        // Rounding up keeps the next item on a whole step with a gap of one: an item 120.4 wide
        // moves x by 121 + 1 = 122.
        x += std::ceil(kit::measure(&item).width()) + 1;
    };
    // Hidden tabs are passed over, so they leave no hole in the bar.
    for (const auto& tab : _tabs)
        if (tab->visible())
            append(*tab);
    append(*_btnSort);
    x += px(20);
    // The field takes what is left up to the right margin. Where px() changes nothing, a width of
    // 1000 and an x of 600 give 392; at an x of 970 only 22 would remain, so the minimum of 50
    // applies.
    kit::place(_search.get(), {x, px(221), std::max(px(50), actualWidth() - px(8) - x), px(BarItemHeight)});

    // Has to come before the row is measured, because the new button widths change the row's width
    // and thus its position.
    if (isInvalid(kit::Invalid::Data))
        equalizeWidths({_btnOpen.get(), _btnConfirmDelete.get(), _btnDelete.get(), _btnCancel.get()});
    const QSizeF row = kit::measure(_actionRow.get());
    _actionRow->setPosition(actualWidth() - row.width(), roundHalfUp(_upperLine->y() + px(2) - row.height()));
    // The name may reach up to 20 scaled units before the buttons. An unchanged limit is not set
    // again, so a repeated draw leaves the label alone.
    if (const int room = toInt(_actionRow->x() - px(20)); room != _moduleName->maximalWidth())
        _moduleName->setMaximalWidth(room);
}

} // namespace lm
