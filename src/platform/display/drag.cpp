/*
 * Lets one object at a time follow the native stage's pointer. `startDrag` ends any former drag
 * and creates a `Dragging`, which listens for mouse moves and sets the object's position until it
 * is disposed.
 */
#include "platform/display/drag.h"

#include "platform/core/global.h"
#include "platform/display/container.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"

namespace lm::display {
namespace {

class Dragging final : public Object {
public:
    Dragging(DisplayObject& object, bool lockCenter, const std::optional<QRectF>& bounds)
        : _object(&object), _bounds(bounds) {
        // Pointer at 50 and object at 40 give a grab of 10, so a move to 70 puts the object at 60.
        // Otherwise the grab stays zero.
        if (!lockCenter)
            _grab = pointerInParent() - object.position();
    }

    void construct() override { nativeStage().on(MouseEvent::MOUSE_MOVE, this, &Dragging::follow); }

    DisplayObject* object() const { return _object.get(); }

private:
    QPointF pointerInParent() const {
        const QPointF pointer = nativeStage().mousePosition();
        const DisplayObject* object = _object.get();
        return object && object->parent() ? object->parent()->globalToLocal(pointer) : pointer;
    }

    void follow() {
        DisplayObject* object = _object.get();
        if (!object)
            return;
        QPointF at = pointerInParent() - _grab;
        if (_bounds) {
            // The inner maximum keeps the limits ordered, as `std::clamp` requires; a negative
            // width pins the object to the left edge.
            at.setX(std::clamp(at.x(), _bounds->left(), std::max(_bounds->left(), _bounds->right())));
            at.setY(std::clamp(at.y(), _bounds->top(), std::max(_bounds->top(), _bounds->bottom())));
        }
        object->setPosition(at);
    }

    // Weak, so a drag does not keep its object alive.
    Weak<DisplayObject> _object;
    std::optional<QRectF> _bounds;
    QPointF _grab;
};

Global<Ref<Dragging>> current;

} // namespace

void startDrag(DisplayObject& object, bool lockCenter, const std::optional<QRectF>& bounds) {
    stopDrag();
    current = make<Dragging>(object, lockCenter, bounds);
}

void stopDrag() {
    disposeAndClear(*current);
}

DisplayObject* draggedObject() {
    return *current ? (*current)->object() : nullptr;
}

} // namespace lm::display
