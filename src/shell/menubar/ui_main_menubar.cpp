#include "shell/menubar/ui_main_menubar.h"

#include "controls/text/lm_label.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/sliced_image.h"
#include "platform/display/stage.h"
#include "platform/kit/layout/layout_group.h"
#include "theme/textures.h"

namespace lm {
namespace {

enum class Side { Left, Right };
enum class Kind { Press, Toggle, Radio };

struct FixedButton {
    Side side;
    Kind kind;
    const char* icon;
    const char* selectedIcon = "";
};

/// In the order of the accessors.
constexpr FixedButton FixedButtons[] = {
    {Side::Left, Kind::Press, "menubar-button-lumetras"},
    {Side::Left, Kind::Press, "menubar-button-back"},
    {Side::Left, Kind::Toggle, "menubar-button-filemenu", "menubar-button-filemenu-selected"},
    {Side::Right, Kind::Radio, "menubar-button-apps"},
    {Side::Right, Kind::Radio, "menubar-button-cloud"},
    {Side::Right, Kind::Radio, "menubar-button-wall"},
    {Side::Right, Kind::Press, "menubar-button-developer"},
    {Side::Right, Kind::Toggle, "menubar-button-settings"},
    {Side::Right, Kind::Press, "menubar-button-bgr"},
    {Side::Right, Kind::Toggle, "menubar-button-broadcast", "menubar-button-broadcast-selected"},
    {Side::Right, Kind::Toggle, "draw-pen", "draw-pen-selected"},
    {Side::Right, Kind::Press, "menubar-button-textbox"},
    {Side::Right, Kind::Press, "menubar-button-camera"},
    {Side::Right, Kind::Press, "menubar-button-logout"},
    {Side::Right, Kind::Toggle, "menubar-button-maximize", "menubar-button-minimize"},
};

Global<Weak<UIMainMenubar>> latest;

Ref<display::Scale3Image> makeStrip(const QString& textureName) {
    return make<display::Scale3Image>(
        display::Scale3Textures{Textures::named(textureName), 6 * uiScale(), 10 * uiScale()});
}

Ref<kit::LayoutGroup> makeGroup() {
    const auto group = make<kit::LayoutGroup>();
    group->setLayout(make<kit::HorizontalLayout>());
    return group;
}

} // namespace

LMMainMenubarButton::LMMainMenubarButton(const QString& defaultIcon, const QString& defaultSelectedIcon)
    : LMToggleButton(defaultIcon, {}, defaultSelectedIcon) {
    setMinWidth(102 * uiScale());
    setIsToggle(!defaultSelectedIcon.isEmpty());
    off(display::TouchEvent::TOUCH, this, &LMMainMenubarButton::raiseOnHover);
}

void LMMainMenubarButton::defineSkins() {
    const auto hover = makeStrip("menubar-button-hover");
    editSkins() = {.normal = makeStrip("menubar-button-up"), .hover = hover, .down = hover, .selected = hover};
}

void LMMainMenubarButton::setIncludeInLayout(bool include) {
    LMToggleButton::setIncludeInLayout(include);
    setVisible(include);
}

void UIMainMenubar::Caption::setText(const QString& text) const {
    shadow->setText(text);
    label->setText(text);
}

void UIMainMenubar::Caption::setMaximalWidth(double width) const {
    for (const auto& part : {shadow, label}) {
        part->setMaximalWidth(std::max(width, 1.0));
        part->validate();
    }
}

void UIMainMenubar::Caption::place(double x) const {
    label->setPosition(roundHalfUp(x), toInt(shellState().menuBarHeight() - label->height()) >> 1);
    shadow->setPosition(label->position() + QPointF(2, 2) * uiScale());
}

UIMainMenubar::UIMainMenubar()
    : _background(addChild(makeStrip("mainmenu-bgr"))), _centre(addChild(makeStrip("menubar-button-up"))),
      _leftGroup(addChild(makeGroup())), _appGroup(addChild(makeGroup())), _rightGroup(addChild(makeGroup())),
      _title(addCaption(40, TextAlign::Left)), _userInfo(addCaption(24, TextAlign::Right)) {
    latest = this;
    _background->setTouchable(false);
    createButtons();
    on(ADDED_TO_STAGE, this, &UIMainMenubar::update);
    NotificationCenter::addEventListener(NotificationCenter::ON_STAGE_RESIZE, this, &UIMainMenubar::update);
}

UIMainMenubar::Caption UIMainMenubar::addCaption(double size, TextAlign align) {
    const auto add = [&](Rgb color) {
        const auto label = addChild(make<LMLabel>(size * uiScale(), color, false, align));
        label->setTouchable(false);
        return label;
    };
    return {.shadow = add(0x000000), .label = add(0xFFFFFF)};
}

void UIMainMenubar::createButtons() {
    for (const FixedButton& fixed : FixedButtons) {
        const auto button = make<Button>(fixed.icon, fixed.selectedIcon);
        button->setIsToggle(fixed.kind != Kind::Press);
        if (fixed.kind == Kind::Radio) {
            button->setIsRadio(true);
            button->setButtonGroup("mainmenu");
        }
        _buttons.push_back((fixed.side == Side::Left ? _leftGroup : _rightGroup)->addChild(button));
    }
}

Ref<UIMainMenubar::Button> UIMainMenubar::addAppButton(const QString& iconTextureName,
                                                       const QString& selectedIconTexture, int index) {
    if (!latest)
        return nullptr;
    const auto button = make<Button>(iconTextureName, selectedIconTexture);
    const int count = latest->_appGroup->numChildren();
    latest->_appGroup->addChildAt(button, index < 0 ? count : std::min(index, count));
    latest->update();
    return button;
}

void UIMainMenubar::removeAllAppButtons() {
    _appGroup->removeChildren(true);
    update();
}

void UIMainMenubar::disableAllButtons(const std::vector<const Button*>& exceptions) {
    resetDisabledButtons();
    for (const auto& button : _buttons) {
        if (std::ranges::count(exceptions, button.get()) == 0) {
            _savedStates.emplace_back(button, button->isEnabled());
            button->setIsEnabled(false);
        }
    }
}

void UIMainMenubar::resetDisabledButtons() {
    for (const auto& [button, wasEnabled] : std::exchange(_savedStates, {}))
        button->setIsEnabled(wasEnabled);
}

QString UIMainMenubar::title() const {
    return _title.label->text();
}

void UIMainMenubar::setTitle(const QString& title) {
    _title.setText(title);
    update();
}

QString UIMainMenubar::userInfo() const {
    return _userInfo.label->text();
}

void UIMainMenubar::setUserInfo(const QString& text) {
    _userInfo.setText(text);
    update();
}

void UIMainMenubar::update() {
    if (!stage())
        return;
    const double width = stage()->stageWidth();
    _background->setWidth(width);
    _rightGroup->setX(width - kit::measure(_rightGroup.get()).width());
    _appGroup->setX(_rightGroup->x() - kit::measure(_appGroup.get()).width());
    _centre->setX(kit::measure(_leftGroup.get()).width());
    _centre->setWidth(std::max(roundHalfUp(_appGroup->x() - _centre->x()), 0.0));

    const double margin = 36 * uiScale();
    const double left = _centre->x() + margin;
    const double right = _appGroup->x() - margin;
    _title.setMaximalWidth(right - left);
    _title.place(left);
    _userInfo.setMaximalWidth(right - left - _title.label->width() - margin);
    _userInfo.place(right - _userInfo.label->width());
}

void UIMainMenubar::setY(double y) {
    Sprite::setY(y);
    publishGeometry();
}

void UIMainMenubar::setVisible(bool visible) {
    Sprite::setVisible(visible);
    publishGeometry();
}

void UIMainMenubar::publishGeometry() const {
    ShellState& state = shellState();
    state.isMenuBarOpen = visible();
    state.menuBarBottom = visible() ? std::max(y() + state.menuBarHeight(), 0.0) : 0;
}

} // namespace lm
