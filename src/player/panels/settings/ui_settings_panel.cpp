/*
 * Fills a panel with one opacity row per layer group and, above the rows, a gender switch and a
 * chooser button that share one place. setDisplayLayers builds the rows and, on its first call,
 * the switch and the button; until then the setters and slide show events only store flags. A
 * moved slider writes its group's alpha, tells the display tool and posts a notification. Gender
 * travels both ways over the notification centre, so the switch's listener is taken off whenever
 * the code itself sets the switch. The band for switch and button is measured from the first row,
 * so they are placed again after the rows or their visibility flags change.
 */
#include "player/panels/settings/ui_settings_panel.h"

#include "controls/buttons/small_buttons.h"
#include "controls/buttons/toggle_buttons.h"
#include "controls/text/lm_label.h"
#include "controls/widgets/ui_slider.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "lessons/catalogue/lpl_asset.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/module/lpl_module.h"
#include "services/lang/term.h"
#include "shell/lumetra.h"

namespace lm::player {

using display::KeyboardEvent;

void UIDisplayToolSlider::onKeyDown(KeyboardEvent& event) {
    IconButton::onKeyDown(event);
    if (event.key == Key::Up)
        dispatch(KEY_UP);
    else if (event.key == Key::Down)
        dispatch(KEY_DOWN);
}

// An empty icon name leaves that side without a picture, and layout() copes with either being
// null.
UISwitch::UISwitch(const QString& leftLabel, const QString& rightLabel, const QString& leftIcon,
                   const QString& rightIcon)
    : _textures(make<TextureManager>()) {
    if (!leftIcon.isEmpty())
        _leftIcon = addChild(_textures->getImage(leftIcon));
    if (!rightIcon.isEmpty())
        _rightIcon = addChild(_textures->getImage(rightIcon));
    _switcher = addChild(make<LMToggleSwitch>());
    _switcher->setOffText(leftLabel);
    _switcher->setOnText(rightLabel);
}

bool UISwitch::isEnabled() const {
    return _switcher->isEnabled();
}

void UISwitch::setIsEnabled(bool enabled) {
    _switcher->setIsEnabled(enabled);
}

// Places the parts from left to right, with the switch validated first because its measured size
// is used throughout. At scale 1, a left icon 40 wide puts the switch at 68, and a switch 100 wide
// puts the right icon at 196. Without a left icon the switch still starts one gap in, at 28.
void UISwitch::layout() {
    _switcher->validate();
    const double gap = 28 * uiScale();
    const double leftWidth = _leftIcon ? _leftIcon->width() : 0;
    const double leftHeight = _leftIcon ? _leftIcon->height() : 0;
    if (_leftIcon)
        _leftIcon->setX(0);
    _switcher->setX(leftWidth + gap);
    if (_rightIcon)
        _rightIcon->setX(_switcher->x() + _switcher->width() + gap);
    // The taller part sets the height: with a left icon 50 high and a switch 30 high, the switch
    // moves down by 10; otherwise the icons are centred on the switch.
    if (leftHeight > _switcher->height()) {
        _switcher->setY(std::floor((leftHeight - _switcher->height()) / 2));
    } else {
        for (const auto& icon : {_leftIcon, _rightIcon})
            if (icon)
                icon->setY(std::floor((_switcher->height() - icon->height()) / 2));
    }
}

// The textures go last, after the sprite that shows images taken from them.
void UISwitch::onDispose() {
    _switcher->dispose();
    display::Sprite::onDispose();
    _textures->dispose();
}

GroupItem::GroupItem(Weak<IDisplayTool> displayTool, Ref<animator::ElementGroup> group)
    : _group(std::move(group)), _displayTool(std::move(displayTool)) {
    _label = make<LMLabel>(32 * uiScale(), 0x6F6F6F);
    _label->setText(_group->name());
    _slider = addChild(make<UISlider>());
    _slider->setMinimum(0);
    _slider->setMaximum(1);
    _slider->setValue(_group->alpha());
    _slider->setSpeech(_group->name());
    // Listening for CHANGE starts only here, so the initial setValue above posts nothing. The
    // label is validated before its height is used to put the slider beneath it. A width set later
    // goes straight to the slider through setWidth.
    once(ADDED_TO_STAGE, this, [this] {
        addChild(_label);
        _label->validate();
        _slider->setY(roundHalfUp(_label->y() + _label->height()));
        _slider->setWidth(_rowWidth);
        _slider->validate();
        _isListening = true;
        _slider->on(kit::Control::CHANGE, this, &GroupItem::onSliderChange);
    });
}

void GroupItem::setWidth(double width) {
    _rowWidth = width;
    _slider->setWidth(width);
}

void GroupItem::updateSlider() {
    _slider->setValue(_group->alpha());
}

// The flag must be down for the whole of setValue, because onSliderChange reads it while the value
// changes. Only the knob reset is held back: the group's alpha, the tool's selections and the
// notification are handled as for any other change.
void GroupItem::resetSliderPosition() {
    _resetsKnob = false;
    _slider->setValue(1);
    _resetsKnob = true;
}

// The tool is held only weakly; when it is gone, the layer still fades and the change is still
// posted. The alpha is written before the notification, so listeners that read the group find the
// new value.
void GroupItem::onSliderChange() {
    const auto tool = _displayTool.lock();
    if (_resetsKnob && tool)
        tool->resetSlider();
    _group->setAlpha(_slider->value());
    if (tool)
        tool->resetSelections();
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_MODIFIED_LPL_MODEL_VISUALIZATION);
}

