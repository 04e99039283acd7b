#pragma once

#include "controls/buttons/icon_buttons.h"
#include "platform/kit/base/control.h"

namespace lm {
class TweenPromise;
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

/// The colours of a toolbar button's icon in each state: up, hover, down, selected, selected-hover, selected-down.
struct ButtonColors {
    Rgb up = 0xAAAAAA, hover = 0xF89303, down = 0xF89303;
    Rgb selected = 0xF89303, selectedHover = 0xF89303, selectedDown = 0xAAAAAA;
};

/// A button of the slides panel's top bar: coloured icons per state, a label that in the top bar becomes a tooltip,
/// radio groups by name across the program, and a fade when it joins the layout again.
class SlidesListPanelButton : public IconButton, public ISlidesListPanelUIComponent {
public:
    static constexpr double FadeSeconds = 0.4;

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

    explicit SlidesListPanelButton(const QString& icon);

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
    void construct() override;
    void onDispose() override;
    /// Six pictures of the icon, one in each state's colour; the selected ones are the default for every selected
    /// state.
    void applyColors(const QString& icon, const ButtonColors& colors, bool tint = true);
    void placeLabel();

private:
    void onTriggered();
    void leaveGroup();

    QString _label;
    QString _radioGroup;
    QString _tooltipText;
    Ref<TweenPromise> _pulse;
    bool _autoHideLabel = true;
};

/// A toolbar button that opens a callout holding further buttons. It shows its label in the top bar too.
class SlidesListPanelButtonGroup final : public SlidesListPanelButton {
public:
    static Ref<SlidesListPanelButtonGroup> createColoredButton(const QString& icon, const QString& label,
                                                               const QString& tooltip, ButtonColors colors = {});

    explicit SlidesListPanelButtonGroup(const QString& icon);

    std::vector<Ref<SlidesListPanelButton>> buttons;

    void closeCallout();
    bool isCalloutOpen() const { return _callout != nullptr; }
    void setIncludeInLayout(bool include) override;

protected:
    void construct() override;
    void onDispose() override;

private:
    void openCallout();

    Ref<kit::Callout> _callout;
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

protected:
    void draw() override;

private:
    void place();

    Ref<display::Quad> _bar;
    double _left = 0, _right = 0, _top = 0, _bottom = 0;
    bool _isHorizontal;
};

} // namespace lm::slides
