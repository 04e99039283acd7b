#pragma once

#include "platform/kit/buttons/tab_bar.h"

namespace lm {

class StateButton;

namespace display {
class TouchEvent;
}

/// One button of a `ControllerBar`.
class ControllerBarItem final : public kit::TabItem {
public:
    enum class Kind {
        /// Leaves the selection as it is.
        Momentary,
        /// Momentary, and reported in every frame while it is held.
        Repeating,
        /// Stays selected: a mode.
        Toggle,
    };

    /// The icons are texture names; the second also shows while the button is selected.
    ControllerBarItem(QString event, const QString& upIcon, const QString& downIcon, Kind kind, QString speech);

    /// Announce a change with `updateItemAt`.
    void setIcons(const QString& upIcon, const QString& downIcon);

    const QString event;
    const Kind kind;
    /// What the screen reader says for the button.
    const QString speech;
    bool isEnabled = true;
};

class ControllerBarEvent : public Event {
public:
    static constexpr EventType<ControllerBarEvent> SELECTED{"SELECTED"};
    /// Carries no button.
    static constexpr EventType<ControllerBarEvent> ON_ALIGN{"ON_ALIGN"};

    explicit ControllerBarEvent(const EventName& type, QString action = {}, int index = 0,
                                Ref<StateButton> button = nullptr)
        : Event(type), action(std::move(action)), index(index), selectedButton(std::move(button)) {}

    /// The item's event name.
    const QString action;
    const int index;
    const Ref<StateButton> selectedButton;
};

/// A strip of icon buttons against an edge or in a corner of the stage, which reports presses as
/// `ControllerBarEvent::SELECTED`. It places itself in its parent's space, so keep that at the stage's origin. It has
/// buttons only while it is on the stage, and makes new ones whenever its items change.
class ControllerBar final : public kit::TabBar {
public:
    enum Position { TOP, TOP_LEFT, TOP_RIGHT, LEFT, BOTTOM, BOTTOM_LEFT, BOTTOM_RIGHT };

    /// Without `autoAlign` the bar is a column that stays where it is put.
    explicit ControllerBar(Position position = BOTTOM_RIGHT, bool autoAlign = true, bool applyDropShadow = true);

    /// These keep the selected index, as far as there are items.
    void addButton(const Ref<ControllerBarItem>& item) { addButtonAt(item, dataProvider()->length()); }
    void addButtonAt(const Ref<ControllerBarItem>& item, int index);
    void removeButton(const Ref<ControllerBarItem>& item);

    /// -1 or null when there is none.
    int indexOfEvent(const QString& event) const;
    Ref<ControllerBarItem> itemAt(int index) const { return dataProvider()->itemAt<ControllerBarItem>(index); }
    Ref<StateButton> getButtonAtIndex(int index);
    Ref<StateButton> getButtonByEvent(const QString& event) { return getButtonAtIndex(indexOfEvent(event)); }

    /// Draws a button pressed, wherever the pointer goes, until it is drawn up again.
    void setDownState(int index);
    void setUpState(int index);
    void deselectAll();

    double xOffset() const { return _xOffset; }
    void setXOffset(double offset);

private:
    class Tab;

    void initialize() override;
    void draw() override;
    Ref<kit::Button> createTab(const char* corner, bool hasSeparator);
    void onTabTouch(Tab& tab, const display::TouchEvent& event);
    void report(Tab& tab);
    void repeat();
    void align();
    bool liesAcross() const { return _position == TOP || _position == BOTTOM; }

    Position _position;
    bool _autoAlign;
    double _xOffset = 0;
    Weak<Tab> _heldTab;
};

} // namespace lm
