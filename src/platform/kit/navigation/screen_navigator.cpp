#include "platform/kit/navigation/screen_navigator.h"

#include "platform/core/errors.h"
#include "platform/display/animation/tween.h"
#include "platform/display/stage.h"
#include "platform/kit/layout/layout.h"

namespace lm::kit {

Screen::Screen() = default;

void Screen::draw() {
    if (isSet(explicitWidth()) && isSet(explicitHeight()))
        return;
    const auto keptAlive = children();
    std::vector<DisplayObject*> items;
    for (const auto& child : keptAlive)
        items.push_back(child.get());
    setMeasuredSize(extentOf(items));
}

ScreenNavigator::ScreenNavigator() {
    followChildren();
}

void ScreenNavigator::initialize() {
    Control::initialize();
    stage()->on(display::Stage::RESIZE, this, [this] {
        invalidate(Invalid::Size);
        // Screens that listen to the same resize find their size up to date.
        validate();
    });
}

void ScreenNavigator::setTransition(ScreenTransition transition, double seconds, const QString& ease) {
    _transition = transition;
    _seconds = seconds;
    _ease = ease;
}

void ScreenNavigator::removeScreen(const QString& id) {
    finishTransition();
    _items.erase(id);
    _trail.removeAll(id);
    if (id != _active.id || !_active.screen)
        return;
    takeAway(std::exchange(_active, {}));
    dispatch(CHANGE);
}

void ScreenNavigator::removeAllScreens() {
    while (!_items.empty())
        removeScreen(QString(_items.begin()->first));
}

Ref<DisplayObject> ScreenNavigator::showScreen(const QString& id) {
    const auto keptAlive = ref(this);
    while (_isInTransition && id != _active.id)
        finishTransition();
    if (_active.screen && id == _active.id)
        return _active.screen;
    const auto item = _items.find(id);
    const Ref<DisplayObject> screen = item == _items.end() ? nullptr : item->second->getScreen();
    if (!screen)
        throw Error(QString("ScreenNavigator: there is no screen \"%1\".").arg(id));

    validate();
    const qsizetype visited = _trail.indexOf(id);
    _trail = _trail.mid(0, visited) << id;
    _leaving = std::exchange(_active, {id, screen, item->second->keepsScreen()});
    if (const auto page = as<Screen>(screen)) {
        page->_owner = this;
        page->_screenID = id;
    }
    sizeActiveScreen();
    _isInTransition = true;
    addChild(screen);
    invalidate(Invalid::Data);
    validate();

    // Each listener may show yet another screen, which ends this transition.
    const auto isCurrent = [&] { return _isInTransition && _active.screen == screen; };
    if (isCurrent())
        dispatch(TRANSITION_START);
    if (isCurrent())
        dispatch(CHANGE);
    if (isCurrent())
        playTransition(visited >= 0);
    return screen;
}

void ScreenNavigator::playTransition(bool isGoingBack) {
    if (_transition == ScreenTransition::None)
        return finishTransition();
    const bool fades = _transition == ScreenTransition::Fade;
    const double distance =
        !_leaving.screen ? 0 : std::max(actualWidth(), _leaving.screen->width()) * (isGoingBack ? -1 : 1);
    const auto showStep = [this, fades, distance](double progress) {
        fades ? _active.screen->setAlpha(progress) : _active.screen->setX(roundHalfUp(distance * (1 - progress)));
        if (_leaving.screen)
            fades ? _leaving.screen->setAlpha(1 - progress) : _leaving.screen->setX(roundHalfUp(-distance * progress));
    };
    showStep(0);
    if (_leaving.screen)
        _leaving.screen->setTouchable(false);

    // A first screen has nothing to push away, and is complete with the next frame.
    constexpr double Instant = 0.001;
    _tween = make<display::Tween>(this, fades || _leaving.screen ? _seconds : Instant, _ease);
    _tween->animate([] { return 0.0; }, showStep, 1);
    _tween->onComplete = {this, &ScreenNavigator::finishTransition};
    display::animationClock().add(_tween);
}

void ScreenNavigator::finishTransition() {
    if (!std::exchange(_isInTransition, false))
        return;
    const Shown left = std::exchange(_leaving, {});
    if (const auto tween = std::exchange(_tween, nullptr)) {
        display::animationClock().remove(tween);
        for (const auto& screen : {_active.screen, left.screen}) {
            if (!screen)
                continue;
            screen->setAlpha(1);
            screen->setX(0);
            screen->setTouchable(true);
        }
    }
    dispatch(TRANSITION_COMPLETE);
    if (left.screen != _active.screen)
        takeAway(left);
}

void ScreenNavigator::takeAway(const Shown& shown) {
    if (!shown.screen)
        return;
    removeChild(shown.screen);
    if (const auto page = as<Screen>(shown.screen))
        page->_owner = nullptr;
    if (!shown.isKept)
        shown.screen->dispose();
}

void ScreenNavigator::sizeActiveScreen() {
    const auto screen = as<Control>(_active.screen);
    if (!screen)
        return;
    if (_autoSize == AutoSize::Stage)
        return screen->setSize(actualWidth(), actualHeight());
    screen->setSize(valueOr(explicitWidth(), screen->explicitWidth()),
                    valueOr(explicitHeight(), screen->explicitHeight()));
    if (const auto page = as<Screen>(screen))
        page->followChildren();
}

void ScreenNavigator::draw() {
    if (_autoSize == AutoSize::Stage && stage())
        setMeasuredSize(stage()->stageSize());
    sizeActiveScreen();
    const QSizeF content = measure(_active.screen.get());
    if (_autoSize == AutoSize::Content && _active.screen)
        setMeasuredSize(content);
    setClipRect(_clipContent ? std::optional(localBounds()) : std::nullopt);
}

void ScreenNavigator::onDispose() {
    disposeAndClear(_tween);
    _isInTransition = false;
    takeAway(std::exchange(_leaving, {}));
    _active.isKept = false;
    takeAway(std::exchange(_active, {}));
    _items.clear();
    Control::onDispose();
}

} // namespace lm::kit
