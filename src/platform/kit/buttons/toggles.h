#pragma once

#include "platform/kit/buttons/button.h"

namespace lm::kit {

/// Buttons of which at most one is selected. They join through `Button::setToggleGroup`, and hold the group.
class ToggleGroup : public EventDispatcher {
public:
    static constexpr EventType<> CHANGE{"change"};

    std::vector<Ref<Button>> items() const;
    Button* selectedItem() const { return _selected.get(); }
    /// In the order of joining; -1 for none.
    int selectedIndex() const;
    void setSelectedIndex(int index);
    /// When true (the default), a button that joins a group without a selection is selected.
    void setIsSelectionRequired(bool isRequired) { _isSelectionRequired = isRequired; }

private:
    friend class Button;
    void add(Button& button);
    void remove(Button& button);
    void selectionChanged(Button& button);

    std::vector<Weak<Button>> _items;
    Weak<Button> _selected;
    bool _isSelectionRequired = true;
};

/// A check box.
class Check : public Button {
public:
    Check();
};

/// A radio button. One that reaches the stage without a group joins the default group.
class Radio : public Button {
public:
    static const Ref<ToggleGroup>& defaultRadioGroup();

    Radio();

protected:
    void initialize() override;
};

} // namespace lm::kit