void GroupItem::onDispose() {
    _slider->off(kit::Control::CHANGE, this);
    display::Sprite::onDispose();
}

UISettingsPanel::UISettingsPanel() : _textures(make<TextureManager>()), _width(410 * uiScale()) {
    const double s = uiScale();
    // Not the search panel's skin: its header band holds the search field, and here it would stay empty.
    _background =
        addChild(_textures->getScale9Image("display-tool-settings-bgr", QRectF(18 * s, 18 * s, 10 * s, 10 * s)));
    _background->setSize(_width, 600 * s);
    NotificationCenter::addEventListener(NotificationCenter::SWITCH_GENDER, this, &UISettingsPanel::onSwitchGender);
    NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_START, this, [this] { onSlideShow(true); });
    NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_END, this, [this] { onSlideShow(false); });
    // A slide show that began before this panel existed sends no start event to it, so the running
    // state is read once here.
    _slideShowRuns = Lumetra::isSlideShowModus();
}

// Only "female" can be tested for, since that word contains "male": an id such as "Heart_Female"
// becomes "heart_female" and gives "female", while an id with neither word gives "male".
QString UISettingsPanel::genderOfRunningModel() {
    const auto module = lessons::ILPLModule::running();
    if (!module)
        return {};
    // A lesson module that has no model yet has no id to read: it counts as the male side.
    const auto model = module->currentLPL();
    const QString id = model ? model->id().toLower() : QString();
    return id.contains("female") ? "female" : "male";
}

void UISettingsPanel::createSwitchAndButton() {
    _genderSwitch = addChild(make<UISwitch>(term("FEMALE").toUpper(), term("MASCULINE").toUpper(), "female", "male"));
    _gender = genderOfRunningModel();
    setSwitchToGender();
    _chooserButton = addChild(make<SmallColoredButton>(term("SWITCH_SPECIES").toUpper(), 0x4374A1, 0xFFFFFF));
    _chooserButton->setIsFocusEnabled(true);
    _chooserButton->setIsEnabled(!_slideShowRuns);
    _chooserButton->on(kit::Button::TRIGGERED, this, [] { lessons::LPLModelChooser::show(); });
    placeSwitchAndButton();
}

// The listener is off while the selection is set; otherwise a gender that came in from the module
// would go out again as ON_GENDER_SWITCH. Selected means "male", so an empty gender shows the
// left, female side.
void UISettingsPanel::setSwitchToGender() {
    auto& switcher = _genderSwitch->switcher();
    switcher.off(kit::Control::CHANGE, this);
    switcher.setIsSelected(_gender == "male");
    switcher.on(kit::Control::CHANGE, this, &UISettingsPanel::onSwitchChange);
    _genderSwitch->setIsEnabled(!_slideShowRuns);
}

void UISettingsPanel::onSwitchChange() {
    _gender = _genderSwitch->switcher().isSelected() ? "male" : "female";
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_GENDER_SWITCH, _gender);
}

// An event without a text clears the gender. Before the switch exists only _gender is stored, and
// createSwitchAndButton later reads the gender afresh from the running module.
void UISettingsPanel::onSwitchGender(NotificationEvent& event) {
    const auto text = event.data<QString>();
    _gender = text ? *text : QString();
    if (_genderSwitch)
        setSwitchToGender();
}

