/*
 * Keeps one record per finger, and one for the mouse, and raises a touch event when a record
 * changes. `begin` and a hovering `move` go through `aim`, which finds the target anew; a pressed
 * `move` and `end` keep the path from the press, so a drag stays with its object. Records are
 * updated before listeners run, since these may call back into the router.
 */
#include "platform/display/input/touch_router.h"

#include "platform/core/errors.h"
#include "platform/display/input/pointer_path.h"
#include "platform/display/stage.h"

#include <QLineF>

namespace lm::display {
namespace {

constexpr Millis MultiTapTime = 300ms;
constexpr double MultiTapDistance = 25;

// Takes the event by value, so turning off bubbling leaves the caller's event alone.
void tellAlone(const std::vector<Ref<DisplayObject>>& objects, TouchEvent event) {
    event.setBubbles(false);
    for (const auto& object : objects)
        guarded([&] { object->dispatchEvent(event); });
}

} // namespace

Touch* TouchRouter::find(int id) {
    const auto found = std::ranges::find(_touches, id, &Touch::id);
    return found == _touches.end() ? nullptr : &*found;
}

bool TouchRouter::isDown(int id) {
    return find(id) && find(id)->phase != TouchPhase::Hover;
}

void TouchRouter::begin(int id, QPointF position, Modifiers modifiers) {
    // Its release got lost; whoever waits for that must not wait for ever.
    if (isDown(id))
        end(id, find(id)->position, modifiers, true);
    // A press finds what is under it now: a change since the last frame (a thumb its value moved, a list that grew)
    // is laid out first, rather than taking the place where it was last drawn.
    _stage.dispatch(Stage::VALIDATE);
    aim({id, TouchPhase::Began, position, position, countTap(position), Clock::now()}, modifiers);
}

void TouchRouter::move(int id, QPointF position, Modifiers modifiers) {
    Touch* touch = find(id);
    if (isDown(id)) {
        // A pressed pointer that has not moved raises nothing.
        if (position == touch->position)
            return;
        touch->phase = TouchPhase::Moved;
        touch->previousPosition = std::exchange(touch->position, position);
        touch->timestamp = Clock::now();
        // Passes a copy, because a listener may change the list that `touch` points into.
        raise(Touch(*touch), modifiers);
    } else if (id == MouseId) {
        // Only the mouse can move without being pressed; a finger that never began is ignored.
        aim({id, TouchPhase::Hover, position, touch ? touch->position : position, 0, Clock::now()}, modifiers);
    }
}

void TouchRouter::end(int id, QPointF position, Modifiers modifiers, bool isCancelled) {
    if (!isDown(id))
        return;
    Touch ended = *find(id);
    ended.phase = TouchPhase::Ended;
    ended.previousPosition = std::exchange(ended.position, position);
    ended.timestamp = Clock::now();
    ended.isCancelled = isCancelled;
    // The mouse's record lives on as hovering, a finger's goes. Both happen before the event, so a
    // listener finds the touch already up.
    if (id == MouseId)
        find(id)->phase = TouchPhase::Hover;
    else
        std::erase_if(_touches, [id](const Touch& touch) { return touch.id == id; });
    raise(ended, modifiers);
    // During the press the path stayed with the first object, so the mouse now looks for what is
    // really beneath it, unless a listener has started a new press.
    if (id == MouseId && !isDown(id))
        move(id, position, modifiers);
}

void TouchRouter::leave() {
    // A pressed mouse keeps its touch when it leaves, so that a drag can go on.
    if (!find(MouseId) || isDown(MouseId))
        return;
    Touch gone = *find(MouseId);
    // The path is emptied before the event is built, so the objects left find no touch on them in
    // it.
    const auto left = onlyOn(std::exchange(gone.path, {}), {});
    std::erase_if(_touches, [](const Touch& touch) { return touch.id == MouseId; });
    tellAlone(left, eventFor(gone, {}));
}

QString TouchRouter::cursor() const {
    const auto mouse = std::ranges::find(_touches, MouseId, &Touch::id);
    return mouse == _touches.end() ? QString() : cursorOn(mouse->path);
}

// Taps at 0, 200 and 400 ms in one place count 1, 2 and 3: by 400 the first has expired, but the
// second carries its count on. The latest tap near enough decides.
int TouchRouter::countTap(QPointF position) {
    std::erase_if(_recentTaps, [](const Tap& tap) { return Clock::now() - tap.time > MultiTapTime; });
    int count = 1;
    for (const Tap& tap : _recentTaps)
        if (QLineF(tap.position, position).length() <= MultiTapDistance)
            count = tap.count + 1;
    _recentTaps.push_back({position, Clock::now(), count});
    return count;
}

void TouchRouter::aim(Touch touch, Modifiers modifiers) {
    // Outside the stage a touch is still recorded, but with an empty path and so without a target.
    const bool isInside = QRectF({}, _stage.stageSize()).contains(touch.position);
    touch.path = pathOf(isInside ? _stage.hitTest(touch.position) : nullptr);
    // A known record, such as the hovering mouse, is replaced first; objects that are no longer on
    // its path then hear of it, before the new target does.
    if (Touch* known = find(touch.id))
        tellAlone(onlyOn(std::exchange(*known, touch).path, touch.path), eventFor(touch, modifiers));
    else
        _touches.push_back(touch);
    raise(touch, modifiers);
}

void TouchRouter::raise(const Touch& touch, Modifiers modifiers) {
    TouchEvent event = eventFor(touch, modifiers);
    // A target that has left the stage still gets its touch, and so do the ancestors that it left behind.
    const auto objects = onlyOn(touch.path, {});
    std::vector<Ref<DisplayObject>> starts;
    // Usually the target is the one start and bubbling does the rest. If a button was taken out of
    // its panel, the button is one start and the panel, still on the stage, the next. If the panel
    // went with the button inside, bubbling from the button covers it, and the search goes on to
    // the stage.
    for (const auto& object : objects)
        if (starts.empty() || !starts.back()->stage())
            if (std::ranges::none_of(starts, [&](const auto& start) { return start->isWithin(object.get()); }))
                starts.push_back(object);
    for (const auto& start : starts)
        guarded([&] { start->dispatchEvent(event); });
}

TouchEvent TouchRouter::eventFor(const Touch& changed, Modifiers modifiers) const {
    // The changed touch comes first, which `touchOn` relies on, and is passed in because an ended
    // one may have left the list.
    std::vector<Touch> touches{changed};
    for (Touch other : _touches) {
        // A resting mouse has no part in what fingers do.
        if (other.id == changed.id || other.phase == TouchPhase::Hover)
            continue;
        // Changes a copy, not the record. With both positions equal, `movementIn` gives zero for a
        // touch that did not move.
        other.phase = TouchPhase::Stationary;
        other.previousPosition = other.position;
        touches.push_back(std::move(other));
    }
    return TouchEvent(std::move(touches), modifiers);
}

} // namespace lm::display
