/*
 * Extends the general command history with a current instance, an on/off switch and disposal on
 * the DISPOSE_ALL notification. Constructing a history makes it the current one.
 */
#include "drawcanvas/commands/canvas_history.h"

#include "drawcanvas/mementos/events.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/core/global.h"

namespace lm::drawcanvas {
namespace {

Global<Weak<CanvasHistory>> current;

} // namespace

CanvasHistory* CanvasHistory::instance() {
    return (*current).get();
}

void CanvasHistory::setInstance(CanvasHistory* history) {
    *current = Weak<CanvasHistory>(history);
}

void CanvasHistory::construct() {
    CommandHistory::construct();
    setInstance(this);
    // The handle is needed in onDispose to remove this listener, whose callback captures this.
    _disposeAll =
        NotificationCenter::addLightListener(DrawCanvasNotificationType::DISPOSE_ALL, {this, [this] { dispose(); }});
}

void CanvasHistory::add(Ref<ICommand> command) {
    if (_isActive)
        CommandHistory::add(std::move(command));
}

void CanvasHistory::addAndExecute(Ref<ICommand> command, Callback<> callback) {
    if (_isActive)
        CommandHistory::addAndExecute(std::move(command), std::move(callback));
}

void CanvasHistory::discard(const Ref<ICommand>& command) {
    // A command inside a live macro is left alone; with no holder, or a disposed one, nobody else
    // keeps it, so it is disposed here.
    const auto holder = command->parentMacro();
    if (holder && !holder->isDisposed())
        return;
    command->dispose();
}

void CanvasHistory::onDispose() {
    NotificationCenter::removeLightListener(DrawCanvasNotificationType::DISPOSE_ALL, _disposeAll);
    CommandHistory::onDispose();
    // A history made current later must survive the disposal of this one.
    if ((*current).get() == this)
        *current = nullptr;
}

} // namespace lm::drawcanvas
