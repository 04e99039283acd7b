/*
 * Keeps at most one button of a group selected, and sets up check boxes and radio buttons as
 * toggles. Buttons report their changes to selectionChanged, which records the new selection,
 * deselects the former button and then raises CHANGE. The group holds its buttons weakly.
 */
#include "platform/kit/buttons/toggles.h"

#include "platform/core/global.h"

namespace lm::kit {
namespace {

Global<Ref<ToggleGroup>> defaultGroup{[] { return make<ToggleGroup>(); }};

} // namespace

std::vector<Ref<Button>> ToggleGroup::items() const {
    std::vector<Ref<Button>> buttons;
    for (const auto& item : _items)
        if (auto button = item.lock())
            buttons.push_back(std::move(button));
    return buttons;
}

int ToggleGroup::selectedIndex() const {
    const auto buttons = items();
    // With nothing selected this looks for null, which items never contains, so the result is -1.
    const auto found = std::ranges::find(buttons, _selected.lock());
    return found == buttons.end() ? -1 : static_cast<int>(found - buttons.begin());
}

void ToggleGroup::setSelectedIndex(int index) {
    const auto buttons = items();
    if (index >= 0 && index < std::ssize(buttons))
        buttons[index]->setIsSelected(true);
    else if (const auto selected = _selected.lock())
        selected->setIsSelected(false);
}

void ToggleGroup::add(Button& button) {
    _items.emplace_back(&button);
    if (button.isSelected())
        selectionChanged(button);
    else if (_isSelectionRequired && !_selected)
        button.setIsSelected(true);
}

void ToggleGroup::remove(Button& button) {
    std::erase_if(_items, [&](const Weak<Button>& item) { return !item || item == &button; });
    if (_selected == &button)
        _selected = nullptr;
}

void ToggleGroup::selectionChanged(Button& button) {
    if (button.isSelected() == (_selected == &button))
        return;
    // The new selection is stored before the former button is deselected, so that button's own
    // report finds nothing to change and a switch raises one CHANGE.
    const auto former = std::exchange(_selected, button.isSelected() ? &button : nullptr).lock();
    if (former && former.get() != &button)
        former->setIsSelected(false);
    dispatch(CHANGE);
}

Check::Check() {
    setIsToggle(true);
}

const Ref<ToggleGroup>& Radio::defaultRadioGroup() {
    return *defaultGroup;
}

Radio::Radio() {
    setIsToggle(true);
}

void Radio::initialize() {
    Button::initialize();
    // Waiting until now leaves time to set another group before the default one is joined.
    if (!toggleGroup())
        setToggleGroup(defaultRadioGroup());
}

} // namespace lm::kit
