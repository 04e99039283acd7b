/*
 * Builds a strip of tabs from a list of items, places it on the stage and reports presses as
 * events. The tabs come from the factories set in the constructor; draw() then ties each one to
 * the item at the same index, and the touch handlers rely on that link. A press reaches report()
 * through TRIGGERED, and a held repeating tab also through repeat() in every frame. Whatever
 * changes the bar's size or offset has to call align() again.
 */
#include "screens/sidebar/controller_bar.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/toggle_buttons.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/filters.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/stage.h"
#include "platform/kit/base/image_loader.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {

namespace {

using Kind = ControllerBarItem::Kind;

// With a stage 1000 wide and a bar 200 wide, 800 are spare: 0 puts the bar at x = 0, 0.5 at 400
// and 1 at 800.
struct Placement {
    /// The share of the stage's spare width and height that lies before the bar.
    double across, down;
    /// The pictures of the first and the last button; null for a plain rectangle.
    const char *firstCorner, *lastCorner;
};

/// In the order of `ControllerBar::Position`.
constexpr Placement Placements[] = {
    {0.5, 0, "corner_bottom_left", "corner_bottom_right"},
    {0, 0, "corner_top_right", "corner_bottom_right"},
    {1, 0, "corner_top_left", "corner_bottom_left"},
    {0, 0.5, "corner_top_right", "corner_bottom_right"},
    {0.5, 1, "corner_top_left", "corner_top_right"},
    {0, 1, "corner_top_right", nullptr},
    {1, 1, "corner_top_left", nullptr},
};

Ref<display::DisplayObject> makeSkin(const char* corner, bool isDown) {
    if (!corner)
        return make<display::Quad>(1, 1, isDown ? 0xFFC047 : palette::White);
    return make<display::Scale9Image>(Textures::sliced(QString(corner) + (isDown ? "_down" : ""), 18));
}

} // namespace

ControllerBarItem::ControllerBarItem(QString event, const QString& upIcon, const QString& downIcon, Kind kind,
                                     QString speech)
    : event(std::move(event)), kind(kind), speech(std::move(speech)) {
    setIcons(upIcon, downIcon);
}

void ControllerBarItem::setIcons(const QString& upIcon, const QString& downIcon) {
    icons = {.normal = makeIcon(upIcon), .down = makeIcon(downIcon), .selected = makeIcon(downIcon)};
}

// A tab that can be pinned in its pressed look. The override replaces whatever state the touch
// handling asks for while the pin is set.
class ControllerBar::Tab final : public StateButton {
public:
    void setCurrentState(kit::ButtonState state) override {
        StateButton::setCurrentState(_isHeldDown ? kit::ButtonState::Down : state);
    }
    void holdDown(bool holds) {
        _isHeldDown = holds;
        // Goes through the override above, so the flag must be set first: a pinned tab ends up
        // Down, a released one Up or Disabled.
        setCurrentState(isEnabled() ? kit::ButtonState::Up : kit::ButtonState::Disabled);
    }

    Ref<ControllerBarItem> item;

private:
    bool _isHeldDown = false;
};

ControllerBar::ControllerBar(Position position, bool autoAlign, bool applyDropShadow)
    : _position(position), _autoAlign(autoAlign) {
    // The factories can run long after the constructor, but this refers to the static table, so
    // their captured reference stays valid.
    const Placement& placement = Placements[position];
    // Every tab but the first carries a separator at its leading edge, so three buttons show two
    // lines.
    setFactories({.tab = [this] { return createTab(nullptr, true); },
                  .first = [this, &placement] { return createTab(placement.firstCorner, false); },
                  .last = [this, &placement] { return createTab(placement.lastCorner, true); }});
    setDirection(autoAlign && liesAcross() ? kit::Direction::Horizontal : kit::Direction::Vertical);
    setDataProvider(make<kit::ListCollection>());
    if (applyDropShadow)
        setFilter(make<display::DropShadowFilter>(0));
    on(ADDED_TO_STAGE, this, &ControllerBar::align);
    // A tab taken away under the finger may never see its touch end, and would go on repeating
    // once the bar returned.
    on(REMOVED_FROM_STAGE, this, [this] { _heldTab = nullptr; });
    on(ENTER_FRAME, this, &ControllerBar::repeat);
}

void ControllerBar::initialize() {
    TabBar::initialize();
    stage()->on(display::Stage::RESIZE, this, &ControllerBar::align);
}

