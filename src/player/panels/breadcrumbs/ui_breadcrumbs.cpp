/*
 * Shows the path to a selected element as a row of overlapping buttons: one active button for the
 * last name and a pool of inactive ones for those before it. New names are stored, `apply` fills
 * the buttons and `align` works out their targets and starts the movement; names given off the
 * stage wait until the trail arrives there. The active button's tween drives the rest, centring
 * the row at each step and fitting the shadow at the end. A press leaves as a notification.
 */
#include "player/panels/breadcrumbs/ui_breadcrumbs.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/stage.h"
#include "shell/modules/application_module.h"
#include "shell/panels.h"
#include "theme/lumetras_fonts.h"

namespace lm::player {

namespace {

constexpr double MoveSeconds = 0.6;

} // namespace

// The active form has no hover picture, so `_hover` stays null there and code that touches it must
// check first.
ActiveButton::ActiveButton(TextureManager& textures, bool isActive) {
    const double s = uiScale();
    setIsFocusEnabled(false);
    if (isActive) {
        _background = textures.getScale3Image("breadcrumbs-active", 12 * s, 8 * s);
        setMinWidth(200 * s);
        setPadding({.top = 0, .right = 40 * s, .bottom = 0, .left = 40 * s});
        editLabelFormats().normal =
            display::TextFormat{.font = LumetrasFonts::bmfMyriadPro, .size = 32 * s, .color = 0xFFFFFF};
        editSkins() = {.normal = _background};
    } else {
        _background = textures.getScale3Image("breadcrumbs-inactive-up", 10 * s, 10 * s);
        _hover = textures.getScale3Image("breadcrumbs-inactive-hover", 10 * s, 10 * s);
        setMinWidth(160 * s);
        setPadding({.top = 0, .right = 50 * s, .bottom = 0, .left = 32 * s});
        editLabelFormats().normal =
            display::TextFormat{.font = LumetrasFonts::bmfMyriadPro, .size = 32 * s, .color = 0x454D54};
        editSkins() = {.normal = _background, .hover = _hover, .down = _hover};
    }
}

// This is the width drawn at the moment, which lags behind the button's actual width while the
// skin is stretching.
double ActiveButton::backgroundWidth() const {
    return _background->width();
}

// Takes the height at once but lets the width grow by a tween, unless the button is hidden or off
// the stage, where nobody would see it.
void ActiveButton::layOutSkin(DisplayObject& skin) {
    skin.setPosition(0, 0);
    if (skin.height() != actualHeight())
        skin.setHeight(actualHeight());
    const double target = actualWidth();
    if (_background->width() == target && (!_hover || _hover->width() == target))
        return;
    if (_isHidden || !stage()) {
        _background->setWidth(target);
        if (_hover)
            _hover->setWidth(target);
        return;
    }
    // A stretch already on its way to this width is left running; otherwise each further layout
    // would start it again from the beginning.
    if (_stretch && !_stretch->isComplete() && _stretch->compareProperties({{"width", target}}))
        return;
    labelRenderer().setAlpha(0);
    disposeAndClear(_stretch);
    disposeAndClear(_stretchHover);
    _stretch = TweenUtil::animate(_background, "width", target, 0.4,
                                  {this,
                                   [this] {
                                       disposeAndClear(_labelFade);
                                       // The label returns after the stretch, 50 ms later for each
                                       // place in the row, so the crumb with id 3 waits 150 ms.
                                       _labelFade = TweenUtil::fade(&labelRenderer(), 1, 0.4, {}, Millis(id * 50));
                                   }},
                                  0ms, TweenUtil::DefaultTransition, {this, &ActiveButton::step});
    if (_hover)
        _stretchHover = TweenUtil::animate(_hover, "width", target, 0.4);
}

void ActiveButton::step() {
    setX(roundHalfUp(x()));
    onTweenCallback();
}

// Besides moving the button, the tween enables it when it ends, which undoes the disabling in
// `apply`. It therefore runs even for a button that already stands at its target.
void ActiveButton::move(double seconds) {
    if (_move && !_move->isComplete() && _move->compareProperties({{"x", double(newX)}, {"y", 0}}))
        return;
    disposeAndClear(_move);
    _move = TweenUtil::tween(this, {{"x", double(newX)}, {"y", 0}}, seconds,
                             {this,
                              [this] {
                                  setIsEnabled(true);
                                  onTweenedCallback();
                              }},
                             0ms, TweenUtil::DefaultTransition, {this, &ActiveButton::step});
}

void ActiveButton::showCrumb() {
    _isHidden = false;
    // A hide still on its way must not make the crumb invisible once it ends.
    disposeAndClear(_hideMove);
    setVisible(true);
    disposeAndClear(_fade);
    _fade = TweenUtil::fade(this, 1, 0.4);
}

// The hidden flag is set first because `layOutSkin` reads it. Dropping `_move` also keeps its end
// from enabling a crumb that is going away, and the flag is tested once more before the crumb
// turns invisible.
void ActiveButton::hideCrumb() {
    _isHidden = true;
    setLabel({});
    disposeAndClear(_fade);
    disposeAndClear(_move);
    _fade = TweenUtil::fade(this, 0, 0.3);
    disposeAndClear(_hideMove);
    _hideMove = TweenUtil::moveTo(this, 0, 0, 0.3, {this, [this] {
                                                        if (_isHidden)
                                                            setVisible(false);
                                                    }});
}

void ActiveButton::onDispose() {
    for (auto* tween : {&_move, &_fade, &_hideMove, &_stretch, &_stretchHover, &_labelFade})
        disposeAndClear(*tween);
    onTweenCallback = {};
    onTweenedCallback = {};
    data = nullptr;
    kit::Button::onDispose();
}

UIBreadcrumbs::UIBreadcrumbs() : _textures(make<TextureManager>()) {
    const double s = uiScale();
    _shadow = addChild(_textures->getScale3Image("breadcrumbs-shadow", 20 * s, 24 * s));
    _shadow->setPosition(-6 * s, -4 * s);
    _shadow->setTouchable(false);
    _active = make<ActiveButton>(*_textures);
    _active->onTweenCallback = {this, &UIBreadcrumbs::centre};
    _active->onTweenedCallback = {this, &UIBreadcrumbs::fitShadow};
    _active->on(kit::Button::TRIGGERED, this, [this] { onCrumb(*_active); });
    once(ADDED_TO_STAGE, this, &UIBreadcrumbs::onFirstStage);
    NotificationCenter::addEventListener(NotificationCenter::ON_HTML_PANEL_RESIZE, this, &UIBreadcrumbs::centre);
}

// Runs for the first arrival only; later ones reach the inner listener, which lays the names out
// again.
void UIBreadcrumbs::onFirstStage() {
    stage()->on(display::Stage::RESIZE, this, &UIBreadcrumbs::centre);
    addChild(_active);
    on(ADDED_TO_STAGE, this, [this] {
        if (!_crumbs.isEmpty())
            apply();
    });
    if (!_crumbs.isEmpty())
        apply();
}

void UIBreadcrumbs::setBreadcrumb(const std::optional<std::vector<Ref<animator::ElementBase>>>& path) {
    _path = path;
    if (!path) {
        _crumbs.clear();
        removeFromParent();
        return;
    }
    _crumbs.clear();
    // A null element becomes an empty text and is not skipped, so names and path elements keep the
    // same index.
    for (const auto& element : *path)
        _crumbs << (element ? element->name() : QString());
    if (stage())
        apply();
}

void UIBreadcrumbs::setCrumbs(const QStringList& texts) {
    // Without a path the inactive crumbs carry null data, so pressing one names no element.
    _path.reset();
    _crumbs = texts;
    if (stage())
        apply();
}

// Of the names A, B and C, C goes to the active button and A and B to the first two pooled crumbs,
// while any further pooled crumbs are hidden. The pool grows on demand and does not shrink. Crumbs
// stay disabled until their move ends.
void UIBreadcrumbs::apply() {
    const int n = int(_crumbs.size());
    if (n == 0)
        return;
    const double s = uiScale();
    _active->setLabel(_crumbs.back());
    _active->editPadding().left = (n > 1 ? 60 : 40) * s;
    _active->validate();
    for (int i = 0; i < n - 1; ++i) {
        if (i >= int(_pool.size())) {
            const auto crumb = addChild(make<InActiveButton>(*_textures));
            crumb->setAlpha(0);
            crumb->id = i;
            crumb->on(kit::Button::TRIGGERED, this, [this, crumb = crumb.get()] { onCrumb(*crumb); });
            _pool.push_back(crumb);
        }
        const auto& crumb = _pool[i];
        if (i > 0)
            crumb->editPadding().left = 54 * s;
        crumb->setLabel(_crumbs[i]);
        crumb->data = _path && i < int(_path->size()) ? (*_path)[i] : nullptr;
        crumb->validate();
        crumb->isActive = true;
        crumb->setIsEnabled(false);
    }
    for (int i = n - 1; i < int(_pool.size()); ++i) {
        _pool[i]->hideCrumb();
        _pool[i]->isActive = false;
        _pool[i]->setIsEnabled(false);
    }
    align();
}

// Neighbours overlap by 40 design pixels. At scale 1, crumbs 200 and 180 wide stand at 0 and 160,
// and the active button at 160 + 140 = 300. Earlier crumbs get higher child indices and so lie
// over the later ones; the shadow is sent to the back last, which puts it beneath the active
// button.
void UIBreadcrumbs::align() {
    const int n = int(_crumbs.size());
    const double s = uiScale();
    double x = 0;
    int placed = 0;
    for (int i = 0; i < n - 1 && i < int(_pool.size()) && _pool[i]->isActive; ++i) {
        const auto& crumb = _pool[i];
        setChildIndex(crumb, std::min(numChildren() - 1, (n - 1) - i));
        if (i > 0)
            x += _pool[i - 1]->width() - 40 * s;
        crumb->editPadding().left = (i == 0 ? 30 : 60) * s;
        crumb->newX = toInt(x);
        crumb->showCrumb();
        crumb->move(MoveSeconds);
        placed = i + 1;
    }
    setChildIndex(_active, 0);
    setChildIndex(_shadow, 0);
    disposeAndClear(_shadowFade);
    _shadowFade = TweenUtil::fade(_shadow, 0, 0.01);
    if (placed > 0)
        x += _pool[placed - 1]->width() - 40 * s;
    _active->newX = toInt(x);
    _active->id = n - 1;
    _active->move(MoveSeconds);
}

void UIBreadcrumbs::fitShadow() {
    const double s = uiScale();
    // The shadow starts 6 to the left of the row, so 6 of the extra 18 make up for that and 12
    // reach past the right end. With the active button at 300 and 200 wide, the width is 518.
    _shadow->setWidth(_active->x() + _active->backgroundWidth() + 6 * s + 12 * s);
    disposeAndClear(_shadowFade);
    _shadowFade = TweenUtil::fade(_shadow, 1, 0.4);
}

// An open HTML panel narrows the space to what lies right of it. For a row 500 wide on a stage of
// 1920, x is 710; with a panel ending at 400 it is 400 + 510 = 910.
void UIBreadcrumbs::centre() {
    if (!stage())
        return;
    const double w = _active->x() + _active->backgroundWidth();
    const double stageWidth = stage()->stageWidth();
    const auto* module = ApplicationModule::instance();
    const auto panel = module ? module->htmlPanel() : nullptr;
    if (panel && !panel->isHidden() && !panel->isCollapsed()) {
        const double right = panel->right();
        setX(right + std::floor((stageWidth - right - w) / 2));
    } else {
        setX(std::floor((stageWidth - w) / 2));
    }
}

// The active crumb sends neither a sender nor an element, while an inactive one sends the trail
// and its own element, so listeners can tell the two apart.
void UIBreadcrumbs::onCrumb(ActiveButton& crumb) {
    const bool isActive = &crumb == _active.get();
    NotificationCenter::dispatchEvent(isActive ? Weak<Object>() : Weak<Object>(this),
                                      NotificationCenter::BREADCRUMB_SELECTED, isActive ? nullptr : crumb.data);
}

void UIBreadcrumbs::onDispose() {
    NotificationCenter::bus().offAll(this);
    // The resize listener is taken off while `stage()` can still be asked for, before the sprite
    // itself is disposed.
    if (auto* s = stage())
        s->off(display::Stage::RESIZE, this);
    disposeAndClear(_shadowFade);
    _active->dispose();
    display::Sprite::onDispose();
    _textures->dispose();
}

} // namespace lm::player
