#pragma once

#include "foundation/react/abstract_promise.h"
#include "slides/controllers/slide_data_controller.h"

#include <deque>

namespace lm::slides {

/// Tells that a store into one slide has finished. Its slots run once, with the slide, and a slot added after that is
/// never called. The promise disposes itself once it has completed.
class SlidesDataControllerPromise final : public AbstractPromise {
public:
    static constexpr Action<Ref<SlideData>> ON_COMPLETE{"onComplete"};

    explicit SlidesDataControllerPromise(Ref<SlideData> slide) : _slide(std::move(slide)) {}

    const Ref<SlideData>& slide() const { return _slide; }
    SlidesDataControllerPromise& onComplete(const Callback<Ref<SlideData>>& slot);
    /// Before the slots fire, the controller stores into the same slide too, and this promise waits for it.
    SlidesDataControllerPromise& chain(Weak<ISlideDataController> controller);
    /// Runs the next chained store, or, with none left, fires the slots and disposes the promise.
    void complete();

private:
    void onDispose() override;

    Ref<SlideData> _slide;
    std::deque<Weak<ISlideDataController>> _steps;
    bool _isComplete = false;
};

/// A promise whose command completes it: for a store that needs no answer from anyone.
Ref<SlidesDataControllerPromise> completeLater(const Ref<SlideData>& slide, std::function<void()> work = {},
                                               Millis delay = 1ms);

} // namespace lm::slides
