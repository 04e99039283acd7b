/*
 * Implements the toolbar's buttons, the buttons that open a callout of further ones, and the
 * separator lines. The factories construct a button, then replace its icons with one coloured
 * picture per state, and only then scale them or keep them aside. Where a button is placed decides
 * whether its text shows as label or tooltip, which is worked out again when it is added to a
 * parent. Radio groups live in one registry shared by the program, and a trigger passes the
 * selection round the group. Fades and colour pulses are held as members so that a new one, or
 * disposal, can stop the old.
 */
#include "slides/toolbar/slides_list_panel_button.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween_object.h"
#include "foundation/tween/tween_promise.h"
#include "foundation/tween/tween_util.h"
#include "model/records/tool_tip_properties.h"
#include "platform/core/global.h"
#include "platform/display/filters.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/quad.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/layout/layout.h"
#include "platform/kit/layout/layout_group.h"
#include "platform/kit/popups/callout.h"
#include "theme/lumetras_fonts.h"

namespace lm::slides {

namespace {

// Members are held weakly, so belonging to a group does not keep a button alive; leaveGroup()
// sweeps out the entries that have died.
Global<std::map<QString, std::vector<Weak<SlidesListPanelButton>>>> radioGroups;

/// The icon in that colour: tinted, or as a flat silhouette of the colour that keeps only the icon's alpha.
Ref<kit::ImageLoader> colored(const QString& icon, Rgb color, bool tint = true) {
    auto image = makeIcon(icon);
    // Without a picture the result is null and the slot for that state stays empty, so users of
    // the icons test each slot first.
    if (!image)
        return image;
    if (tint)
        image->setColor(color);
    else
        image->setFilter(display::ColorMatrixFilter::silhouette(color));
    return image;
}

/// A copy of an icon as it shows now: its picture, tint, filter and scale.
Ref<display::DisplayObject> copyOf(const Ref<display::DisplayObject>& icon) {
    const auto loader = as<kit::ImageLoader>(icon);
    if (!loader)
        return nullptr;
    const auto copy = make<kit::ImageLoader>(loader->texture());
    copy->setTextureScale(loader->textureScale());
    copy->setSnapToPixels(loader->snapToPixels());
    copy->setColor(loader->color());
    copy->setFilter(loader->filter());
    copy->setScaleX(loader->scaleX());
    copy->setScaleY(loader->scaleY());
    return copy;
}

void tint(const Ref<display::DisplayObject>& icon, Rgb color) {
    // An icon that is not an ImageLoader keeps its look.
    if (const auto loader = as<kit::ImageLoader>(icon))
        loader->setColor(color);
}

void rescale(const Ref<display::DisplayObject>& icon, double factor) {
    // The factor replaces the present scale and does not multiply it: setting 0.5 twice still
    // gives 0.5.
    if (icon)
        icon->setScale(factor);
}

} // namespace

// The template's body is in this source file, so only code here can instantiate it; both button
// classes have their factories here for that reason.
template <class T>
Ref<T> SlidesListPanelButton::makeColored(const QString& icon, const QString& label, const QString& tooltip,
                                          const ButtonColors& colors) {
    auto button = make<T>(icon);
    SlidesListPanelButton& made = *button;
    // This replaces the icons the constructor was given, so whatever changes single icons has to
    // come after it.
    made.applyColors(icon, colors);
    made.setPanelLabel(label);
    made.setTooltip(tooltip);
    return button;
}

Ref<SlidesListPanelButton> SlidesListPanelButton::createColoredButton(const QString& icon, const QString& label,
                                                                      const QString& tooltip, ButtonColors colors) {
    return makeColored<SlidesListPanelButton>(icon, label, tooltip, colors);
}

Ref<SlidesListPanelButton> SlidesListPanelButton::createColoredButton2(const QString& icon, double maxIconDimension,
                                                                       const QString& label, bool tintIconColor,
                                                                       const QString& tooltip, ButtonColors colors) {
    const auto button = createColoredButton(icon, label, tooltip, colors);
    // createColoredButton() has tinted the icons already; this second pass replaces all six with
    // flat silhouettes.
    if (!tintIconColor)
        button->applyColors(icon, colors, false);
    // Scaled after the colours, which make the icons anew.
    if (isSet(maxIconDimension)) {
        for (const auto* slot : button->icons().all()) {
            const auto& icon = *slot;
            if (!icon)
                continue;
            // A control works out its size when it validates, and the width and height read below
            // depend on that.
            if (const auto control = as<kit::Control>(icon))
                control->validate();
            const double largest = std::max(icon->width(), icon->height());
            // The present scale is part of the sum because width() and height() already include
            // it. With a limit of 50, an icon showing 100 × 60 at scale 0.5 gets 50 / 100 × 0.5 =
            // 0.25 and then shows 50 × 30. Smaller icons are left alone.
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
    // Only the three selected slots change to the second icon; the first keeps up, hover and down.
    button->applySelectedColors(selectedIcon, colors);
    return button;
}

Ref<display::Quad> SlidesListPanelButton::createHorizontalPadding(double width) {
    // The width is used as given, while the height is multiplied by uiScale(); a caller who wants
    // a scaled width multiplies it first.
    const auto padding = make<display::Quad>(width, 4 * uiScale(), 0xFFFFFF);
    padding->setAlpha(0);
    return padding;
}

Ref<SlidesListPanelButtonsSeparator> SlidesListPanelButton::createHorizontalButtonsSeparator(Rgb color) {
    return make<SlidesListPanelButtonsSeparator>(color, true);
}

Ref<SlidesListPanelButtonsSeparator> SlidesListPanelButton::createVerticalButtonsSeparator(Rgb color) {
    return make<SlidesListPanelButtonsSeparator>(color, false);
}

Ref<ToolTipProperties> SlidesListPanelButton::tooltipLook() {
    const auto look = make<ToolTipProperties>();
    look->backgroundColor = TooltipColor;
    look->backgroundAlpha = 1;
    look->backgroundCornerRadiusTopLeft = look->backgroundCornerRadiusTopRight = 10 * uiScale();
    return look;
}

SlidesListPanelButton::SlidesListPanelButton(const QString& icon)
    : IconButton(icon, icon, icon, Side * uiScale(), Side * uiScale()) {
    const double side = Side * uiScale();
    // Only there to be touched: the icon alone shows.
    const auto skin = make<display::Quad>(side, side, SkinColor);
    skin->setAlpha(0);
    editSkins().normal = skin;
    auto format = fonts().bmpMyriad32DarkTextFormat;
    // The lambda recolours one shared format but returns it by value, so each state receives a
    // separate copy.
    const auto inColor = [&format](Rgb color) {
        format.color = color;
        return format;
    };
    editLabelFormats() = {.normal = inColor(LabelColors.up),
                          .hover = inColor(LabelColors.hover),
                          .down = inColor(LabelColors.down),
                          .selected = inColor(LabelColors.selected),
                          .selectedHover = inColor(LabelColors.selectedHover),
                          .selectedDown = inColor(LabelColors.selectedDown)};
    setTooltipProperties(tooltipLook());
    setUseHandCursor(true);
}

void SlidesListPanelButton::setCurrentState(kit::ButtonState state) {
    // Setting the present state again stops here, so the callback hears changes only. It runs
    // after the base call and can already read the new state from the button.
    if (state == currentState())
        return;
    IconButton::setCurrentState(state);
    stateChangeCallback(kit::stateName(state));
}

void SlidesListPanelButton::setLabel(const QString& label) {
    // The text is not stored in _label; setPanelLabel() does that. placeLabel() can therefore
    // blank the visible label and still bring the text back later.
    IconButton::setLabel(label);
    setGap(label.isEmpty() ? 0 : 10 * uiScale());
}

void SlidesListPanelButton::setTooltip(const QString& text) {
    // Kept apart from what the base shows. placeLabel() calls the base's setter directly, so
    // emptying the visible tooltip does not lose this text.
    _tooltipText = text;
    IconButton::setTooltip(text);
}

void SlidesListPanelButton::setColorDefault(Rgb color) {
    tint(icons().normal, color);
}

void SlidesListPanelButton::setSelectedColor(Rgb color) {
    tint(icons().selected, color);
}

void SlidesListPanelButton::setSelectedColorHover(Rgb color) {
    tint(icons().selectedHover, color);
}

void SlidesListPanelButton::setSelectedColorDown(Rgb color) {
    tint(icons().selectedDown, color);
}

void SlidesListPanelButton::setScaleDefaultIcon(double factor) {
    // Sets hover and down as well, so scales meant for those two alone must be set after this one.
    rescale(icons().normal, factor);
    rescale(icons().hover, factor);
    rescale(icons().down, factor);
}

void SlidesListPanelButton::setScaleHoverIcon(double factor) {
    rescale(icons().hover, factor);
}

void SlidesListPanelButton::setScaleDownIcon(double factor) {
    rescale(icons().down, factor);
}

void SlidesListPanelButton::setScaleSelectedIcon(double factor) {
    rescale(icons().selected, factor);
}

void SlidesListPanelButton::setScaleSelectedHoverIcon(double factor) {
    rescale(icons().selectedHover, factor);
}

void SlidesListPanelButton::setScaleSelectedDownIcon(double factor) {
    rescale(icons().selectedDown, factor);
}

void SlidesListPanelButton::construct() {
    IconButton::construct();
    on(ADDED, this, [this](Event& event) {
        // Only the button's own adding counts; an ADDED event whose target is something else, such
        // as a child, changes nothing here.
        if (event.target() == this)
            placeLabel();
    });
    on(TRIGGERED, this, &SlidesListPanelButton::onTriggered);
}

void SlidesListPanelButton::applyColors(const QString& icon, const ButtonColors& colors, bool tint) {
    if (icon.isEmpty())
        return;
    // Each state gets a picture of its own, since one picture can carry only one colour at a time.
    // An empty icon name returned above and left the slots as they were.
    auto& icons = editIcons();
    icons.normal = colored(icon, colors.up, tint);
    icons.hover = colored(icon, colors.hover, tint);
    icons.down = colored(icon, colors.down, tint);
    icons.selected = colored(icon, colors.selected, tint);
    icons.selectedHover = colored(icon, colors.selectedHover, tint);
    icons.selectedDown = colored(icon, colors.selectedDown, tint);
}

void SlidesListPanelButton::applySelectedColors(const QString& icon, const ButtonColors& colors) {
    auto& icons = editIcons();
    icons.selected = colored(icon, colors.selected);
    icons.selectedHover = colored(icon, colors.selectedHover);
    icons.selectedDown = colored(icon, colors.selectedDown);
}

bool SlidesListPanelButton::isInTopBar() const {
    // The bar must be exactly two levels up: button, group, then the container named
    // "topContainer". A button put straight into that container finds it as its parent, not as its
    // grandparent, and does not count by it.
    const auto* group = parent();
    const auto* bar = group ? group->parent() : nullptr;
    return bar && bar->name() == "topContainer";
}

void SlidesListPanelButton::placeLabel() {
    if (isInTopBar()) {
        // In the bar the tooltip shows even when it equals the label, since the label is usually
        // hidden there. Elsewhere the label shows, and a tooltip with the same words is dropped:
        // label "Pen" with tooltip "Pen" gives no tooltip, with "Draw freely" it gives one.
        setLabel(_autoHideLabel ? QString() : _label);
        IconButton::setTooltip(_tooltipText);
    } else {
        setLabel(_label);
        IconButton::setTooltip(_label != _tooltipText ? _tooltipText : QString());
    }
}

void SlidesListPanelButton::setPanelLabel(const QString& label) {
    _label = label;
    setLabel(label);
}

void SlidesListPanelButton::setAutoHideLabel(bool hide) {
    _autoHideLabel = hide;
    // Turning hiding off shows the kept label at once; turning it on takes effect when
    // placeLabel() next runs.
    if (!hide)
        setLabel(_label);
}

std::vector<Weak<SlidesListPanelButton>> SlidesListPanelButton::groupMembers(const QString& group) {
    const auto found = radioGroups->find(group);
    // Returns a copy, and find() adds no entry for an unknown name. The caller can walk the list
    // while selecting buttons, even if a listener changes the group meanwhile.
    return found == radioGroups->end() ? std::vector<Weak<SlidesListPanelButton>>{} : found->second;
}

void SlidesListPanelButton::setRadioGroup(const QString& group) {
    // Joining the same group again keeps the button's place in the order.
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
    // Drops this button and, in the same pass, members that no longer exist.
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
    // A fade that still runs would bring back a button just left out, or hold back one that is back at once.
    stopFade();
    // Leaving is immediate and has no fade. The alpha of 0 goes with it, and both ways back in
    // below set the alpha again.
    if (!include) {
        setVisible(false);
        setAlpha(0);
        return;
    }
    setVisible(true);
    // A fade runs only in the top bar, on the stage and with animation allowed; otherwise the
    // button is fully opaque at once.
    if (isInTopBar() && stage() && animateIncludedInLayout) {
        setAlpha(0);
        _fade = TweenUtil::fade(ref(this), 1, FadeSeconds);
    } else {
        setAlpha(1);
    }
}

void SlidesListPanelButton::stopFade() {
    // The alpha stays wherever the fade had brought it, so setIncludeInLayout() sets it anew
    // afterwards.
    disposeAndClear(_fade);
}

bool SlidesListPanelButton::isFading() const {
    return _fade && !_fade->isComplete();
}

void SlidesListPanelButton::startColorPulsing(Rgb first, Rgb second, double seconds) {
    stopColorPulsing();
    // The icon is chosen once, at the start. A change of selection later does not move the pulse
    // to the other icon; that takes another call.
    const auto& icon = isSelected() && icons().selected ? icons().selected : icons().normal;
    if (icon)
        _pulse = TweenPromise::pulseColors(icon, first, second, seconds);
}

void SlidesListPanelButton::stopColorPulsing() {
    // _pulse is already empty when cancel() runs, so a call that comes back here from it finds
    // nothing to cancel twice.
    if (const auto pulse = std::exchange(_pulse, nullptr))
        pulse->cancel();
}

void SlidesListPanelButton::onDispose() {
    // The callback goes first, so a state taken during the teardown reaches no listener. Pulse and
    // fade are stopped before the base tears down the button they work on.
    stateChangeCallback = nullptr;
    leaveGroup();
    stopColorPulsing();
    stopFade();
    IconButton::onDispose();
}

// The group.

Ref<SlidesListPanelButtonGroup> SlidesListPanelButtonGroup::createColoredButton(const QString& icon,
                                                                                const QString& label,
                                                                                const QString& tooltip,
                                                                                ButtonColors colors) {
    const auto group = makeColored<SlidesListPanelButtonGroup>(icon, label, tooltip, colors);
    group->keepOwnIcons();
    return group;
}

Ref<SlidesListPanelButtonGroup> SlidesListPanelButtonGroup::create2StatesColoredButton(const QString& icon,
                                                                                       const QString& selectedIcon,
                                                                                       const QString& label,
                                                                                       const QString& tooltip,
                                                                                       ButtonColors colors) {
    const auto group = makeColored<SlidesListPanelButtonGroup>(icon, label, tooltip, colors);
    group->setIsToggle(true);
    group->applySelectedColors(selectedIcon, colors);
    // Comes last, so that the second icon's selected pictures are among those kept.
    group->keepOwnIcons();
    return group;
}

void SlidesListPanelButtonGroup::keepOwnIcons() {
    _ownIcons = icons();
}

void SlidesListPanelButtonGroup::incorporate(const SlidesListPanelButton& button) {
    // Kept only on the first call. If the group wears A's icons and then takes B's, saving again
    // would store A's copies as its own, and endIncorporation() could not bring the real ones
    // back.
    if (!_isIncorporating)
        keepOwnIcons();
    // Copies: a picture stands in one place only, and the button keeps showing its own.
    const auto& theirs = button.icons();
    editIcons() = {.normal = copyOf(theirs.normal),
                   .hover = copyOf(theirs.hover),
                   .down = copyOf(theirs.down),
                   .selected = copyOf(theirs.selected),
                   .selectedHover = copyOf(theirs.selectedHover),
                   .selectedDown = copyOf(theirs.selectedDown)};
    _isIncorporating = true;
}

void SlidesListPanelButtonGroup::endIncorporation() {
    if (!std::exchange(_isIncorporating, false))
        return;
    // The copies belong to this group and are disposed while the slots still hold them; after the
    // next assignment the same loop would dispose the group's own icons.
    for (const auto* copy : icons().all())
        if (*copy)
            (*copy)->dispose();
    editIcons() = _ownIcons;
}

SlidesListPanelButtonGroup::SlidesListPanelButtonGroup(const QString& icon) : SlidesListPanelButton(icon) {
    // The label therefore stays visible in the top bar, where placeLabel() would blank it on an
    // ordinary button.
    setAutoHideLabel(false);
}

void SlidesListPanelButtonGroup::construct() {
    SlidesListPanelButton::construct();
    // Added to the radio group handler that the base connects to the same event; a trigger runs
    // both.
    on(TRIGGERED, this, &SlidesListPanelButtonGroup::openCallout);
}

void SlidesListPanelButtonGroup::openCallout() {
    // A trigger while the callout is open neither closes it nor opens a second one.
    if (_callout)
        return;
    const double u = uiScale();
    const auto column = make<kit::LayoutGroup>();
    const auto layout = make<kit::VerticalLayout>(0);
    layout->setPadding({10 * u, 40 * u, 10 * u, 40 * u});
    column->setLayout(layout);
    for (const auto& part : buttons) {
        // A part may have been hidden or left out of a layout earlier, so both are set back before
        // it joins the column.
        part->setVisible(true);
        part->setIncludeInLayout(true);
        column->addChild(part);
    }
    _callout = kit::Callout::show(column, *this, kit::Callout::AnySide, false);
    _callout->setCloseOnTouchOutside(true);
    // The parts in buttons are reused the next time it opens, so closing must not dispose them.
    _callout->setDisposeContent(false);
    // Closing by a touch outside does not pass through closeCallout(); without this the group
    // would believe the callout still open and refuse to open another.
    _callout->on(kit::Callout::CLOSE, this, [this] { _callout = nullptr; });
    // A line between the buttons of the column spans it; the buttons know their widths once they are shown.
    const auto isLine = [](const Ref<kit::Control>& part) {
        const auto line = as<SlidesListPanelButtonsSeparator>(part);
        return line && !line->isHorizontal();
    };
    // Lines are left out of the measure and then take the result: buttons of 120 and 180 give each
    // line a width of 180.
    double widest = 0;
    for (const auto& part : buttons)
        if (!isLine(part))
            widest = std::max(widest, kit::measure(part.get()).width());
    for (const auto& part : buttons)
        if (isLine(part))
            part->setWidth(widest);
}

void SlidesListPanelButtonGroup::closeCallout() {
    // The member is emptied before close(), so the CLOSE handler and any nested call find no
    // callout left.
    if (const auto callout = std::exchange(_callout, nullptr))
        callout->close();
}

void SlidesListPanelButtonGroup::setIncludeInLayout(bool include) {
    SlidesListPanelButton::setIncludeInLayout(include);
    // The callout is attached to this button, so it goes when the button leaves the layout.
    if (!include)
        closeCallout();
}

void SlidesListPanelButtonGroup::onDispose() {
    closeCallout();
    // Its own icons are not shown while it wears another's, so the button would not dispose them.
    if (std::exchange(_isIncorporating, false))
        for (const auto* own : _ownIcons.all())
            if (*own)
                (*own)->dispose();
    // Lets go of the kept references whether or not the icons were disposed here; when the group
    // wears its own, the base still finds them in its slots.
    _ownIcons = {};
    SlidesListPanelButton::onDispose();
    buttons.clear();
}

// The separator.

SlidesListPanelButtonsSeparator::SlidesListPanelButtonsSeparator(Rgb color, bool isHorizontal)
    : _isHorizontal(isHorizontal) {
    // isHorizontal tells how the buttons run, not the line. At a uiScale() of 1, a row gets an
    // upright bar of 2 × 40 with 20 on either side, 42 × 40 in all; a column gets a bar of 2 × 2
    // with 12 above and below, 2 × 26 until it is widened.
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
    // The measured size includes the padding, and the invalidation makes the control take up the
    // new size.
    setMeasuredSize(_bar->width() + _left + _right, _bar->height() + _top + _bottom);
    invalidate(kit::Invalid::Size);
}

void SlidesListPanelButtonsSeparator::setPadding(double padding) {
    // Sets the four sides to one value; padding() reads back the left one only.
    _left = _right = _top = _bottom = padding;
    place();
}

void SlidesListPanelButtonsSeparator::setPaddingLeft(double padding) {
    // exchange() returns the former value, so the line is placed again only when the padding
    // really changed.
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
    // The width counts the padding and cannot fall below it, which keeps the bar from going
    // negative. With 20 on each side, 100 gives a bar of 60, while 30 is raised to 40 and gives a
    // bar of 0.
    width = std::max(width, _left + _right);
    _bar->setWidth(width - _left - _right);
    kit::Control::setWidth(width);
}

void SlidesListPanelButtonsSeparator::setHeight(double height) {
    _bar->setHeight(height);
    kit::Control::setHeight(height);
}

void SlidesListPanelButtonsSeparator::draw() {
    // Only the line of a column stretches with the width the control was given; the upright one
    // keeps its thickness.
    if (!_isHorizontal)
        _bar->setWidth(std::max(0.0, actualWidth() - _left - _right));
    setMeasuredSize(_bar->width() + _left + _right, _bar->height() + _top + _bottom);
}

void SlidesListPanelButtonsSeparator::setIncludeInLayout(bool include) {
    if (include == includeInLayout())
        return;
    kit::Control::setIncludeInLayout(include);
    stopFade();
    setVisible(include);
    // The alpha starts at 0 both ways. Unlike a button, the line fades in wherever it stands,
    // without asking for the top bar or the stage.
    setAlpha(0);
    if (include)
        _fade = TweenUtil::fade(ref(this), 1, SlidesListPanelButton::FadeSeconds);
}

void SlidesListPanelButtonsSeparator::stopFade() {
    disposeAndClear(_fade);
}

bool SlidesListPanelButtonsSeparator::isFading() const {
    return _fade && !_fade->isComplete();
}

void SlidesListPanelButtonsSeparator::onDispose() {
    // The fade works on this control, so it ends before the bar and the control are disposed.
    stopFade();
    _bar->dispose();
    kit::Control::onDispose();
}

} // namespace lm::slides
