/*
 * Gathers the slots of a capture flow and runs them a single time.
 */
#include "slides/panel/slide_flow_promises.h"

namespace lm::slides {

SlideFlowPromise& SlideFlowPromise::onComplete(const Callback<Ref<SlideData>>& slot, const QString& description) {
    if (!description.isEmpty())
        _descriptions << description;
    storeSlot(ON_COMPLETE, slot);
    return *this;
}

void SlideFlowPromise::callOnComplete(const Ref<SlideData>& slide) {
    if (std::exchange(_isComplete, true) || isDisposed())
        return;
    // Keeps the promise alive up to dispose(), even if a slot drops the last other reference.
    const auto self = ref(this);
    execCommand(ON_COMPLETE, slide);
    dispose();
}

} // namespace lm::slides
