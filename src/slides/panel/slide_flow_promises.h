#pragma once

#include "animator/records/slide_data.h"
#include "foundation/react/abstract_promise.h"

namespace lm::slides {

using animator::SlideData;

/// The outcome of one of the slides panel's capture flows. Its slots run once, in order, with the slide dealt with
/// (null when there was none); a slot added after that is never called. The panel completes and disposes it.
class SlideFlowPromise : public AbstractPromise {
public:
    static constexpr Action<Ref<SlideData>> ON_COMPLETE{"onComplete"};

    /// A description names what waits on the flow, so that the flow can tell.
    SlideFlowPromise& onComplete(const Callback<Ref<SlideData>>& slot, const QString& description = {});
    const QStringList& onCompleteDescriptions() const { return _descriptions; }
    bool isComplete() const { return _isComplete; }

    /// Fires the slots, then disposes the promise. A second call does nothing.
    void callOnComplete(const Ref<SlideData>& slide);

private:
    QStringList _descriptions;
    bool _isComplete = false;
};

/// Completes once the selected slide's uncaptured changes have been dealt with.
class CheckStatePromise final : public SlideFlowPromise {};
/// Completes with the updated slide, or null.
class UpdatePromise final : public SlideFlowPromise {};
/// Completes with the new slide.
class CreatePromise final : public SlideFlowPromise {};

} // namespace lm::slides