// The state is kept even before the controls exist, because createSwitchAndButton uses it for
// their first enabled state.
void UISettingsPanel::onSlideShow(bool running) {
    _slideShowRuns = running;
    if (_genderSwitch)
        _genderSwitch->setIsEnabled(!running);
    if (_chooserButton)
        _chooserButton->setIsEnabled(!running);
}

void UISettingsPanel::setDisplayLayers(const std::vector<Ref<animator::ElementBase>>& layers) {
    for (const auto& row : std::exchange(_rows, {}))
        row->removeFromParent(true);
    if (!_genderSwitch)
        createSwitchAndButton();
    const double s = uiScale();
    // The index counts all entries, not just groups, which keeps rows level with their icons. At
    // scale 1 the entry at index 2 stands at 208 + 2 * 100 = 408, also when the entry at index 1
    // is no group.
    for (int i = 0; i < int(layers.size()); ++i) {
        const auto group = as<animator::ElementGroup>(layers[i]);
        if (!group)
            continue;
        const auto row = addChild(make<GroupItem>(_displayTool, group));
        row->setPosition(20 * s, (FirstRowY + i * RowHeight) * s);
        row->setWidth(_width - 60 * s);
        _rows.push_back(row);
    }
    placeSwitchAndButton();
}

void UISettingsPanel::update() {
    const double s = uiScale();
    bool widened = false;
    for (const auto& row : _rows) {
        row->label()->validate();
        const double rowWidth = std::max(row->label()->width(), row->slider()->width());
        if (rowWidth > _width + 60 * s) {
            _width = rowWidth + 60 * s;
            _background->setWidth(_width);
            widened = true;
        }
    }
    // The owner's layout runs before the rows are fitted below, so a width that it sets here is
    // the one that the rows receive.
    if (widened)
        layoutCallback();
    for (const auto& row : _rows) {
        row->setWidth(_width - 60 * s);
        row->updateSlider();
    }
    placeSwitchAndButton();
}

void UISettingsPanel::resetSliders() {
    for (const auto& row : _rows)
        row->resetSliderPosition();
}

void UISettingsPanel::setWidth(double width) {
    _width = width;
    _background->setWidth(width);
    for (const auto& row : _rows)
        row->setWidth(width - 60 * uiScale());
}

double UISettingsPanel::height() const {
    return _background->height();
}

void UISettingsPanel::setHeight(double height) {
    _background->setHeight(height);
}

// Hiding one control does not bring back the other, so both may be hidden at once.
void UISettingsPanel::setShowModelChooser(bool show) {
    _showModelChooser = show;
    if (show)
        _showGenderSwitcher = false;
    placeSwitchAndButton();
}

void UISettingsPanel::setShowGenderSwitcher(bool show) {
    _showGenderSwitcher = show;
    if (show)
        _showModelChooser = false;
    placeSwitchAndButton();
}

void UISettingsPanel::placeSwitchAndButton() {
    if (!_genderSwitch || !_chooserButton)
        return;
    // The rows stand level with their layers' icons on the tool, so the band above them is the height of the tool's
    // buttons; switch and button take the middle of all of it, with no header above them.
    const double top = 0;
    // Without rows the band ends where a first row would stand. At scale 1 that is 208, so a
    // button 48 high lands at 80. If the first entry was no group, the first row stands at 308 and
    // the band grows with it.
    const double bottom = _rows.empty() ? std::floor(FirstRowY * uiScale()) : _rows.front()->y();
    _genderSwitch->layout();
    _chooserButton->validate();
    for (const auto& part : std::initializer_list<Ref<display::DisplayObject>>{_genderSwitch, _chooserButton}) {
        part->setX(std::floor((_background->width() - part->width()) / 2));
        part->setY(top + std::floor((bottom - top - part->height()) / 2));
    }
    _genderSwitch->setVisible(_showGenderSwitcher);
    _chooserButton->setVisible(_showModelChooser);
}

// The notification centre is shared, so this panel's subscriptions have to be dropped before its
// parts go. The textures are disposed after the children that use them.
void UISettingsPanel::onDispose() {
    NotificationCenter::bus().offAll(this);
    if (_genderSwitch)
        _genderSwitch->switcher().off(kit::Control::CHANGE, this);
    if (_chooserButton)
        _chooserButton->off(kit::Button::TRIGGERED, this);
    layoutCallback = {};
    _displayTool = nullptr;
    display::Sprite::onDispose();
    _textures->dispose();
}

} // namespace lm::player
