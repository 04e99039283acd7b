/*
 * Signals the end of a store, after any chained stores. `complete` starts one chained controller's
 * store and is called again by that store's promise, until no step is left and the slots fire.
 * `completeLater` builds a promise whose delayed command does the work and then makes the first
 * `complete` call.
 */
#include "slides/controllers/slides_data_controller_promise.h"

namespace lm::slides {

SlidesDataControllerPromise& SlidesDataControllerPromise::onComplete(const Callback<Ref<SlideData>>& slot) {
    storeSlot(ON_COMPLETE, slot);
    return *this;
}

SlidesDataControllerPromise& SlidesDataControllerPromise::chain(Weak<ISlideDataController> controller) {
    _steps.push_back(std::move(controller));
    return *this;
}

void SlidesDataControllerPromise::complete() {
    if (_isComplete || isDisposed())
        return;
    while (!_steps.empty()) {
        const auto controller = _steps.front().lock();
        // Removed before its store runs, so that the next `complete` goes on with the following
        // step. A controller that no longer exists is skipped.
        _steps.pop_front();
        if (!controller)
            continue;
        controller->store(_slide)->onComplete({this, [this] { complete(); }});
        return;
    }
    // Set before the slots run, so that a `complete` called from a slot does nothing. `self` keeps
    // the promise alive if a slot drops the last other reference.
    _isComplete = true;
    const auto self = ref(this);
    execCommand(ON_COMPLETE, _slide);
    dispose();
}

void SlidesDataControllerPromise::onDispose() {
    _slide = nullptr;
    _steps.clear();
    AbstractPromise::onDispose();
}

Ref<SlidesDataControllerPromise> completeLater(const Ref<SlideData>& slide, std::function<void()> work, Millis delay) {
    const auto promise = make<SlidesDataControllerPromise>(slide);
    // The promise keeps its command, so a strong reference in it would form a cycle.
    const Weak<SlidesDataControllerPromise> weak = promise;
    promise->setExecutionDelay(delay);
    promise->setCommand([weak, work = std::move(work)] {
        const auto held = weak.lock();
        if (!held || held->isDisposed())
            return;
        if (work)
            work();
        held->complete();
    });
    promise->execute();
    return promise;
}

} // namespace lm::slides
