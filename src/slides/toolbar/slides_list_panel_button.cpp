#include "slides/toolbar/slides_list_panel_button.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween_promise.h"
#include "foundation/tween/tween_util.h"
#include "platform/core/global.h"
#include "platform/display/filters.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/quad.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/layout/layout.h"
#include "platform/kit/layout/layout_group.h"
#include "platform/kit/popups/callout.h"

namespace lm::slides {

namespace {

Global<std::map<QString, std::vector<Weak<SlidesListPanelButton>>>> radioGroups;

/// The icon in that colour: tinted, or as a flat silhouette of the colour that keeps only the icon's alpha.
Ref<kit::ImageLoader> colored(const QString& icon, Rgb color, bool tint = true) {
    auto image = makeIcon(icon);
    if (!image)
        return image;
    if (tint)
        image->setColor(color);
    else
        image->setFilter(display::ColorMatrixFilter::silhouette(color));
    return image;
}

} // namespace

Ref<SlidesListPanelButton> SlidesListPanelButton::createColoredButton(const QString& icon, const QString& label,
                                                                      const QString& tooltip, ButtonColors colors) {
    const auto button = make<SlidesListPanelButton>(icon);
    button->applyColors(icon, colors);
    button->setPanelLabel(label);
    button->_tooltipText = tooltip;
    button->setTooltip(tooltip);
    return button;
}

Ref<SlidesListPanelButton> SlidesListPanelButton::createColoredButton2(const QString& icon, double maxIconDimension,
                                                                       const QString& label, bool tintIconColor,
                                                                       const QString& tooltip, ButtonColors colors) {
    const auto button = createColoredButton(icon, label, tooltip, colors);
    if (!tintIconColor)
        button->applyColors(icon, colors, false);
    // Scaled after the colours, which make the icons anew.
    if (isSet(maxIconDimension)) {
        for (const auto* slot : button->icons().all()) {
            const auto& icon = *slot;
            if (!icon)
                continue;
            if (const auto control = as<kit::Control>(icon))
                control->validate();
            const double largest = std::max(icon->width(), icon->height());
            if (largest > maxIconDimension && largest > 0)
                icon->setScale(maxIconDimension / largest * icon->scaleX());
        }
    }
    return button;
}

Ref<SlidesListPanelButton>
SlidesListPanelButton::create2StatesColoredButton(const QString& icon, const QString& selectedIcon,
                                                  const QString& label, const QString& tooltip, ButtonColors colors) {
    const auto button = createColoredButton(icon, label, tooltip, colors);
    button->setIsToggle(true);
    auto& icons = button->editIcons();
    icons.selected = colored(selectedIcon, colors.selected);
    icons.selectedHover = colored(selectedIcon, colors.selectedHover);
    icons.selectedDown = colored(selectedIcon, colors.selectedDown);
    return button;
}

Ref<display::Quad> SlidesListPanelButton::createHorizontalPadding(double width) {
    const auto padding = make<display::Quad>(width, 4 * uiScale(), 0xFFFFFF);
    padding->setAlpha(0);
    return padding;
}

SlidesListPanelButton::SlidesListPanelButton(const QString& icon)
    : IconButton(icon, icon, icon, 100 * uiScale(), 100 * uiScale()) {
    setUseHandCursor(true);
}

void SlidesListPanelButton::construct() {
    IconButton::construct();
    on(ADDED, this, [this](Event& event) {
        if (event.target() == this)
            placeLabel();
    });
    on(TRIGGERED, this, &SlidesListPanelButton::onTriggered);
}

void SlidesListPanelButton::applyColors(const QString& icon, const ButtonColors& colors, bool tint) {
    if (icon.isEmpty())
        return;
    auto& icons = editIcons();
    icons.normal = colored(icon, colors.up, tint);
    icons.hover = colored(icon, colors.hover, tint);
    icons.down = colored(icon, colors.down, tint);
    icons.selected = colored(icon, colors.selected, tint);
    icons.selectedHover = colored(icon, colors.selectedHover, tint);
    icons.selectedDown = colored(icon, colors.selectedDown, tint);
}

bool SlidesListPanelButton::isInTopBar() const {
    const auto* group = parent();
    const auto* bar = group ? group->parent() : nullptr;
    return bar && bar->name() == "topContainer";
}

void SlidesListPanelButton::placeLabel() {
    if (isInTopBar()) {
        setLabel(_autoHideLabel ? QString() : _label);
        setTooltip(_tooltipText);
    } else {
        setLabel(_label);
        setTooltip(_label != _tooltipText ? _tooltipText : QString());
    }
}

void SlidesListPanelButton::setPanelLabel(const QString& label) {
    _label = label;
    setLabel(label);
}

void SlidesListPanelButton::setAutoHideLabel(bool hide) {
    _autoHideLabel = hide;
    if (!hide)
        setLabel(_label);
}

std::vector<Weak<SlidesListPanelButton>> SlidesListPanelButton::groupMembers(const QString& group) {
    const auto found = radioGroups->find(group);
    return found == radioGroups->end() ? std::vector<Weak<SlidesListPanelButton>>{} : found->second;
}

void SlidesListPanelButton::setRadioGroup(const QString& group) {
    if (group == _radioGroup)
        return;
    leaveGroup();
    _radioGroup = group;
    if (!group.isEmpty())
        (*radioGroups)[group].push_back(this);
}

void SlidesListPanelButton::leaveGroup() {
    if (_radioGroup.isEmpty())
        return;
    auto& members = (*radioGroups)[_radioGroup];
    std::erase_if(members, [this](const Weak<SlidesListPanelButton>& member) { return !member || member == this; });
    _radioGroup.clear();
}

void SlidesListPanelButton::onTriggered() {
    if (_radioGroup.isEmpty())
        return;
    for (const auto& member : groupMembers(_radioGroup))
        if (const auto button = member.lock())
            button->setIsSelected(button.get() == this);
}

void SlidesListPanelButton::setIncludeInLayout(bool include) {
    if (include == includeInLayout())
        return;
    IconButton::setIncludeInLayout(include);
    if (!include) {
        setVisible(false);
        setAlpha(0);
        return;
    }
    setVisible(true);
    if (isInTopBar() && stage() && animateIncludedInLayout) {
        setAlpha(0);
        TweenUtil::fade(ref(this), 1, FadeSeconds);
    } else {
        setAlpha(1);
    }
}

void SlidesListPanelButton::startColorPulsing(Rgb first, Rgb second, double seconds) {
    stopColorPulsing();
    const auto& icon = isSelected() && icons().selected ? icons().selected : icons().normal;
    if (icon)
        _pulse = TweenPromise::pulseColors(icon, first, second, seconds);
}

void SlidesListPanelButton::stopColorPulsing() {
    if (const auto pulse = std::exchange(_pulse, nullptr))
        pulse->cancel();
}

void SlidesListPanelButton::onDispose() {
    leaveGroup();
    stopColorPulsing();
    IconButton::onDispose();
}

// The group.

Ref<SlidesListPanelButtonGroup> SlidesListPanelButtonGroup::createColoredButton(const QString& icon,
                                                                                const QString& label,
                                                                                const QString& tooltip,
                                                                                ButtonColors colors) {
    const auto group = make<SlidesListPanelButtonGroup>(icon);
    group->applyColors(icon, colors);
    group->setPanelLabel(label);
    group->setTooltip(tooltip);
    return group;
}

SlidesListPanelButtonGroup::SlidesListPanelButtonGroup(const QString& icon) : SlidesListPanelButton(icon) {
    setAutoHideLabel(false);
}

void SlidesListPanelButtonGroup::construct() {
    SlidesListPanelButton::construct();
    on(TRIGGERED, this, &SlidesListPanelButtonGroup::openCallout);
}

void SlidesListPanelButtonGroup::openCallout() {
    if (_callout)
        return;
    const double u = uiScale();
    const auto column = make<kit::LayoutGroup>();
    const auto layout = make<kit::VerticalLayout>(0);
    layout->setPadding({10 * u, 40 * u, 10 * u, 40 * u});
    column->setLayout(layout);
    for (const auto& button : buttons) {
        button->setVisible(true);
        button->setIncludeInLayout(true);
        column->addChild(button);
    }
    _callout = kit::Callout::show(column, *this, kit::Callout::AnySide, false);
    _callout->setCloseOnTouchOutside(true);
    _callout->setDisposeContent(false);
    _callout->on(kit::Callout::CLOSE, this, [this] { _callout = nullptr; });
}

void SlidesListPanelButtonGroup::closeCallout() {
    if (const auto callout = std::exchange(_callout, nullptr))
        callout->close();
}

void SlidesListPanelButtonGroup::setIncludeInLayout(bool include) {
    SlidesListPanelButton::setIncludeInLayout(include);
    if (!include)
        closeCallout();
}

void SlidesListPanelButtonGroup::onDispose() {
    closeCallout();
    SlidesListPanelButton::onDispose();
    buttons.clear();
}

// The separator.

SlidesListPanelButtonsSeparator::SlidesListPanelButtonsSeparator(Rgb color, bool isHorizontal)
    : _isHorizontal(isHorizontal) {
    const double u = uiScale();
    _bar = addChild(make<display::Quad>(2 * u, (isHorizontal ? 40 : 2) * u, color));
    if (isHorizontal)
        _left = _right = 20 * u;
    else
        _top = _bottom = 12 * u;
    place();
}

void SlidesListPanelButtonsSeparator::place() {
    _bar->setPosition(_left, _top);
    setMeasuredSize(_bar->width() + _left + _right, _bar->height() + _top + _bottom);
    invalidate(kit::Invalid::Size);
}

void SlidesListPanelButtonsSeparator::setPadding(double padding) {
    _left = _right = _top = _bottom = padding;
    place();
}

void SlidesListPanelButtonsSeparator::setPaddingLeft(double padding) {
    if (std::exchange(_left, padding) != padding)
        place();
}

void SlidesListPanelButtonsSeparator::setPaddingRight(double padding) {
    if (std::exchange(_right, padding) != padding)
        place();
}

void SlidesListPanelButtonsSeparator::setPaddingTop(double padding) {
    if (std::exchange(_top, padding) != padding)
        place();
}

void SlidesListPanelButtonsSeparator::setPaddingBottom(double padding) {
    if (std::exchange(_bottom, padding) != padding)
        place();
}

void SlidesListPanelButtonsSeparator::setWidth(double width) {
    width = std::max(width, _left + _right);
    _bar->setWidth(width - _left - _right);
    kit::Control::setWidth(width);
}

void SlidesListPanelButtonsSeparator::setHeight(double height) {
    _bar->setHeight(height);
    kit::Control::setHeight(height);
}

void SlidesListPanelButtonsSeparator::draw() {
    if (!_isHorizontal)
        _bar->setWidth(std::max(0.0, actualWidth() - _left - _right));
    setMeasuredSize(_bar->width() + _left + _right, _bar->height() + _top + _bottom);
}

void SlidesListPanelButtonsSeparator::setIncludeInLayout(bool include) {
    if (include == includeInLayout())
        return;
    kit::Control::setIncludeInLayout(include);
    setVisible(include);
    if (!include) {
        setAlpha(0);
        return;
    }
    setAlpha(0);
    TweenUtil::fade(ref(this), 1, SlidesListPanelButton::FadeSeconds);
}

} // namespace lm::slides
