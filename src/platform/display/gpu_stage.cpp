/*
 * Feeds the GPU stage from the native stage and runs its frames. Listeners set up in `construct`
 * follow the window's size, pass keys on, and hand mouse and finger positions, converted by
 * `fromNative`, to the touch router. The router turns them into touches and supplies the cursor
 * that the native stage shows where its own objects ask for none. `nextFrame` then drives the
 * animation, apart from the input.
 */
#include "platform/display/gpu_stage.h"

#include "platform/core/global.h"
#include "platform/display/animation/animation_clock.h"
#include "platform/display/input/mouse_router.h"
#include "platform/display/input/touch_router.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/window.h"

namespace lm::display {
namespace {

// Weak, so that this entry does not keep a stage alive.
Global<Weak<GpuStage>> latest;

} // namespace

GpuStage::GpuStage(NativeStage& nativeStage)
    : Stage(ref(&nativeStage.window()), runtime::PaintLayer::Depth::Stage2D), _nativeStage(ref(&nativeStage)),
      _touches(std::make_unique<TouchRouter>(*this)) {}

GpuStage::~GpuStage() = default;

// When the latest stage is disposed the answer is null, even if an earlier one still lives.
GpuStage* GpuStage::current() {
    GpuStage* stage = latest.get().get();
    return stage && !stage->isDisposed() ? stage : nullptr;
}

void GpuStage::construct() {
    Stage::construct();
    latest = this;
    // Early, so that the program's own listeners find both stages at the new size.
    _nativeStage->on(RESIZE, this, [this] { setViewPort({{}, _nativeStage->stageSize()}); }, {.priority = 1});
    _nativeStage->on(KeyboardEvent::KEY_DOWN, this, &GpuStage::passKeyOn);
    _nativeStage->on(KeyboardEvent::KEY_UP, this, &GpuStage::passKeyOn);
    listenToPointers();
}

void GpuStage::listenToPointers() {
    const auto onMouse = [this](const EventType<MouseEvent>& type, auto route) {
        _nativeStage->on(type, this, [this, route](const MouseEvent& event) {
            // Such a finger also arrives as a `TouchPointEvent`; taking both would make two
            // touches of it.
            if (event.isFromTouch)
                return;
            // Routing comes first, because it may change the object under the mouse and with it
            // the cursor read next.
            route(fromNative(event.stagePosition), event.modifiers);
            _nativeStage->_mouse->setCursorBeneath(_touches->cursor());
        });
    };
    // The mouse shares the router with the fingers, whose ids start at 1, so it needs an id of its
    // own.
    constexpr int Mouse = TouchRouter::MouseId;
    onMouse(MouseEvent::MOUSE_DOWN, [this](QPointF point, Modifiers held) { _touches->begin(Mouse, point, held); });
    onMouse(MouseEvent::MOUSE_MOVE, [this](QPointF point, Modifiers held) { _touches->move(Mouse, point, held); });
    onMouse(MouseEvent::MOUSE_UP, [this](QPointF point, Modifiers held) { _touches->end(Mouse, point, held); });
    _nativeStage->on(NativeStage::MOUSE_LEAVE, this, [this] { _touches->leave(); });
    _nativeStage->on(MouseEvent::MOUSE_WHEEL, this,
                     [this](MouseEvent& event) { targetAt(fromNative(event.stagePosition))->dispatchEvent(event); });

    _nativeStage->on(TouchPointEvent::TOUCH_BEGIN, this, [this](const TouchPointEvent& event) {
        _touches->begin(event.id, fromNative(event.stagePosition));
    });
    _nativeStage->on(TouchPointEvent::TOUCH_MOVE, this, [this](const TouchPointEvent& event) {
        _touches->move(event.id, fromNative(event.stagePosition));
    });
    _nativeStage->on(TouchPointEvent::TOUCH_END, this, [this](const TouchPointEvent& event) {
        _touches->end(event.id, fromNative(event.stagePosition), {}, event.isCancelled);
    });
}

// The broadcast already reaches the listening objects one by one; with bubbling on, an ancestor
// would hear the key again from its descendants. The flag is put back because the native stage's
// dispatch goes on with this same event.
void GpuStage::passKeyOn(Event& event) {
    const bool bubbles = event.bubbles();
    event.setBubbles(false);
    broadcast(event);
    event.setBubbles(bubbles);
}

void GpuStage::nextFrame() {
    // Keeps the stage alive to the end of the frame, even if a listener drops the last other
    // reference.
    const auto self = ref(this);
    const double seconds = takeElapsedSeconds();
    // The order matters: listeners and animations change things first, and VALIDATE then lets the
    // tree lay out the result within the same frame.
    enterFrame(seconds);
    animationClock().advanceTime(seconds);
    dispatch(VALIDATE);
}

void GpuStage::setViewPort(const QRectF& viewPort) {
    // The position is set even when the size stays, so a stage can be moved without a resize.
    setPosition(viewPort.topLeft());
    if (viewPort.size() != stageSize())
        resize(viewPort.size());
}

} // namespace lm::display
