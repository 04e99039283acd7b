/*
 * Handles a thumbnail drag from start to landing. While a ghost is held, a frame listener scrolls
 * the list whenever the ghost nears a side, and the release removes that listener and schedules a
 * fade. A drop that changes the order cancels the pending fade, moves the slide and flies the
 * ghost to its new place instead. Either way the ghost leaves through removeGhost() when its tween
 * ends.
 */
#include "slides/list/slides_list_item_renderer_controller.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "platform/display/stage.h"
#include "slides/list/horizontal_layouts.h"
#include "slides/list/slide_item_renderer.h"
#include "slides/list/slides_list.h"

namespace lm::slides {

SlidesListItemRendererController::SlidesListItemRendererController(SlidesList* list, Ref<SmoothHorizontalLayout> layout)
    : _list(list), _layout(std::move(layout)) {}

void SlidesListItemRendererController::onStartDrag(const Ref<SlideItemRenderer>& ghost) {
    _ghost = ghost;
    const auto list = _list.lock();
    if (!list)
        return;
    // Taking off the former listener first keeps a second start from scrolling twice per frame.
    list->off(display::DisplayObject::ENTER_FRAME, _frameListener);
    _frameListener = list->on(display::DisplayObject::ENTER_FRAME, this, &SlidesListItemRendererController::autoScroll);
}

void SlidesListItemRendererController::onDragStopped(const Ref<SlideItemRenderer>& ghost) {
    if (const auto list = _list.lock())
        list->off(display::DisplayObject::ENTER_FRAME, _frameListener);
    _isScrolling = false;
    // A different ghost still on the stage goes at once, since the field is about to lose it.
    if (_ghost && _ghost != ghost && _ghost->stage())
        _ghost->removeFromParent(true);
    _ghost = ghost;
    _fadeTimer.cancel();
    // The short delay leaves moveItemTo() time to cancel the fade and take over the ghost.
    _fadeTimer = after(20ms, [this, ghost] {
        TweenUtil::fade(ghost, 0, FadeSeconds, {this, [this, ghost] { removeGhost(ghost); }});
    });
}

void SlidesListItemRendererController::removeGhost(const Ref<SlideItemRenderer>& ghost) {
    if (!ghost)
        return;
    ghost->removeFromParent(true);
    // The field may already hold the ghost of a newer drag, which must stay.
    if (_ghost == ghost)
        _ghost = nullptr;
}

void SlidesListItemRendererController::moveItemTo(const Ref<SlideData>& slide, int index, QPointF dropPoint,
                                                  const Ref<SlideItemRenderer>& ghost) {
    const auto list = _list.lock();
    if (!list || !_slides || !list->dataProvider())
        return;
    const int from = list->dataProvider()->indexOf(slide);
    if (from < 0 || from == index)
        return;
    // `index` is a gap counted with the slide still in place, and taking the slide out shifts
    // later gaps down by one. From 2, gap 5 becomes 4, while gap 3 becomes 2, which is no move.
    const auto inVector = std::ranges::find(*_slides, slide);
    if (inVector != _slides->end() && inVector - _slides->begin() < index)
        --index;
    // A move that changes nothing leaves the ghost to its fade.
    if (index == from)
        return;
    if (ghost)
        _fadeTimer.cancel();
    // The layout gets the drop point before the move, and `newItemPosition` is read after it. The
    // last two calls clear this state again.
    _layout->insertItemOrgPosition(slide, dropPoint);
    list->moveSlide(from, index, ghost != nullptr);
    if (ghost) {
        ghost->setAlpha(1);
        const QPointF target = _layout->newItemPosition;
        const auto* parent = ghost->parent();
        const QPointF local = parent ? parent->globalToLocal(target) : target;
        TweenUtil::moveTo(ghost, local.x(), local.y(), GhostGlideSeconds,
                          {this, [this, ghost] { removeGhost(ghost); }});
    }
    _layout->setTweenAnimations(false);
    _layout->insertItemOrgPosition(nullptr, std::nullopt);
}

void SlidesListItemRendererController::autoScroll() {
    const auto list = _list.lock();
    _isScrolling = false;
    if (!list || !_ghost)
        return;
    const double gx = _ghost->x();
    const QRectF bounds = list->boundsIn(nullptr);
    const double u = uiScale();
    // The inner test on each side overrides the outer one. At scale 1 with bounds from 0 to 800, a
    // ghost at 80 gives -5, at 30 gives -10, at 700 gives 5 and at 740 gives 10.
    double step = 0;
    if (gx < bounds.left() + 100 * u)
        step = -5;
    if (gx < bounds.left() + 50 * u)
        step = -10;
    if (gx > bounds.right() - 120 * u)
        step = 5;
    if (gx > bounds.right() - 70 * u)
        step = 10;
    _scrollStep = step;
    if (step == 0)
        return;
    _isScrolling = true;
    const double position = list->horizontalScrollPosition();
    const double maximum = list->maxHorizontalScrollPosition();
    const double next = position + step;
    // A step that would overshoot lands on the limit and counts as not scrolling: position 3 with
    // step -5 goes to 0. A list already at the limit falls through to the last branch and stays
    // put.
    if (step < 0 && next < 0 && position != 0) {
        list->setHorizontalScrollPosition(0);
        _isScrolling = false;
    } else if (step > 0 && next > maximum && position != maximum) {
        list->setHorizontalScrollPosition(maximum);
        _isScrolling = false;
    } else if ((step < 0 && next >= 0) || (step > 0 && next <= maximum)) {
        list->setHorizontalScrollPosition(next);
    } else {
        _isScrolling = false;
    }
}

void SlidesListItemRendererController::onDispose() {
    if (const auto list = _list.lock())
        list->off(display::DisplayObject::ENTER_FRAME, _frameListener);
    _list = nullptr;
    _ghost = nullptr;
    _slides = nullptr;
    _layout = nullptr;
    Object::onDispose();
}

} // namespace lm::slides
