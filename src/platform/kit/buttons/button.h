#pragma once

#include "platform/display/input/touch_event.h"
#include "platform/kit/text/text_renderer.h"

namespace lm::kit {

class ToggleGroup;

enum class ButtonState { Up, Hover, Down, Disabled };
/// "up", "hover", "down" or "disabled".
QString stateName(ButtonState state);

/// One value for each look of a button: `{.normal = a, .down = b}`. A selected button falls back from its state's value
/// to `selected`, and then, like any other, to the plain state's value and to `normal`.
template <class T>
struct PerState {
    T normal{}, up{}, hover{}, down{}, disabled{};
    T selected{}, selectedUp{}, selectedHover{}, selectedDown{}, selectedDisabled{};

    const T& pick(ButtonState state, bool isSelected) const {
        const auto values = all();
        const int index = static_cast<int>(state);
        if (isSelected && (*values[6 + index] || selected))
            return *values[6 + index] ? *values[6 + index] : selected;
        return *values[1 + index] ? *values[1 + index] : normal;
    }
    std::array<const T*, 10> all() const {
        return {&normal,   &up,         &hover,         &down,         &disabled,
                &selected, &selectedUp, &selectedHover, &selectedDown, &selectedDisabled};
    }
};

/// A push or toggle button: a skin stretched to its size, an icon and a label, each by state. It measures its content
/// and padding, and at least the size that the skin came with. It disposes its skins and icons with itself.
///
/// A tap, or Space while it has the focus, raises TRIGGERED and then flips a toggle, which raises CHANGE.
class Button : public Control {
public:
    static constexpr EventType<> TRIGGERED{"triggered"};

    using Pictures = PerState<Ref<DisplayObject>>;
    using Formats = PerState<std::optional<TextFormat>>;

    Button();

    const QString& label() const { return _label; }
    virtual void setLabel(const QString& label) { update(_label, label, Invalid::Data); }
    /// Placed by the button; its text and format come from `label()` and `labelFormats()`.
    TextRenderer& labelRenderer() const { return *_labelRenderer; }

    /// `editSkins().hover = image`, or `editSkins() = {.normal = up, .down = down}`.
    const Pictures& skins() const { return _skins; }
    Pictures& editSkins() { return edit(_skins, Invalid::Style); }
    const Pictures& icons() const { return _icons; }
    Pictures& editIcons() { return edit(_icons, Invalid::Style); }
    const Formats& labelFormats() const { return _formats; }
    Formats& editLabelFormats() { return edit(_formats, Invalid::Style); }
    /// What was last drawn; null for none.
    const Ref<DisplayObject>& currentSkin() const { return _skin; }
    const Ref<DisplayObject>& currentIcon() const { return _icon; }

    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding, Invalid::Style); }
    Insets& editPadding() { return edit(_padding, Invalid::Style); }
    /// Between icon and label; `Infinity` pushes them to opposite ends.
    double gap() const { return _gap; }
    void setGap(double gap) { update(_gap, gap, Invalid::Style); }
    /// The side of the label on which the icon stands; left by default.
    void setIconPosition(Side side) { update(_iconPosition, side, Invalid::Style); }
    void setHorizontalAlign(HAlign align) { update(_horizontalAlign, align, Invalid::Style); }
    void setVerticalAlign(VAlign align) { update(_verticalAlign, align, Invalid::Style); }
    void setLabelOffset(QPointF offset) { update(_labelOffset, offset, Invalid::Style); }
    void setIconOffset(QPointF offset) { update(_iconOffset, offset, Invalid::Style); }

    ButtonState currentState() const { return _state; }
    virtual void setCurrentState(ButtonState state) { update(_state, state, Invalid::State); }
    /// Keeps the down state while a press wanders outside; for thumbs and handles.
    void setKeepsDownState(bool keeps) { _keepsDownState = keeps; }
    bool isToggle() const { return _isToggle; }
    virtual void setIsToggle(bool isToggle) { _isToggle = isToggle; }
    bool isSelected() const { return _isSelected; }
    virtual void setIsSelected(bool isSelected);
    /// Selecting one member of a group deselects the others, and a tap leaves the selected one selected.
    const Ref<ToggleGroup>& toggleGroup() const { return _toggleGroup; }
    virtual void setToggleGroup(Ref<ToggleGroup> group);

    /// Takes the icons out without disposing them, for icons that belong to an item.
    void releaseIcons();

    /// What a completed tap does.
    virtual void trigger();
    void setIsEnabled(bool isEnabled) override;

protected:
    void draw() override;
    /// Sizes the skin at the end of each draw.
    virtual void layOutSkin(DisplayObject& skin);
    /// Room inside the padding that a subclass keeps for parts of its own, and the least height that they need.
    virtual Insets reservedRoom() { return {}; }
    virtual double reservedHeight() { return 0; }
    virtual void onTouch(display::TouchEvent& event);
    /// Forgets the press in progress, so that its end triggers nothing.
    void cancelPress();

    void onFocusOut() override;
    /// Beneath its pictures and label, so that the focus leaves them as they are.
    const DisplayObject* focusIndicatorBeneath() const override;
    void onKeyDown(display::KeyboardEvent& event) override;
    void onKeyUp(display::KeyboardEvent& event) override;
    void onDispose() override;

private:
    static constexpr int NoPress = -1;
    static constexpr int KeyPress = -2;

    void followPress(const display::Touch& touch);
    void showPictures();
    QSizeF naturalSkinSize();
    void layOutContent(const QRectF& room, QSizeF icon, QSizeF label);

    QString _label;
    Ref<TextRenderer> _labelRenderer;
    Pictures _skins;
    Pictures _icons;
    Formats _formats;
    Ref<DisplayObject> _skin;
    Ref<DisplayObject> _icon;
    std::vector<std::pair<Weak<DisplayObject>, QSizeF>> _naturalSkinSizes;
    Ref<ToggleGroup> _toggleGroup;
    Insets _padding;
    double _gap = 0;
    Side _iconPosition = Side::Left;
    HAlign _horizontalAlign = HAlign::Center;
    VAlign _verticalAlign = VAlign::Middle;
    QPointF _labelOffset;
    QPointF _iconOffset;
    ButtonState _state = ButtonState::Up;
    int _press = NoPress;
    bool _keepsDownState = false;
    bool _isToggle = false;
    bool _isSelected = false;
};

/// A button that is a part of another control, such as a thumb: it takes no focus, and no theme takes it for a push
/// button.
Ref<Button> makePartButton();

} // namespace lm::kit
