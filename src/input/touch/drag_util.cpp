/*
 * Makes views follow a touch in two ways. A draggable view gets one manager in a shared list,
 * which waits on the view for a touch to begin, follows it by its id and tells the listeners; it
 * stays listed until the view is made undraggable or a lookup finds the view gone. The one-off
 * drag listens on the stage instead, keeps itself alive and goes at the first release. The first
 * computes each position from the point of the grab, the second adds up the movements.
 */
#include "input/touch/drag_util.h"

#include "platform/core/global.h"
#include "platform/display/native_stage.h"

namespace lm {

using display::DisplayObject;
using display::Touch;
using display::TouchEvent;
using display::TouchPhase;

namespace {

/// The persistent drag of one view.
class DragManager : public Object {
public:
    explicit DragManager(DisplayObject& view) : view(&view) { view.on(TouchEvent::TOUCH, this, &DragManager::onTouch); }

    Weak<DisplayObject> view;
    DragUtil::Bounds bounds;
    Weak<IDragListener> callbackListener;

private:
    static constexpr int Idle = -1;

    // While idle it accepts only a touch that begins on the view. From then on it asks for that
    // touch's id alone, so a second finger cannot take over the drag.
    void onTouch(const TouchEvent& event) {
        if (!view->parent())
            return;
        const Touch* touch =
            _touchId == Idle ? event.touchOn(view.get(), TouchPhase::Began) : event.touchOn(view.get(), {}, _touchId);
        if (!touch)
            return;
        const QPointF location = touch->locationIn(view->parent());
        if (touch->phase == TouchPhase::Began) {
            _touchId = touch->id;
            // Keeps the grabbed point under the pointer: a view at (100, 50) grabbed at (110, 60)
            // stores (10, 10), and a pointer at (150, 80) then puts it at (140, 70).
            _grabOffset = location - view->position();
            tell(&IDragListener::onDragStart);
        } else if (touch->phase == TouchPhase::Moved) {
            view->setPosition(clamped(location - _grabOffset));
            tell(&IDragListener::onDrag);
        } else if (touch->phase == TouchPhase::Ended) {
            _touchId = Idle;
            tell(&IDragListener::onDragStop);
        }
    }

    // With an x of 0 and a width of 200, -15 becomes 0 and 250 becomes 200. If the least exceeds
    // the greatest, the greatest wins.
    QPointF clamped(QPointF point) const {
        if (!bounds)
            return point;
        return {std::min(std::max(point.x(), bounds->x()), bounds->width()),
                std::min(std::max(point.y(), bounds->y()), bounds->height())};
    }

    // A listener must also derive from `Object`, since the reference cast throws otherwise. A view
    // that is its own listener too hears each step twice.
    void tell(void (IDragListener::*step)(DisplayObject&)) {
        if (auto* own = dynamic_cast<IDragListener*>(view.get()))
            (own->*step)(*view);
        const auto listener = callbackListener.lock();
        if (listener && !dynamic_cast<Object&>(*listener).isDisposed())
            (*listener.*step)(*view);
    }

    int _touchId = Idle;
    QPointF _grabOffset;
};

/// A drag that lasts until the next release.
class DragHandler : public Object {
public:
    DragHandler(DisplayObject& view, DragUtil::Handler onMove, DragUtil::Handler onRelease, bool movesView)
        : _view(ref(&view)), _parent(view.parent()), _onMove(std::move(onMove)), _onRelease(std::move(onRelease)),
          _movesView(movesView) {
        auto& stage = *view.stage();
        _grabOffset = view.globalToLocal(stage.nativeStage().mousePosition() - stage.position());
        stage.on(TouchEvent::TOUCH, this, &DragHandler::onTouch);
    }

protected:
    void construct() override { holdSelf(); }

private:
    void onTouch(TouchEvent& event) {
        const auto* stage = dynamic_cast<const DisplayObject*>(event.currentTarget());
        if (const Touch* ended = event.touchOn(stage, TouchPhase::Ended)) {
            dispose();
            if (_view->parent())
                _pointer = ended->locationIn(_view->parent());
            follow(*ended, _pointer - _grabOffset, event, _onRelease);
        } else if (const Touch* moved = event.touchOn(stage, TouchPhase::Moved)) {
            _pointer = moved->locationIn(_parent.get());
            follow(*moved, _pointer, event, _onMove);
        }
    }

    // The handler runs after the view has moved. Without `_movesView` it is still told where the
    // view would go: at (40, 40), a movement of (5, -2) gives (45, 38).
    void follow(const Touch& touch, QPointF pointer, TouchEvent& event, const DragUtil::Handler& handler) {
        const QPointF movement = touch.movementIn(nullptr);
        const QPointF position = _view->position() + movement;
        if (_movesView)
            _view->setPosition(position);
        handler(*_view, position, pointer, movement, event);
    }

    Ref<DisplayObject> _view;
    Weak<DisplayObject> _parent;
    DragUtil::Handler _onMove, _onRelease;
    bool _movesView;
    QPointF _grabOffset, _pointer;
};

Global<std::vector<Ref<DragManager>>> managers;

// Clears out the managers of vanished views on each lookup, as nothing else removes them. Null
// means that the view is not draggable.
Ref<DragManager> managerOf(const DisplayObject& view) {
    std::erase_if(*managers, [](const auto& manager) { return manager->isDisposed() || !manager->view; });
    const auto found = std::ranges::find_if(*managers, [&](const auto& manager) { return manager->view == &view; });
    return found == managers->end() ? nullptr : *found;
}

} // namespace

void DragUtil::dragUntilRelease(DisplayObject& view, Handler onMove, Handler onRelease, bool autoUpdatePosition) {
    // The handler's constructor dereferences the stage, so for a view off the stage neither
    // callback is ever called.
    if (view.stage())
        make<DragHandler>(view, std::move(onMove), std::move(onRelease), autoUpdatePosition);
}

void DragUtil::makeDragable(DisplayObject& view, const Bounds& bounds, const Weak<IDragListener>& listener) {
    if (managerOf(view))
        return;
    const auto& manager = managers->emplace_back(make<DragManager>(view));
    manager->bounds = bounds;
    manager->callbackListener = listener;
}

void DragUtil::makeUnDragable(DisplayObject& view) {
    if (const auto manager = managerOf(view)) {
        // A drag in progress stops here without `onDragStop`.
        manager->dispose();
        std::erase(*managers, manager);
    }
}

void DragUtil::changeBounds(DisplayObject& view, const Bounds& bounds) {
    if (const auto manager = managerOf(view))
        manager->bounds = bounds;
}

void DragUtil::setListenerObject(DisplayObject& view, const Weak<IDragListener>& listener) {
    if (const auto manager = managerOf(view))
        manager->callbackListener = listener;
}

} // namespace lm
