#pragma once

#include "controls/buttons/icon_buttons.h"
#include "platform/kit/base/control.h"

namespace lm {
class TweenObject;
class TweenPromise;
class ToolTipProperties;
namespace display {
class Quad;
}
namespace kit {
class Callout;
}
} // namespace lm

namespace lm::slides {

/// Marks a part of the slides panel's top bar, where lesson modules place their tools.
class ISlidesListPanelUIComponent {
public:
    virtual ~ISlidesListPanelUIComponent() = default;
};

class SlidesListPanelButtonsSeparator;

/// The colours of a toolbar button's icon in each state: up, hover, down, selected, selected-hover, selected-down.
struct ButtonColors {
    Rgb up = 0xAAAAAA, hover = 0xF89303, down = 0xF89303;
    Rgb selected = 0xF89303, selectedHover = 0xF89303, selectedDown = 0xAAAAAA;
};

/// A button of the slides panel's top bar: coloured icons per state, a label that in the top bar becomes a tooltip,
/// radio groups by name across the program, and a fade when it joins the layout again.
///
/// It stands on an invisible square of 100 × 100 that gives it its touch area. Its label is dark grey, orange while
/// it is pointed at, pressed or selected; its tooltip is orange with rounded upper corners.
class SlidesListPanelButton : public IconButton, public ISlidesListPanelUIComponent {
public:
    static constexpr double FadeSeconds = 0.4;
    static constexpr double Side = 100;
    static constexpr Rgb SkinColor = 0xE9E9E9;
    static constexpr Rgb TooltipColor = 0xFA9400;
    /// The label's colours, in the order of `ButtonColors`.
    static constexpr ButtonColors LabelColors{.up = 0x666666,
                                              .hover = 0xD96F07,
                                              .down = 0xD96F07,
                                              .selected = 0xD96F07,
                                              .selectedHover = 0xD96F07,
                                              .selectedDown = 0x666666};

    static Ref<SlidesListPanelButton> createColoredButton(const QString& icon, const QString& label,
                                                          const QString& tooltip, ButtonColors colors = {});
    /// The icon fits within that many pixels on both sides; it is never enlarged. Without `tintIconColor` each state
    /// shows the icon's shape filled flat with its colour, in place of a tint of its own colours.
    static Ref<SlidesListPanelButton> createColoredButton2(const QString& icon, double maxIconDimension,
                                                           const QString& label, bool tintIconColor = true,
                                                           const QString& tooltip = {}, ButtonColors colors = {});
    /// A toggle whose selected states show the second icon.
    static Ref<SlidesListPanelButton> create2StatesColoredButton(const QString& icon, const QString& selectedIcon,
                                                                 const QString& label, const QString& tooltip,
                                                                 ButtonColors colors = {});
    /// An empty piece of a row, that wide.
    static Ref<display::Quad> createHorizontalPadding(double width = 0);
    /// A line between the buttons of a row, and between those of a column.
    static Ref<SlidesListPanelButtonsSeparator> createHorizontalButtonsSeparator(Rgb color = 0x999999);
    static Ref<SlidesListPanelButtonsSeparator> createVerticalButtonsSeparator(Rgb color = 0x999999);
    /// The look of every toolbar button's tooltip; each button has a copy of its own.
    static Ref<ToolTipProperties> tooltipLook();

    explicit SlidesListPanelButton(const QString& icon);

    /// Hears the name of each new state ("up", "hover", "down", "disabled") after the button took it.
    Callback<QString> stateChangeCallback;
    void setCurrentState(kit::ButtonState state) override;
    /// The gap between icon and label is there only while there is a label.
    void setLabel(const QString& label) override;
    /// The text to show as a tooltip where the label is not. Where the label shows the same text, no tooltip shows.
    const QString& tooltipText() const { return _tooltipText; }
    void setTooltip(const QString& text) override;

    // Each tints or scales the icon of its state, where the button has one; the selected ones those of the selected
    // states.
    void setColorDefault(Rgb color);
    void setSelectedColor(Rgb color);
    void setSelectedColorHover(Rgb color);
    void setSelectedColorDown(Rgb color);
    /// Up, hover and down at once.
    void setScaleDefaultIcon(double scale);
    void setScaleHoverIcon(double scale);
    void setScaleDownIcon(double scale);
    void setScaleSelectedIcon(double scale);
    void setScaleSelectedHoverIcon(double scale);
    void setScaleSelectedDownIcon(double scale);
    /// True while it fades in after joining the layout again.
    bool isFading() const;

