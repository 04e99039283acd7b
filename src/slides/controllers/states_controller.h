#pragma once

#include "animator/records/slide_data.h"

namespace lm::slides {

using animator::SlideData;

/// Puts one slide's element states and labels back once the slide's lesson model is the one loaded: at once when it
/// is, else after the module has loaded it. Disposing it cancels whatever it still waits for, so that a later load
/// never receives an earlier slide's states.
class StatesController final : public Object {
public:
    static constexpr Millis ApplyDelay = 10ms;

    explicit StatesController(Ref<SlideData> slide) : _slide(std::move(slide)) {}

    void restore();
    /// Whether it still waits to apply its slide.
    bool isPending() const { return !isDisposed() && _slide != nullptr; }
    const Ref<SlideData>& slide() const { return _slide; }

    /// The id of the lesson model shown, empty when none is or no lesson module runs.
    static QString currentModelId();

private:
    void onDispose() override;
    void onModelLoaded();
    void apply();

    Ref<SlideData> _slide;
    Weak<EventDispatcher> _module;
};

} // namespace lm::slides
