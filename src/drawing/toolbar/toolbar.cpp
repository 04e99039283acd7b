/*
 * Runs a strip of icon buttons along the bottom or left edge of the stage, together with the
 * fan-outs and sliding panels that its buttons open. The strip keeps two ordered groups of buttons
 * and places them again when the stage is resized, also passing on its orientation, from which a
 * button lays out its selection bar and group mark. Buttons with the same toggle group name find
 * each other through one static registry, so selecting one unselects its peers. A triggered button
 * hands its panel to the strip, which must size and position it before opening it, because the
 * slide is computed from both.
 */
#include "drawing/toolbar/toolbar.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/texture_manager.h"
#include "input/accessibility/accessibility.h"
#include "platform/display/image.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/display/sliced_image.h"
#include "platform/display/stage.h"
#include "platform/kit/base/focus_manager.h"
#include "shell/menubar/lumetra_tab_bar.h"

namespace lm::drawing {

using display::Touch;
using display::TouchEvent;
using display::TouchPhase;

namespace {

constexpr double Slide = 0.4;

/// The frame of strips, buttons and panels: a thin white line that the code tints, stretched between its corners.
Ref<display::Scale9Image> frameImage(TextureManager& textures) {
    // The corners keep 2 units times the scale, and the stretched centre is at least 1 wide and
    // high. With the 5 by 5 fallback at scale 1 the centre is 5 - 4 = 1; at scale 2 it would be 5
    // - 8 = -3, so it is held at 1.
    const auto texture = textures.createTexture("drawing-frame");
    const QSizeF size = texture ? texture->size() : QSizeF(5, 5);
    const double inset = 2 * uiScale();
    return textures.getScale9Image("drawing-frame", QRectF(inset, inset, std::max(1.0, size.width() - 2 * inset),
                                                           std::max(1.0, size.height() - 2 * inset)));
}

// The top of a vertical strip: one unit less than the height of an open tab bar, or one unit above
// the stage, which puts the strip's top border out of sight.
double topOffset() {
    return LumetraTabBar::isOpen() ? LumetraTabBar::HEIGHT() - 1 : -1;
}

} // namespace

// --- buttons ---

std::map<QString, std::vector<Weak<ToolbarButton>>>& ToolbarButton::BUTTONS_GROUPS() {
    // One registry serves all strips, so equal group names in two strips make a single group. The
    // references are weak: membership keeps no button alive, and readers must expect entries that
    // no longer lock.
    static std::map<QString, std::vector<Weak<ToolbarButton>>> groups;
    return groups;
}

ToolbarButton::ToolbarButton(const QString& iconTexture, bool isToggle) : _iconTexture(iconTexture) {
    Button::setIsToggle(isToggle);
}

ToolbarButton::ToolbarButton(Ref<display::DisplayObject> icon, bool isToggle) : _defaultIcon(std::move(icon)) {
    Button::setIsToggle(isToggle);
}

void ToolbarButton::construct() {
    Button::construct();
    const double s = uiScale();
    _textures = make<TextureManager>();
    _skin = make<display::Quad>(100 * s, 100 * s, _backgroundColor);
    _skin->setAlpha(_backgroundAlpha);
    editSkins() = {.normal = _skin};
    _hoverLayer = addChild(make<display::Quad>(100 * s, 100 * s, _selection));
    _hoverLayer->setAlpha(0);
    // The overlays lie above the skin and ignore touches, so that they never become the touch
    // target in its place.
    _hoverLayer->setTouchable(false);
    _selectionBar = addChild(make<display::Quad>(1, 1, _selection));
    _selectionBar->setTouchable(false);
    _border = addChild(frameImage(*_textures));
    _border->setSize(100 * s, 100 * s);
    _border->setColor(_borderColor);
    if (!_iconTexture.isEmpty())
        _defaultIcon = _textures->getImage(_iconTexture);
    if (_defaultIcon)
        setIcons(_defaultIcon);
    // The constructors set this flag on the base class only. Setting it again here, once the icon
    // exists, gives the icon its first tint.
    setIsToggle(isToggle());
    setUseHandCursor(true);
    once(ADDED_TO_STAGE, this, &ToolbarButton::layoutDecorations);
}

// The icon must not be null, as it is used at once. It is taken by value, so trade() can pass
// _defaultIcon itself.
void ToolbarButton::setIcons(Ref<display::DisplayObject> icon) {
    _defaultIcon = std::move(icon);
    _defaultIcon->setTouchable(false);
    editIcons().normal = _defaultIcon;
    editIcons().selected = _selectedIcon;
}

// The colour is remembered even when the icon is not a Quad and cannot be tinted, because trade()
// applies it to the next icon that the button takes over.
void ToolbarButton::tintIcon(Rgb color) {
    _iconColor = color;
    if (auto* image = dynamic_cast<display::Quad*>(_defaultIcon.get()))
        image->setColor(color);
}

// Moves the button from one toggle group to another. The old group loses this button and any dead
// entries, and is dropped once empty; the new one lists the button once and makes it a radio
// button. An empty name leaves grouping altogether and ends toggling too, which is how onDispose()
// clears the registry.
void ToolbarButton::setToggleGroupName(const QString& name) {
    if (name == _toggleGroup)
        return;
    auto& groups = BUTTONS_GROUPS();
    if (!_toggleGroup.isEmpty()) {
        auto& members = groups[_toggleGroup];
        std::erase_if(members, [this](const Weak<ToolbarButton>& member) { return member.get() == this || !member; });
        if (members.empty())
            groups.erase(_toggleGroup);
    }
    _toggleGroup = name;
    if (name.isEmpty()) {
        _isRadio = false;
        Button::setIsToggle(false);
        return;
    }
    auto& members = groups[name];
    if (std::ranges::none_of(members, [this](const Weak<ToolbarButton>& member) { return member.get() == this; }))
        members.push_back(this);
    setIsRadio(true);
}

void ToolbarButton::setIsRadio(bool isRadio) {
    _isRadio = isRadio;
    if (isRadio)
        setIsToggle(true);
}

// A grouped button stays a toggle: turning that off is refused until it leaves its group. Without
// a separate selected icon, the toggle flag picks the icon's tint, and a _selectedIconColor of 0
// counts as not set.
void ToolbarButton::setIsToggle(bool toggle) {
    if (!toggle && !_toggleGroup.isEmpty())
        return;
    Button::setIsToggle(toggle);
    if (_defaultIcon && !_selectedIcon)
        tintIcon(toggle && _selectedIconColor != 0 ? _selectedIconColor : _defaultIconColor);
}

// A selected radio button cannot be unselected through here; it gives way only when a peer is
// selected. With A selected, selecting B changes B first and then calls the base class on A, since
// A's own setIsSelected(false) would return at once.
void ToolbarButton::setIsSelected(bool selected) {
    if (selected == isSelected() || (_isRadio && isSelected()))
        return;
    // Listeners that run during the change may release this button, and the method still needs its
    // members afterwards.
    const auto self = ref(this);
    Button::setIsSelected(selected);
    applySelectionLook(true);
    if (!selected || _toggleGroup.isEmpty())
        return;
    // The loop runs over a copy, since a CHANGE listener may move a button in or out of a group
    // and so alter the registry's own vector.
    const auto members = BUTTONS_GROUPS()[_toggleGroup];
    for (const auto& weak : members) {
        const auto member = weak.lock();
        if (!member || member.get() == this)
            continue;
        // A peer is unselected directly, past the radio rule, and says so even when it was not selected.
        const bool wasSelected = member->isSelected();
        member->Button::setIsSelected(false);
        if (!wasSelected)
            member->dispatch(CHANGE);
        member->applySelectionLook(true);
    }
}

// Draws the selection as a bar that grows from a thin line. On a horizontal strip at scale 1, a
// 100 by 100 button has a bar 98 wide: 8 high at y 91 when selected, 1 high at y 99 when not. A
// vertical strip has it at the left edge, 8 or 1 wide. With animate the change is shown only for
// grouped buttons, and without a stage it is applied at once. Without animate only the bar is
// placed and the hover layer keeps its alpha.
void ToolbarButton::applySelectionLook(bool animate) {
    if (!_selectionBar || (_toggleGroup.isEmpty() && animate))
        return;
    const double s = uiScale(), w = frameWidth(), h = frameHeight();
    const bool selected = isSelected();
    double bw, bh, bx, by;
    if (_isHorizontal) {
        bw = std::floor(w - 2);
        bh = selected ? std::floor(8 * s) : 1;
        bx = 1;
        by = selected ? h - 1 - 8 * s : h - 1;
    } else {
        bw = selected ? std::floor(8 * s) : 1;
        bh = std::floor(w - 2);
        bx = 0;
        by = 1;
    }
    if (animate && stage()) {
        TweenUtil::tween(_selectionBar, {{"width", bw}, {"height", bh}, {"x", bx}, {"y", by}}, Slide);
        TweenUtil::fade(_hoverLayer, selected ? 0.05 : 0, Slide);
    } else {
        _selectionBar->setSize(bw, bh);
        _selectionBar->setPosition(bx, by);
        if (animate)
            _hoverLayer->setAlpha(selected ? 0.05 : 0);
    }
}

void ToolbarButton::layoutDecorations() {
    applySelectionLook(false);
    if (!_groupIndicator)
        return;
    const double w = frameWidth(), h = frameHeight();
    if (_isHorizontal) {
        _groupIndicator->setRotation(0);
        _groupIndicator->setPosition(w - _groupIndicator->width(), 0);
    } else {
        _groupIndicator->setRotation(std::numbers::pi / 2);
        // The bounds are read after the rotation, because a quarter turn exchanges width and
        // height. The turn also swings the mark to the left of its origin, so an x of w keeps it
        // inside the right edge.
        const QRectF turned = _groupIndicator->bounds();
        _groupIndicator->setPosition(w, h - turned.height());
    }
}

void ToolbarButton::setIsEnabled(bool enabled) {
    Button::setIsEnabled(enabled);
    for (const auto& icon : {_defaultIcon, _selectedIcon})
        if (icon)
            icon->setAlpha(enabled ? 1 : 0.5);
}

void ToolbarButton::setLabel(const QString& label) {
    // The new label replaces the one that setIsCompact() set aside. Were the flag left on, the
    // next expansion would put the old label back.
    _isCompact = false;
    Button::setLabel(label);
    after(10ms, [this] {
        if (auto* toolbar = owner())
            toolbar->align();
    });
}

void ToolbarButton::setLabelColor(Rgb color) {
    auto format = labelFormats().normal.value_or(display::TextFormat{});
    format.color = color;
    editLabelFormats().normal = format;
}

// A vertical button has no room for text, so it loses its label and returns to the standard width.
// The panel is hidden until trigger() shows it again, and the sub-buttons leave the strip, so an
// align() of the strip also folds an open fan-out.
void ToolbarButton::setIsHorizontal(bool horizontal) {
    _isHorizontal = horizontal;
    if (!horizontal && !label().isEmpty()) {
        Button::setLabel({});
        resetSize();
    }
    if (_toggleComponent)
        _toggleComponent->setVisible(false);
    for (const auto& sub : _subButtons)
        sub->removeFromParent();
    _isFanOutOpen = false;
    layoutDecorations();
}

void ToolbarButton::setSelectedIconTexture(const QString& name) {
    _selectedIcon = _textures->getImage(name, _selectedIconColor);
    _selectedIcon->setTouchable(false);
    editIcons().selected = _selectedIcon;
}

void ToolbarButton::setSelectedIconColor(Rgb color) {
    _selectedIconColor = color;
    if (auto* image = dynamic_cast<display::Quad*>(_selectedIcon.get()))
        image->setColor(color);
}

void ToolbarButton::setDefaultIconColor(Rgb color) {
    _defaultIconColor = color;
    tintIcon(color);
}

void ToolbarButton::setSkinColor(Rgb color) {
    if (_skin)
        _skin->setColor(color);
}

void ToolbarButton::setBackgroundColor(Rgb color) {
    _backgroundColor = color;
    setSkinColor(color);
}

void ToolbarButton::setBackgroundAlpha(double alpha) {
    _backgroundAlpha = alpha;
    if (_skin)
        _skin->setAlpha(alpha);
}

void ToolbarButton::setBorderColor(Rgb color) {
    _borderColor = color;
    if (_border)
        _border->setColor(color);
    if (_groupIndicator)
        _groupIndicator->setColor(color);
}

// The border holds the size used for layout. Before construct() has made it, the standard 100
// times the scale stands in.
double ToolbarButton::frameWidth() const {
    return _border ? _border->width() : 100 * uiScale();
}

double ToolbarButton::frameHeight() const {
    return _border ? _border->height() : 100 * uiScale();
}

// Border, hover layer and skin have to change together. The selection bar keeps its old length
// until the decorations are next laid out.
void ToolbarButton::setBorderWidth(double width) {
    _border->setWidth(width);
    _hoverLayer->setSize(width, _border->height());
    _skin->setWidth(width);
}

// Hides the label and side padding and keeps both for the way back; a button without a label
// cannot be compacted. While compact, label() is empty. Expanding restores the text but not the
// frame's width, which placeRow() sets after measuring the button.
void ToolbarButton::setIsCompact(bool compact) {
    if (compact == _isCompact || (compact && label().isEmpty()))
        return;
    _isCompact = compact;
    if (compact) {
        _wideLabel = label();
        _widePadding = padding();
        Button::setLabel({});
        auto narrow = padding();
        narrow.left = narrow.right = 0;
        setPadding(narrow);
        resetSize();
    } else {
        setPadding(_widePadding);
        Button::setLabel(_wideLabel);
    }
}

void ToolbarButton::resetSize() {
    setBorderWidth(100 * uiScale());
}

Toolbar* ToolbarButton::owner() const {
    return dynamic_cast<Toolbar*>(parent());
}

Ref<ToolbarButton> ToolbarButton::addGroupButton(const QString& iconTexture, const QString& id) {
    auto sub = make<ToolbarButton>(iconTexture);
    sub->setId(id);
    sub->setBorderColor(_borderColor);
    // The handler belongs to the sub-button itself, so a strong reference in it would keep that
    // sub-button alive through its own listener.
    sub->on(TRIGGERED, this, [this, weak = Weak<ToolbarButton>(sub)] {
        if (const auto button = weak.lock())
            onSubButton(*button);
    });
    _subButtons.push_back(sub);
    if (!_groupIndicator) {
        _groupIndicator = addChild(_textures->getImage("drawing-group-indicator", _borderColor));
        _groupIndicator->setTouchable(false);
        layoutDecorations();
    }
    return sub;
}

// Exchanges tool identity rather than position: icon, id and speech change hands while both
// buttons stay where they are. If this button is "pen" and the sub-button "brush", this one ends
// up as "brush" and the fan-out offers "pen". This button's current tint passes to its new icon,
// and the sub-button goes back to its default tint.
void ToolbarButton::trade(ToolbarButton& sub) {
    const auto mine = std::exchange(_defaultIcon, sub._defaultIcon);
    sub.setIcons(mine);
    setIcons(_defaultIcon);
    tintIcon(_iconColor);
    sub.tintIcon(sub._defaultIconColor);
    std::swap(_id, sub._id);
    // The screen reader names the tool that the button now shows.
    const QString speech = this->speech();
    setSpeech(sub.speech());
    sub.setSpeech(speech);
}

// The trade comes before CHANGE, so listeners that read the id get the tool just chosen.
void ToolbarButton::onSubButton(ToolbarButton& sub) {
    const auto self = ref(this);
    trade(sub);
    closeFanOut();
    dispatch(CHANGE);
}

// The silent counterpart of onSubButton(): it trades without sending CHANGE and leaves the fan-out
// as it is. An id that no sub-button has, such as that of the tool already shown, does nothing.
void ToolbarButton::selectSubButton(const QString& id) {
    const auto found = std::ranges::find_if(_subButtons, [&](const auto& sub) { return sub->id() == id; });
    if (found == _subButtons.end())
        return;
    trade(**found);
}

// The sub-buttons join the strip at index 0, beneath its other children, and start at this
// button's place, so they appear to slide out from behind it. At scale 1 they stop at 99, 198 and
// so on above a horizontal strip, or 98, 196 to the right of a vertical one; the steps are shorter
// than a button so that neighbouring borders overlap.
void ToolbarButton::openFanOut() {
    if (_isFanOutOpen || !parent())
        return;
    _isFanOutOpen = true;
    int i = 1;
    for (const auto& sub : _subButtons) {
        parent()->addChildAt(sub, 0);
        sub->setIsHorizontal(_isHorizontal);
        sub->setPosition(x(), y());
        const QPointF target =
            _isHorizontal ? QPointF(x(), y() - (frameHeight() - 1) * i) : QPointF(x() + (frameWidth() - 2) * i, y());
        TweenUtil::moveTo(sub, target.x(), target.y(), Slide);
        ++i;
    }
    if (auto* root = stage())
        root->on(TouchEvent::TOUCH, this, &ToolbarButton::onStageTouchForFanOut);
}

// The sub-buttons slide back behind this button but remain children of the strip. The next opening
// places them afresh.
void ToolbarButton::closeFanOut() {
    if (!_isFanOutOpen)
        return;
    _isFanOutOpen = false;
    for (const auto& sub : _subButtons)
        TweenUtil::moveTo(sub, x(), y(), Slide);
    if (auto* root = stage())
        root->off(TouchEvent::TOUCH, this, &ToolbarButton::onStageTouchForFanOut);
}

// A touch that begins on this button is left to onTouch(), which toggles the fan-out at the
// release. Closing it here as well would make that release open it again.
void ToolbarButton::onStageTouchForFanOut(TouchEvent& event) {
    const auto* began = event.touches.empty() ? nullptr : &event.touches.front();
    if (!began || began->phase != TouchPhase::Began || began->isOn(this))
        return;
    if (std::ranges::any_of(_subButtons, [&](const auto& sub) { return began->isOn(sub.get()); }))
        return;
    closeFanOut();
}

void ToolbarButton::fadeHover(double alpha) {
    TweenUtil::fade(_hoverLayer, alpha);
}

void ToolbarButton::onTouch(TouchEvent& event) {
    // The base class may trigger the button, and a listener may then release or dispose of it;
    // hence the reference here and the check after the call.
    const auto self = ref(this);
    Button::onTouch(event);
    if (isDisposed())
        return;
    const auto* touch = event.touchOn(this);
    if (touch && touch->phase == TouchPhase::Hover) {
        fadeHover(0.1);
    } else if (touch && touch->phase == TouchPhase::Began) {
        if (_defaultIcon)
            tintIcon(_downIconColor);
    } else if (touch && touch->phase == TouchPhase::Ended) {
        tintIcon(isToggle() && !_selectedIcon && _selectedIconColor ? _selectedIconColor : _defaultIconColor);
        if (auto* root = stage(); root && !_subButtons.empty()) {
            // The release must still hit the button or something inside it. A finger that slid off
            // leaves the fan-out as it was.
            auto* hit = root->hitTest(touch->position);
            if (hit && (hit == this || hit->isWithin(this)))
                _isFanOutOpen ? closeFanOut() : openFanOut();
        }
    } else if (touch && touch->phase == TouchPhase::Moved) {
        if (boundsIn(nullptr).contains(touch->position)) {
            fadeHover(0.1);
            tintIcon(_downIconColor);
        } else {
            tintIcon(_defaultIconColor);
        }
    }
    // No touch on the button means that the pointer has gone elsewhere. A selected button in a
    // group keeps a faint tint instead of fading out completely.
    const bool left = !touch || touch->phase == TouchPhase::Ended ||
                      (touch->phase == TouchPhase::Moved && !boundsIn(nullptr).contains(touch->position));
    if (left)
        fadeHover(isSelected() && !_toggleGroup.isEmpty() ? 0.04 : 0);
}

// The panel counts as open until its closing slide has ended, so a trigger during that slide does
// nothing. A button that is not a direct child of a strip has nowhere to open its panel.
void ToolbarButton::trigger() {
    const auto self = ref(this);
    Button::trigger();
    if (isDisposed() || !_toggleComponent)
        return;
    if (auto* toolbar = owner(); toolbar && !_toggleComponent->isOpen()) {
        // Keeps the panel alive through the calls below even if one of them leads to
        // _toggleComponent being replaced.
        const auto component = _toggleComponent;
        _toggleComponent->setVisible(true);
        if (component->speech().isEmpty())
            component->setSpeech(speech());
        toolbar->openCalloutComponent(*component, *this);
        // Opened by the keyboard, it takes the focus in, and is said with the control that has it.
        if (hasFocus() && showsFocus()) {
            Accessibility::sayOpened(*component);
            kit::FocusManager::enterFocus(*component);
        }
    }
}

void ToolbarButton::setToggleComponent(Ref<ToolbarCalloutComponent> component) {
    _toggleComponent = std::move(component);
}

void ToolbarButton::blinkIconColor(Rgb color1, Rgb color2, double speed, bool updateLabelColor) {
    _iconBlink = {color1, color2, speed, true, nullptr};
    _blinkLabel = updateLabelColor;
    blinkLeg(true);
}

void ToolbarButton::blinkBackgroundColor(Rgb color1, Rgb color2, double speed) {
    _backgroundBlink = {color1, color2, speed, true, nullptr};
    blinkLeg(false);
}

// Runs one half of a blink and, through the tween's completion, starts the next. The direction
// comes from the colour now shown: from the first colour it goes to the second, and from any other
// colour to the first. The chain ends when running is cleared or when the icon is not a Quad.
void ToolbarButton::blinkLeg(bool isIcon) {
    Blink& blink = isIcon ? _iconBlink : _backgroundBlink;
    if (!blink.running)
        return;
    auto* target = isIcon ? dynamic_cast<display::Quad*>(_defaultIcon.get()) : _skin.get();
    if (!target)
        return;
    const Rgb towards = target->color() == blink.first ? blink.second : blink.first;
    const TweenHandler next{this, [this, isIcon] { blinkLeg(isIcon); }};
    TweenHandler update;
    if (isIcon && _blinkLabel)
        update = {this, [this] {
                      if (auto* image = dynamic_cast<display::Quad*>(_defaultIcon.get()))
                          setLabelColor(image->color());
                  }};
    blink.tween =
        TweenUtil::toRGB(Weak<Object>(target), towards, blink.speed, next, 0ms, TweenUtil::DefaultTransition, update);
}

void ToolbarButton::stopIconColorBlink() {
    // Cleared before the tween is disposed of, so that a completion arriving late starts no new
    // leg.
    _iconBlink.running = false;
    disposeAndClear(_iconBlink.tween);
    tintIcon(_defaultIconColor);
    setLabelColor(_defaultIconColor);
    _blinkLabel = false;
}

void ToolbarButton::stopBackgroundColorBlink() {
    _backgroundBlink.running = false;
    disposeAndClear(_backgroundBlink.tween);
    setSkinColor(_backgroundColor);
}

// Leaving the group, the stage and the blinks comes first, while the base class and the stage are
// still there to work with. The textures go last, after the base class has finished with the
// images made from them.
void ToolbarButton::onDispose() {
    setToggleGroupName({});
    if (auto* root = stage())
        root->off(TouchEvent::TOUCH, this);
    stopIconColorBlink();
    stopBackgroundColorBlink();
    // Sub-buttons sit beside this button in the strip, not inside it, so they are removed and
    // disposed of one by one. The member is emptied first, so nothing called from the loop finds a
    // half-disposed list.
    for (const auto& sub : std::exchange(_subButtons, {})) {
        sub->removeFromParent();
        sub->dispose();
    }
    _toggleComponent = nullptr;
    Button::onDispose();
    disposeAndClear(_textures);
}

// --- callout components ---

ToolbarCalloutComponent::ToolbarCalloutComponent() = default;

void ToolbarCalloutComponent::construct() {
    Sprite::construct();
    const double s = uiScale();
    _textures = make<TextureManager>();
    _background = addChild(TextureManager::getColorImage(100 * s, 100 * s));
    _frame = addChild(frameImage(*_textures));
    _frame->setSize(100 * s, 100 * s);
    _frame->setColor(_borderColor);
}

double ToolbarCalloutComponent::frameWidth() const {
    return _frame->width();
}

double ToolbarCalloutComponent::frameHeight() const {
    return _frame->height();
}

// The first cell is 100 wide and each further one adds 98, so at scale 1 a panel of three cells
// measures 100 + 2 * 98 = 296. The same holds for the height.
void ToolbarCalloutComponent::layout() {
    const double s = uiScale();
    const double w = (100 + (widthQuad() - 1) * 98) * s, h = (100 + (heightQuad() - 1) * 98) * s;
    _frame->setSize(w, h);
    _background->setSize(w, h);
}

void ToolbarCalloutComponent::setDirection(const QString& direction) {
    if (direction == _direction)
        return;
    _direction = direction;
    layout();
}

void ToolbarCalloutComponent::setBorderColor(Rgb color) {
    _borderColor = color;
    _frame->setColor(color);
}

// Only the axis along the strip is held at 0 or more, which keeps the panel from starting before
// the strip does. The other axis may be negative, as a wide panel on a vertical strip starts out
// to the left.
void ToolbarCalloutComponent::setInitialPosition(double x, double y) {
    if (x < 0 && isHorizontal())
        x = 0;
    if (y < 0 && !isHorizontal())
        y = 0;
    _start = {x, y};
}

// The start position and the frame size must be set beforehand, since the slide's two ends come
// from them. The panel stops with its edge overlapping the strip's by one unit: at scale 1 a panel
// 296 high goes to y -295 above a horizontal strip, and one beside a vertical strip goes to x 99.
void ToolbarCalloutComponent::open() {
    if (_isOpen)
        return;
    _isOpen = true;
    // Ahead of the pages beneath, and beneath any dialog, which keeps its keys.
    nativeStage().on(display::KeyboardEvent::KEY_DOWN, this, &ToolbarCalloutComponent::onKeyDown, {.priority = 1});
    setPosition(_start);
    const double s = uiScale();
    const QPointF target = isHorizontal() ? QPointF(_start.x(), -frameHeight() + 1) : QPointF(100 * s - 1, _start.y());
    TweenUtil::moveTo(this, target.x(), target.y(), Slide);
    // The listener can still be attached from an earlier opening, while the touch that closed the
    // panel is held down. Checking _touchStage avoids adding it twice.
    if (auto* root = stage(); root && !_touchStage) {
        _touchStage = root;
        // Ahead of everything beneath, so that the touch that closes the panel reaches nothing else.
        root->on(TouchEvent::TOUCH, this, &ToolbarCalloutComponent::onStageTouch, {.capture = true});
    }
}

// Closes the panel on a touch that begins outside it, and keeps that whole touch from everything
// beneath. The touch's id is held in _closingTouch until it ends; -1 means that there is none.
// Other touches pass through unhandled in the meantime.
void ToolbarCalloutComponent::onStageTouch(TouchEvent& event) {
    if (event.touches.empty())
        return;
    if (_closingTouch >= 0) {
        // The rest of the touch that closed the panel: a canvas beneath must not draw its moves or take its end.
        if (const Touch* rest = event.touchWithId(_closingTouch)) {
            event.stopPropagation();
            if (rest->phase == TouchPhase::Ended) {
                _closingTouch = -1;
                if (!_isOpen)
                    stopWatchingTouches();
            }
        }
        return;
    }
    const auto& touch = event.touches.front();
    if (_isOpen && touch.phase == TouchPhase::Began && !touch.isOn(this)) {
        // Set before close(), which looks at it to decide whether the stage listener has to stay.
        _closingTouch = touch.id;
        event.stopPropagation();
        close();
    }
}

// Uses the remembered stage, because a panel whose slide has ended is off the display list and
// stage() would give null.
void ToolbarCalloutComponent::stopWatchingTouches() {
    if (const auto root = std::exchange(_touchStage, nullptr).lock())
        root->off(TouchEvent::TOUCH, this, &ToolbarCalloutComponent::onStageTouch);
}

void ToolbarCalloutComponent::onKeyDown(display::KeyboardEvent& event) {
    if (event.key != Key::Escape || event.isRepeat || event.isDefaultPrevented() || !_isOpen)
        return;
    event.preventDefault();
    event.stopImmediatePropagation();
    close();
}

// _isOpen stays true until the slide back has ended and the panel has left the strip, so open() is
// ignored until then. Only the Escape listener goes at once.
void ToolbarCalloutComponent::close() {
    if (!_isOpen)
        return;
    nativeStage().off(display::KeyboardEvent::KEY_DOWN, this, &ToolbarCalloutComponent::onKeyDown);
    // The keyboard goes back to the button that opened the panel.
    kit::FocusManager::returnFocus(*this);
    // Closed by a key or from code, there is no touch left to swallow. After an outside touch, the
    // listener stays for the rest of that touch.
    if (_closingTouch < 0)
        stopWatchingTouches();
    TweenUtil::moveTo(this, _start.x(), _start.y(), Slide, {this, [this] {
                                                                removeFromParent();
                                                                _isOpen = false;
                                                            }});
}

void ToolbarCalloutComponent::onDispose() {
    _closingTouch = -1;
    stopWatchingTouches();
    if (auto* root = stage())
        root->off(TouchEvent::TOUCH, this);
    disposeAndClear(_textures);
    Sprite::onDispose();
}

// --- the strip ---

Toolbar::Toolbar(const QString& direction) : _direction(direction) {}

void Toolbar::construct() {
    Sprite::construct();
    _textures = make<TextureManager>();
    _background = addChild(TextureManager::getColorImage(10, 10));
    _frame = addChild(frameImage(*_textures));
    _frame->setColor(_borderColor);
    once(ADDED_TO_STAGE, this, &Toolbar::onAddedToStage);
}

void Toolbar::onAddedToStage() {
    stage()->on(display::Stage::RESIZE, this, &Toolbar::align);
    align();
    after(100ms, &Toolbar::align);
}

// A group name makes the button a toggle whatever isToggle says. The group is set first, and
// setIsToggle() then has its final say on the tint.
Ref<ToolbarButton> Toolbar::createButtonInFirstGroup(const QString& icon, bool isToggle, const QString& group) {
    auto button = make<ToolbarButton>(icon);
    button->setBorderColor(_borderColor);
    button->setToggleGroupName(group);
    button->setIsToggle(isToggle || !group.isEmpty());
    return addButtonToFirstGroup(button);
}

Ref<ToolbarButton> Toolbar::createButtonInFirstGroup(Ref<display::DisplayObject> icon, bool isToggle,
                                                     const QString& group) {
    auto button = make<ToolbarButton>(std::move(icon));
    button->setBorderColor(_borderColor);
    button->setToggleGroupName(group);
    button->setIsToggle(isToggle || !group.isEmpty());
    return addButtonToFirstGroup(button);
}

Ref<ToolbarButton> Toolbar::createButtonInSecondGroup(const QString& icon, bool isToggle, const QString& group) {
    auto button = make<ToolbarButton>(icon);
    button->setBorderColor(_borderColor);
    button->setToggleGroupName(group);
    button->setIsToggle(isToggle || !group.isEmpty());
    return addButtonToSecondGroup(button);
}

// The layout follows 10 ms later, so the button has no settled position when this returns. The
// second group is laid out at once.
Ref<ToolbarButton> Toolbar::addButtonToFirstGroup(Ref<ToolbarButton> button) {
    _firstGroup.push_back(button);
    button->setIsHorizontal(isHorizontal());
    addChild(button);
    after(10ms, &Toolbar::layout);
    return button;
}

Ref<ToolbarButton> Toolbar::addButtonToSecondGroup(Ref<ToolbarButton> button) {
    _secondGroup.push_back(button);
    button->setIsHorizontal(isHorizontal());
    addChild(button);
    layout();
    return button;
}

// Where the strip belongs for the present _isOpen, on the stage or just past its edge. On a stage
// 800 high at scale 1, a horizontal strip lies at y 701 when open and 901 when closed; a vertical
// one lies at x -1 or -101. The -1 hides the outer border, for which align() makes the strip 2
// units longer than the stage. Off the stage the result is the zero point.
QPointF Toolbar::position() const {
    const auto* root = stage();
    if (!root)
        return {};
    const QSizeF size = root->stageSize();
    if (isHorizontal())
        return _isOpen ? QPointF(-1, size.height() - _frame->height() + 1)
                       : QPointF(-1, size.height() + _frame->height() + 1);
    return _isOpen ? QPointF(-1, topOffset()) : QPointF(-_frame->width() - 1, topOffset());
}

// Off the stage this does nothing: the state stays as it was and onComplete is not called.
// setIsOpen() is the way to choose the state beforehand.
void Toolbar::open(double speed, Callback<> onComplete) {
    if (!stage())
        return;
    _isOpen = true;
    slide(speed, std::move(onComplete));
}

void Toolbar::close(double speed, Callback<> onComplete) {
    if (!stage())
        return;
    // Changed before slide(), which takes its target from position() and so from this flag.
    _isOpen = false;
    slide(speed, std::move(onComplete));
}

void Toolbar::slide(double seconds, Callback<> onComplete) {
    const QPointF target = position();
    _glide.to(target.x(), target.y(), seconds, std::move(onComplete));
}

// Before the strip is on the stage the wish is only recorded, and the align() that runs when it is
// added places it without a slide.
void Toolbar::setIsOpen(bool open) {
    if (open == _isOpen)
        return;
    if (!stage()) {
        _isOpen = open;
        return;
    }
    open ? this->open() : close();
}

void Toolbar::align() {
    auto* root = stage();
    if (!root)
        return;
    const double s = uiScale();
    const QSizeF size = root->stageSize();
    const QSizeF strip = isHorizontal() ? QSizeF(size.width() + 2, 100 * s) : QSizeF(100 * s, size.height() + 2);
    _background->setSize(strip.width(), strip.height());
    _frame->setSize(strip.width(), strip.height());
    // A slide under way goes on to where the strip belongs in the new size, not to where it belonged in the old one.
    if (const QPointF place = position(); !_glide.redirect(place.x(), place.y()))
        setPosition(place);
    // Comes after the strip has been placed, because placeButtons() subtracts the strip's own y
    // for the second group.
    layout();
    // Comes after the layout, so that selection bars and group marks are drawn for the widths that
    // placeRow() has just set.
    for (auto* group : {&_firstGroup, &_secondGroup})
        for (const auto& button : *group)
            button->setIsHorizontal(isHorizontal());
}

void Toolbar::layout() {
    if (!stage())
        return;
    placeButtons();
}

// Places both groups in a row and returns whether they overlap. At scale 1, first-group buttons
// 100 and 150 wide go to x 0 and 99 and end at 248. On a stage 1000 wide, two second-group buttons
// of 100 are placed from the right, starting at 1004, at x 904 and then 805, which leaves the
// limit at 806. As 248 is not greater than 806, the row fits; groups that just touch fit too.
bool Toolbar::placeRow() {
    const double s = uiScale();
    const auto front = [this](const Ref<ToolbarButton>& button) {
        if (button->parent() != this)
            addChild(button);
        else
            setChildIndex(button, numChildren() - 1);
    };
    const auto fit = [&](const Ref<ToolbarButton>& button) {
        front(button);
        // Brings the button's width up to date before it is read. The half unit of tolerance keeps
        // a rounding difference from passing for a wide label.
        button->validate();
        if (button->width() > 100 * s + 0.5)
            button->setBorderWidth(button->width());
        else if (button->isCompact())
            button->resetSize();
    };
    double cursor = 0;
    for (const auto& button : _firstGroup) {
        fit(button);
        button->setPosition(cursor, 0);
        cursor = button->x() + button->frameWidth() - 1;
    }
    const double firstEnd = cursor + roomAfterFirstGroup();
    cursor = stage()->stageSize().width() + 4 * s;
    for (auto it = _secondGroup.rbegin(); it != _secondGroup.rend(); ++it) {
        const auto& button = *it;
        fit(button);
        button->setPosition(cursor - button->frameWidth(), 0);
        cursor = button->x() + 1;
    }
    return firstEnd > cursor;
}

void Toolbar::placeButtons() {
    const double s = uiScale();
    const QSizeF size = stage()->stageSize();
    const auto front = [this](const Ref<ToolbarButton>& button) {
        if (button->parent() != this)
            addChild(button);
        else
            setChildIndex(button, numChildren() - 1);
    };
    if (isHorizontal()) {
        // Where the groups would meet, the first group's labelled buttons show only their icons, the last first.
        for (const auto& button : _firstGroup)
            button->setIsCompact(false);
        // placeRow() stands first in the condition on purpose: it also runs after the last button
        // has been compacted, so that change is placed too. Each pass compacts one more button and
        // measures again, stopping as soon as the row fits. Expanding all of them beforehand lets
        // labels return when the stage grows.
        for (auto it = _firstGroup.rbegin(); placeRow() && it != _firstGroup.rend(); ++it)
            (*it)->setIsCompact(true);
        return;
    }
    int i = 0;
    for (const auto& button : _firstGroup) {
        front(button);
        button->setPosition(0, (button->frameHeight() - 1) * i++);
    }
    // The second group is counted up from the bottom of the stage, then converted to the strip's
    // coordinates. With two buttons, a stage 800 high, scale 1 and the strip at y -1, start is 800
    // - 196 + 1 = 605, and the buttons go to 606 and 705.
    const double count = static_cast<double>(_secondGroup.size());
    const double start = std::round(size.height() - count * 98 * s) + 1;
    const double top = std::floor(y());
    i = 0;
    for (const auto& button : _secondGroup) {
        front(button);
        button->setPosition(0, start + (button->frameHeight() - 1) * i++ - top);
    }
}

void Toolbar::hideButton(ToolbarButton& button) {
    button.removeFromParent();
}

// The buttons turn first, so that labels are already gone when align() lays out a vertical strip.
// Off the stage only the orientation is passed on.
void Toolbar::setDirection(const QString& direction) {
    _direction = direction;
    for (auto* group : {&_firstGroup, &_secondGroup})
        for (const auto& button : *group)
            button->setIsHorizontal(isHorizontal());
    if (stage())
        align();
}

void Toolbar::setBorderColor(Rgb color) {
    _borderColor = color;
    _frame->setColor(color);
}

// Prepares the panel and opens it. The direction goes in before the start position, which is
// clamped according to it, and layout() is called in any case because setDirection() skips it when
// nothing changed.
void Toolbar::openCalloutComponent(ToolbarCalloutComponent& component, const ToolbarButton& button) {
    const double s = uiScale();
    // Just beneath the background, so that the panel slides out from behind the strip.
    addChildAt(ref(&component), childIndex(_background.get()));
    component.setBorderColor(_borderColor);
    component.setDirection(_direction);
    component.layout();
    // The panel is centred on its button in whole cells. At scale 1, a panel three cells wide over
    // a button at x 297 starts at 297 - 98 = 199. On a vertical strip the same panel starts at x
    // -200, so its right edge, at 96, is still behind the strip.
    if (isHorizontal())
        component.setInitialPosition(button.x() - std::floor(component.widthQuad() / 2) * 98 * s, 0);
    else
        component.setInitialPosition(-(component.widthQuad() - 1) * 100 * s,
                                     button.y() - std::floor(component.heightQuad() / 2) * 98 * s);
    component.open();
}

// The resize listener is removed while stage() can still be reached, and the textures are disposed
// of only after the base class has finished.
void Toolbar::onDispose() {
    if (auto* root = stage())
        root->off(display::Stage::RESIZE, this);
    _firstGroup.clear();
    _secondGroup.clear();
    Sprite::onDispose();
    disposeAndClear(_textures);
}

} // namespace lm::drawing