Ref<kit::Button> ControllerBar::createTab(const char* corner, bool hasSeparator) {
    const QSizeF size = (liesAcross() ? QSizeF(116, 84) : QSizeF(84, 116)) * uiScale();
    const auto tab = make<Tab>();
    const auto down = makeSkin(corner, true);
    tab->editSkins() = {.normal = makeSkin(corner, false), .down = down, .selected = down};
    tab->setSize(size.width(), size.height());
    if (hasSeparator)
        tab->addChild(
            TextureManager::getColorImage(liesAcross() ? 1 : size.width(), liesAcross() ? size.height() : 1, 0xCCCCCC));
    // The listeners hold a plain reference: a counted one, stored in the tab itself, would keep
    // the tab alive for good.
    tab->on(kit::Button::TRIGGERED, this, [this, &pressed = *tab] { report(pressed); });
    tab->on(display::TouchEvent::TOUCH, this,
            [this, &touched = *tab](const display::TouchEvent& event) { onTabTouch(touched, event); });
    return tab;
}

void ControllerBar::draw() {
    TabBar::draw();
    // Runs after the base class has brought the tabs up to date. The cast holds because all three
    // factories go through createTab().
    for (int index = 0; index < std::ssize(tabs()); ++index) {
        auto& tab = static_cast<Tab&>(*tabs()[index]);
        tab.item = itemAt(index);
        tab.setIsToggle(tab.item->kind == Kind::Toggle);
        tab.setIsEnabled(isEnabled() && tab.item->isEnabled);
        tab.setSpeech(tab.item->speech);
    }
}

void ControllerBar::onTabTouch(Tab& tab, const display::TouchEvent& event) {
    // The end of a touch on any tab stops the repetition, whatever the tab's kind.
    if (event.touchOn(&tab, display::TouchPhase::Ended))
        _heldTab = nullptr;
    else if (event.touchOn(&tab, display::TouchPhase::Began) && tab.item->kind == Kind::Repeating)
        _heldTab = &tab;
}

void ControllerBar::repeat() {
    // The reference is weak because a redraw can replace the tab while it is held. Disabling the
    // item also stops the reports. A tap that falls between two frames is still reported once, by
    // TRIGGERED.
    if (const auto tab = _heldTab.lock(); tab && tab->stage() && tab->isEnabled())
        report(*tab);
}

void ControllerBar::report(Tab& tab) {
    // The index is looked up at the time of the press, since items may have been inserted or
    // removed before this one.
    dispatchEvent(ControllerBarEvent(ControllerBarEvent::SELECTED, tab.item->event, dataProvider()->indexOf(tab.item),
                                     ref(&tab)));
}

void ControllerBar::addButtonAt(const Ref<ControllerBarItem>& item, int index) {
    const int selected = selectedIndex();
    dataProvider()->addItemAt(item, index);
    align();
    // Restores the number, not the item: with index 2 selected, an insertion at 0 leaves 2
    // selected, which is now the former item 1.
    setSelectedIndex(selected);
}

void ControllerBar::removeButton(const Ref<ControllerBarItem>& item) {
    const int selected = selectedIndex();
    dataProvider()->removeItem(item);
    align();
    // Removing one of three items while index 2 is selected gives min(2, 1) = 1; removing the only
    // item gives -1, no selection.
    setSelectedIndex(std::min(selected, dataProvider()->length() - 1));
}

int ControllerBar::indexOfEvent(const QString& event) const {
    for (int index = 0; index < dataProvider()->length(); ++index)
        if (itemAt(index)->event == event)
            return index;
    return -1;
}

Ref<StateButton> ControllerBar::getButtonAtIndex(int index) {
    // Tabs are made only when the bar is drawn, so pending changes are carried out first;
    // otherwise a button just added would not be found.
    validate();
    return index >= 0 && index < std::ssize(tabs()) ? as<StateButton>(tabs()[index]) : nullptr;
}

void ControllerBar::setDownState(int index) {
    if (const auto tab = as<Tab>(getButtonAtIndex(index)))
        tab->holdDown(true);
}

void ControllerBar::setUpState(int index) {
    if (const auto tab = as<Tab>(getButtonAtIndex(index)))
        tab->holdDown(false);
}

void ControllerBar::deselectAll() {
    setSelectedIndex(-1);
    // Clearing the selection does not release pinned tabs, so each one is released as well.
    for (int index = 0; index < dataProvider()->length(); ++index)
        setUpState(index);
}

void ControllerBar::setXOffset(double offset) {
    _xOffset = offset;
    align();
}

void ControllerBar::align() {
    if (!_autoAlign || !stage())
        return;
    const Placement& placement = Placements[_position];
    const QSizeF spare = stage()->stageSize() - kit::measure(this);
    double x = spare.width() * placement.across + _xOffset;
    // Here the offset is halved along with the spare width: 800 spare and an offset of 100 give
    // 450, where TOP gives 500. A bar without room to the left of it is hidden.
    if (_position == BOTTOM) {
        x = std::max(0.0, (spare.width() + _xOffset) / 2);
        setVisible(x > 0);
    }
    setPosition(x, _position == LEFT ? std::floor(spare.height() / 2) : spare.height() * placement.down);
    // Sent after the move, so that listeners read the new position.
    dispatchEvent(ControllerBarEvent(ControllerBarEvent::ON_ALIGN));
}

} // namespace lm
