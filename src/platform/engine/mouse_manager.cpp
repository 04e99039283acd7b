/*
 * Native mouse events enter through `relay`, which records the pointer and has `updateHover` find
 * the entity under it. Out and over events go out there, before the relayed event itself reaches
 * the entity. `onFrame` repeats the hover test without a native event.
 */
#include "platform/engine/mouse_manager.h"

#include "platform/display/native_stage.h"
#include "platform/engine/view.h"

namespace lm::engine {

using display::MouseEvent;

MouseManager::MouseManager(display::NativeStage& stage) {
    // Static because the listeners keep references to its elements after the constructor returns.
    static constexpr std::pair<EventType<MouseEvent>, MouseEvent3D::Type> RELAYED[] = {
        {MouseEvent::MOUSE_MOVE, MouseEvent3D::MOUSE_MOVE},     {MouseEvent::MOUSE_DOWN, MouseEvent3D::MOUSE_DOWN},
        {MouseEvent::MOUSE_UP, MouseEvent3D::MOUSE_UP},         {MouseEvent::CLICK, MouseEvent3D::CLICK},
        {MouseEvent::DOUBLE_CLICK, MouseEvent3D::DOUBLE_CLICK}, {MouseEvent::MOUSE_WHEEL, MouseEvent3D::MOUSE_WHEEL}};
    for (const auto& types : RELAYED)
        stage.on(types.first, this, [this, &types](MouseEvent& event) { relay(event, types.second); });
    // With no pointer nothing can be hit, so the hovered entity gets its `MOUSE_OUT`, at position
    // (0, 0).
    stage.on(display::NativeStage::MOUSE_LEAVE, this, [this] {
        _pointer.reset();
        updateHover();
    });
}

void MouseManager::addViewLayer(View& view) {
    // Keeps a view in the list once; adding it again moves it to the top.
    removeViewLayer(view);
    _layers.emplace(_layers.begin(), &view);
}

void MouseManager::removeViewLayer(View& view) {
    std::erase_if(_layers, [&view](const Weak<View>& layer) { return !layer || layer == &view; });
}

void MouseManager::onFrame() {
    if (std::ranges::any_of(_layers, [](const Weak<View>& view) { return view && view->forceMouseMove(); }))
        updateHover();
}

void MouseManager::relay(const MouseEvent& event, const MouseEvent3D::Type& type) {
    const display::DisplayObject* target = event.targetObject();
    // Over any other target the pointer is cleared, which ends the hover and relays nothing.
    const bool isOverView = target && dynamic_cast<const View*>(target->parent());
    _pointer = isOverView ? std::optional(event.stagePosition) : std::nullopt;
    const std::optional<Hit> hit = updateHover();
    // A press on empty space clears the entry, so the click that follows reaches no one.
    if (type == MouseEvent3D::MOUSE_DOWN)
        _pressed = hit ? hit->entity : nullptr;
    const bool isClick = type == MouseEvent3D::CLICK || type == MouseEvent3D::DOUBLE_CLICK;
    // Pressing on A and releasing over B gives B the `MOUSE_UP` but no `CLICK`.
    if (hit && (!isClick || _pressed == hit->entity.get()))
        hit->entity->dispatchEvent(MouseEvent3D(type, *hit, event.stagePosition, event.delta));
}

std::optional<Hit> MouseManager::updateHover() {
    std::optional<Hit> hit;
    for (const Weak<View>& view : _layers) {
        // The first hit wins; a view where nothing is hit lets the next one down be asked.
        if (!hit && _pointer && view && view->stage() && view->visible() && view->pickingEnabled())
            hit = view->mousePicker().pick(*view, view->globalToLocal(*_pointer));
    }

    const Ref<Entity> entered = hit ? hit->entity : nullptr;
    // `_hovered` changes before any dispatch, so a listener that leads back here finds the new
    // state. An entity that has since died locks to null and gets no out event.
    const Ref<Entity> left = std::exchange(_hovered, entered).lock();
    const QPointF position = _pointer.value_or(QPointF());
    if (left && left != entered)
        left->dispatchEvent(MouseEvent3D(MouseEvent3D::MOUSE_OUT, Hit{left}, position));
    if (entered && entered != left)
        entered->dispatchEvent(MouseEvent3D(MouseEvent3D::MOUSE_OVER, *hit, position));
    return hit;
}

} // namespace lm::engine
