#pragma once

#include "animator/structure/elements.h"
#include "controls/buttons/icon_buttons.h"
#include "foundation/designpatterns/notification_event.h"
#include "platform/display/image.h"
#include "platform/display/sliced_image.h"
#include "platform/display/sprite.h"
#include "player/panels/settings/display_tool_interface.h"

namespace lm {
class LMLabel;
class LMToggleSwitch;
class SmallColoredButton;
class TextureManager;
class UISlider;
} // namespace lm

namespace lm::player {

/// The knob of the display tool's layer slider: with the keyboard focus, the up and down arrows raise KEY_UP and
/// KEY_DOWN on it.
class UIDisplayToolSlider : public IconButton {
public:
    static constexpr EventType<> KEY_UP{"KEY_UP"};
    static constexpr EventType<> KEY_DOWN{"KEY_DOWN"};

    using IconButton::IconButton;

protected:
    void onKeyDown(display::KeyboardEvent& event) override;
};

/// A toggle switch with a picture on each side; on means the right side.
class UISwitch : public display::Sprite {
public:
    UISwitch(const QString& leftLabel, const QString& rightLabel, const QString& leftIcon = {},
             const QString& rightIcon = {});

    LMToggleSwitch& switcher() const { return *_switcher; }
    bool isEnabled() const;
    void setIsEnabled(bool enabled);
    void layout();

protected:
    void onDispose() override;

private:
    Ref<TextureManager> _textures;
    Ref<display::Image> _leftIcon, _rightIcon;
    Ref<LMToggleSwitch> _switcher;
};

/// One layer of the settings panel: its name over a slider of its opacity. A change of the slider fades the layer and
/// is posted; until it first reaches the stage it posts nothing.
class GroupItem : public display::Sprite {
public:
    GroupItem(Weak<IDisplayTool> displayTool, Ref<animator::ElementGroup> group);

    void setWidth(double width) override;
    void updateSlider();
    /// To 1, without moving the display tool's knob.
    void resetSliderPosition();

    const Ref<animator::ElementGroup>& group() const { return _group; }
    const Ref<LMLabel>& label() const { return _label; }
    const Ref<UISlider>& slider() const { return _slider; }
    double rowWidth() const { return _rowWidth; }

protected:
    void onDispose() override;

private:
    void onSliderChange();

    Ref<animator::ElementGroup> _group;
    Ref<LMLabel> _label;
    Ref<UISlider> _slider;
    double _rowWidth = 200;
    Weak<IDisplayTool> _displayTool;
    bool _resetsKnob = true;
    bool _isListening = false;
};

/// The display tool's settings panel: one opacity slider per display layer, and above them either the female/male
/// switch of models that come in both, or the button that opens the lesson-model chooser. Flipping the switch posts
/// "on_gender_switch" for the lesson module; "switch_gender" from the module sets it without posting.
class UISettingsPanel : public display::Sprite {
public:
    /// Where the first layer's row stands, and how far apart rows are, in design pixels: level with the layers' icons
    /// on the display tool.
    static constexpr double FirstRowY = 208, RowHeight = 100;

    UISettingsPanel();

    void setDisplayTool(Weak<IDisplayTool> tool) { _displayTool = std::move(tool); }
    /// Groups get a row each, at the height of their place in the list; other entries leave their place empty.
    void setDisplayLayers(const std::vector<Ref<animator::ElementBase>>& layers);
    /// Widens the panel for long names, brings each slider to its layer's opacity and places switch and button.
    void update();
    void resetSliders();

    double width() const override { return _width; }
    void setWidth(double width) override;
    double height() const override;
    void setHeight(double height) override;

    bool showModelChooser() const { return _showModelChooser; }
    /// The switch and the button exclude each other: showing one hides the other.
    void setShowModelChooser(bool show);
    bool showGenderSwitcher() const { return _showGenderSwitcher; }
    void setShowGenderSwitcher(bool show);

    Callback<> layoutCallback;

    const std::vector<Ref<GroupItem>>& rows() const { return _rows; }
    const Ref<UISwitch>& genderSwitch() const { return _genderSwitch; }
    const Ref<SmallColoredButton>& chooserButton() const { return _chooserButton; }
    const QString& gender() const { return _gender; }

    /// "female" when the running lesson module's model has it in its id, else "male"; none without a lesson module.
    static QString genderOfRunningModel();

protected:
    void onDispose() override;

private:
    void createSwitchAndButton();
    void placeSwitchAndButton();
    void setSwitchToGender();
    void onSwitchChange();
    void onSwitchGender(NotificationEvent& event);
    void onSlideShow(bool running);

    Ref<TextureManager> _textures;
    Ref<display::Scale9Image> _background;
    double _width;
    std::vector<Ref<GroupItem>> _rows;
    Ref<UISwitch> _genderSwitch;
    Ref<SmallColoredButton> _chooserButton;
    Weak<IDisplayTool> _displayTool;
    bool _showModelChooser = false;
    bool _showGenderSwitcher = false;
    bool _slideShowRuns = false;
    QString _gender;
};

} // namespace lm::player
