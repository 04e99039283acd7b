#pragma once

#include "controls/buttons/lm_toggle_button.h"

namespace lm::display {
class Scale3Image;
}

namespace lm::kit {
class LayoutGroup;
}

namespace lm {

class LMLabel;

/// A button of the menu bar. It shows only while it is included in the layout.
class LMMainMenubarButton final : public LMToggleButton {
public:
    /// The icons are texture names; a selected icon makes it a toggle.
    explicit LMMainMenubarButton(const QString& defaultIcon, const QString& defaultSelectedIcon = {});

    void setIncludeInLayout(bool include) override;

private:
    void defineSkins() override;
};

/// The strip across the top of the stage: buttons at the left, the title and the user's name, a module's own buttons,
/// and buttons at the right. `LumetraTabBar` controls it.
class UIMainMenubar final : public display::Sprite {
public:
    using Button = LMMainMenubarButton;

    /// A button of the running module, until the next change of page; last for a negative index. Null without a bar.
    static Ref<Button> addAppButton(const QString& iconTextureName, const QString& selectedIconTexture = {},
                                    int index = -1);

    UIMainMenubar();

    void removeAllAppButtons();
    /// The fixed buttons only. Their states are kept for `resetDisabledButtons`.
    void disableAllButtons(const std::vector<const Button*>& exceptions = {});
    void resetDisabledButtons();

    QString title() const;
    void setTitle(const QString& title);
    QString userInfo() const;
    void setUserInfo(const QString& text);
    /// Lays the bar out.
    void update();

    /// Both keep `shellState()` up to date.
    void setY(double y) override;
    void setVisible(bool visible) override;

    Button& btnLumetras() const { return *_buttons[0]; }
    Button& btnBack() const { return *_buttons[1]; }
    Button& btnFileMenu() const { return *_buttons[2]; }
    Button& btnApps() const { return *_buttons[3]; }
    Button& btnCloud() const { return *_buttons[4]; }
    Button& btnWall() const { return *_buttons[5]; }
    Button& btnDeveloper() const { return *_buttons[6]; }
    Button& btnSettings() const { return *_buttons[7]; }
    Button& btnSwitchBgr() const { return *_buttons[8]; }
    Button& btnBroadcast() const { return *_buttons[9]; }
    Button& btnDraw() const { return *_buttons[10]; }
    Button& btnTextbox() const { return *_buttons[11]; }
    Button& btnPrintscreen() const { return *_buttons[12]; }
    Button& btnLogout() const { return *_buttons[13]; }
    Button& btnResize() const { return *_buttons[14]; }

private:
    /// A white text over its black shadow.
    struct Caption {
        Ref<LMLabel> shadow;
        Ref<LMLabel> label;

        void setText(const QString& text) const;
        void setMaximalWidth(double width) const;
        void place(double x) const;
    };

    Caption addCaption(double size, display::TextAlign align);
    void createButtons();
    void publishGeometry() const;

    Ref<display::Scale3Image> _background;
    Ref<display::Scale3Image> _centre;
    Ref<kit::LayoutGroup> _leftGroup;
    Ref<kit::LayoutGroup> _appGroup;
    Ref<kit::LayoutGroup> _rightGroup;
    Caption _title;
    Caption _userInfo;
    std::vector<Ref<Button>> _buttons;
    std::vector<std::pair<Ref<Button>, bool>> _savedStates;
};

} // namespace lm