    /// The buttons of each radio group, in the order they joined.
    static std::vector<Weak<SlidesListPanelButton>> groupMembers(const QString& group);

    const QString& keptLabel() const { return _label; }
    void setPanelLabel(const QString& label);
    bool autoHideLabel() const { return _autoHideLabel; }
    void setAutoHideLabel(bool hide);
    const QString& radioGroup() const { return _radioGroup; }
    /// Leaves the group it is in; an empty name joins none.
    void setRadioGroup(const QString& group);
    void setIncludeInLayout(bool include) override;
    bool animateIncludedInLayout = true;

    void startColorPulsing(Rgb first, Rgb second, double seconds = 0.4);
    void stopColorPulsing();

    /// True while it stands in the panel's top bar, where its label shows as a tooltip.
    bool isInTopBar() const;

protected:
    /// What every factory does: the icons in their colours, the label and the tooltip.
    template <class T>
    static Ref<T> makeColored(const QString& icon, const QString& label, const QString& tooltip,
                              const ButtonColors& colors);
    void construct() override;
    void onDispose() override;
    /// Six pictures of the icon, one in each state's colour; the selected ones are the default for every selected
    /// state.
    void applyColors(const QString& icon, const ButtonColors& colors, bool tint = true);
    /// The three selected pictures of another icon, for a button with two states.
    void applySelectedColors(const QString& icon, const ButtonColors& colors);
    void placeLabel();

private:
    void onTriggered();
    void leaveGroup();
    void stopFade();

    QString _label;
    QString _radioGroup;
    QString _tooltipText;
    Ref<TweenPromise> _pulse;
    Ref<TweenObject> _fade;
    bool _autoHideLabel = true;
};

/// A toolbar button that opens a callout holding further buttons. It shows its label in the top bar too.
///
/// It can wear the icons of one of its buttons for a while, such as the one last chosen, and then its own again.
class SlidesListPanelButtonGroup final : public SlidesListPanelButton {
public:
    static Ref<SlidesListPanelButtonGroup> createColoredButton(const QString& icon, const QString& label,
                                                               const QString& tooltip, ButtonColors colors = {});
    static Ref<SlidesListPanelButtonGroup> create2StatesColoredButton(const QString& icon, const QString& selectedIcon,
                                                                      const QString& label, const QString& tooltip,
                                                                      ButtonColors colors = {});

    explicit SlidesListPanelButtonGroup(const QString& icon);

    /// What the callout shows, top to bottom: buttons, and separators between them.
    std::vector<Ref<kit::Control>> buttons;

    /// Shows copies of the button's six icons, as that button shows them now, in place of its own.
    void incorporate(const SlidesListPanelButton& button);
    void endIncorporation();
    bool isIncorporating() const { return _isIncorporating; }

    void closeCallout();
    bool isCalloutOpen() const { return _callout != nullptr; }
    void setIncludeInLayout(bool include) override;

protected:
    void construct() override;
    void onDispose() override;

private:
    void openCallout();
    void keepOwnIcons();

    Ref<kit::Callout> _callout;
    Pictures _ownIcons;
    bool _isIncorporating = false;
};

/// A line between the buttons of a row, or of a column.
class SlidesListPanelButtonsSeparator final : public kit::Control, public ISlidesListPanelUIComponent {
public:
    explicit SlidesListPanelButtonsSeparator(Rgb color = 0x999999, bool isHorizontal = true);

    bool isHorizontal() const { return _isHorizontal; }
    double padding() const { return _left; }
    void setPadding(double padding);
    void setPaddingLeft(double padding);
    void setPaddingRight(double padding);
    void setPaddingTop(double padding);
    void setPaddingBottom(double padding);
    void setWidth(double width) override;
    void setHeight(double height) override;
    void setIncludeInLayout(bool include) override;
    const Ref<display::Quad>& bar() const { return _bar; }
    /// True while it fades in after joining the layout again.
    bool isFading() const;

protected:
    void draw() override;
    void onDispose() override;

private:
    void place();
    void stopFade();

    Ref<display::Quad> _bar;
    Ref<TweenObject> _fade;
    double _left = 0, _right = 0, _top = 0, _bottom = 0;
    bool _isHorizontal;
};

} // namespace lm::slides
