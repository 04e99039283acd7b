/*
 * Decides which gestures a touch belongs to when it begins, and hands them its later steps. The
 * object hit is climbed through its hierarchy, and the matching gestures are stored weakly under
 * the touch's id; a touch that hit nothing has no entry, so its later steps are ignored. Gestures
 * register themselves here and use the same adapters to learn whether two targets are related.
 * Listeners may change the touches during delivery, so it works on copies or on entries already
 * taken out.
 */
#include "platform/gestures/touch_manager.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/gestures/gesture.h"

namespace lm::gestures {

TouchManager& touchManager() {
    return singleton<TouchManager>();
}

void TouchManager::setInputAdapter(Ref<InputAdapter> adapter) {
    // Without this, installing the current adapter again would dispose it.
    if (adapter == _inputAdapter)
        return;
    disposeAndClear(_inputAdapter);
    _inputAdapter = std::move(adapter);
    if (_inputAdapter) {
        // The manager must be known before `init`, which starts the listening.
        _inputAdapter->setTouchesManager(this);
        _inputAdapter->init();
    }
}

void TouchManager::addHitTester(Ref<HitTester> tester, int priority) {
    // Adding a tester again moves it to its new priority instead of listing it twice.
    removeHitTester(tester);
    // Keeps the list descending, with equals in order of arrival: a new 5 among 10, 5 and 0 goes
    // between 5 and 0.
    const auto place = std::ranges::upper_bound(_hitTesters, priority, std::greater(), &RankedTester::priority);
    _hitTesters.insert(place, {std::move(tester), priority});
}

void TouchManager::removeHitTester(const Ref<HitTester>& tester) {
    std::erase_if(_hitTesters, [&](const RankedTester& entry) { return entry.tester == tester; });
}

void TouchManager::addDisplayListAdapter(Ref<DisplayListAdapter> adapter) {
    std::erase_if(_displayListAdapters, [&](const auto& other) { return other->className() == adapter->className(); });
    _displayListAdapters.insert(_displayListAdapters.begin(), std::move(adapter));
}

void TouchManager::setIsEnabled(bool isEnabled) {
    // Set before the cancelling, so that a listener to it cannot begin a new touch and keep the
    // loop going.
    _isEnabled = isEnabled;
    if (!isEnabled)
        cancelAllTouches();
}

bool TouchManager::onTouchBegin(int id, QPointF location, const Ref<Object>& possibleTarget) {
    onTouchCancel(id);
    const Ref<Object> target = _isEnabled ? hitTest(location, possibleTarget) : nullptr;
    if (!target)
        return false;

    ActiveTouch active{{id, location, location, location}};
    // The gestures are fixed here for the whole touch; one made later does not join it.
    const std::vector<Ref<Gesture>> all = gestures();
    // Objects form the outer loop, so every gesture on an inner object comes before those on its
    // parents.
    for (const Ref<Object>& object : hierarchyOf(*target)) {
        for (const Ref<Gesture>& gesture : all) {
            if (gesture->target() == object)
                active.gestures.emplace_back(gesture);
        }
    }
    // Stored before delivery, so that a listener can already cancel this touch; the local copy
    // outlives the entry.
    _touches[id] = active;
    deliver(active, &Gesture::touchBegan);
    return true;
}

void TouchManager::onTouchMove(int id, QPointF location) {
    const auto found = _touches.find(id);
    // A report without movement is dropped, which keeps `previousLocation` at the last real step.
    if (found == _touches.end() || found->second.touch.location == location)
        return;
    Touch& touch = found->second.touch;
    touch.previousLocation = std::exchange(touch.location, location);
    deliver(ActiveTouch(found->second), &Gesture::touchMoved);
}

void TouchManager::onTouchEnd(int id, QPointF location) {
    // The lift may come at a new place. Passing it on as a move first lets a swipe or drag count
    // its last stretch.
    onTouchMove(id, location);
    finish(id, &Gesture::touchEnded);
}

void TouchManager::onTouchCancel(int id) {
    finish(id, &Gesture::touchCancelled);
}

void TouchManager::cancelAllTouches() {
    while (!_touches.empty())
        onTouchCancel(_touches.begin()->first);
}

void TouchManager::finish(int id, Step step) {
    // The entry leaves the map before the gestures hear of it, so a listener that cancels the same
    // id finds nothing and `cancelAllTouches` comes to an end.
    if (const auto entry = _touches.extract(id))
        deliver(entry.mapped(), step);
}

void TouchManager::deliver(const ActiveTouch& active, Step step) {
    // A listener that throws must not leave the other gestures with a touch that never ends.
    for (const Weak<Gesture>& entry : active.gestures) {
        // The strong reference keeps the gesture alive during the call, even if a listener drops
        // it.
        if (const Ref<Gesture> gesture = entry.lock())
            guarded([&] { (*gesture.*step)(active.touch); });
    }
}

Ref<Object> TouchManager::hitTest(QPointF location, const Ref<Object>& possibleTarget) const {
    for (const RankedTester& entry : _hitTesters) {
        if (Ref<Object> hit = entry.tester->hitTest(location, possibleTarget))
            return hit;
    }
    return possibleTarget;
}

const DisplayListAdapter* TouchManager::adapterFor(const Object& object) const {
    const auto found =
        std::ranges::find_if(_displayListAdapters, [&](const auto& each) { return each->accepts(object); });
    return found != _displayListAdapters.end() ? found->get() : nullptr;
}

std::vector<Ref<Object>> TouchManager::hierarchyOf(Object& object) const {
    const DisplayListAdapter* adapter = adapterFor(object);
    return adapter ? adapter->getHierarchy(object) : std::vector{ref(&object)};
}

bool TouchManager::areRelated(Object& first, Object& second) const {
    // Either object may be the outer one, so both directions are tried, each with the adapter that
    // accepts the outer object.
    const auto holds = [this](const Object& outer, Object& inner) {
        const DisplayListAdapter* adapter = adapterFor(outer);
        return adapter && adapter->contains(outer, inner);
    };
    return &first == &second || holds(first, second) || holds(second, first);
}

void TouchManager::add(Gesture& gesture) {
    // Entries of dead or disposed gestures are cleared out here, whenever a new one registers.
    std::erase_if(_gestures, [](const Weak<Gesture>& entry) { return !entry || entry->isDisposed(); });
    _gestures.emplace(_gestures.begin(), &gesture);
}

std::vector<Ref<Gesture>> TouchManager::gestures() const {
    std::vector<Ref<Gesture>> living;
    for (const Weak<Gesture>& entry : _gestures) {
        // A disposed gesture may still be held by someone, so being alive is not enough.
        if (Ref<Gesture> gesture = entry.lock(); gesture && !gesture->isDisposed())
            living.push_back(std::move(gesture));
    }
    return living;
}

void TouchManager::onDispose() {
    // Input stops first, while the testers and touches it reports to are still there.
    disposeAndClear(_inputAdapter);
    _hitTesters.clear();
    _displayListAdapters.clear();
    _touches.clear();
    Object::onDispose();
}

} // namespace lm::gestures
