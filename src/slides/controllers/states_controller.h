#pragma once

#include "animator/records/slide_data.h"

namespace lm::slides {

using animator::SlideData;

/// Puts one slide's element states and labels back once the slide's lesson model is the one loaded: at once when it
/// is, else after the module has loaded it. Disposing it cancels whatever it still waits for, so that a later load
/// never receives an earlier slide's states.
///
/// The module loads one model at a time. When another load is still running (one that an earlier slide asked for,
/// `afterLoadInFlight`, or one that the module refuses to begin beside), it waits for that load to end, then asks for
/// its own model if that is not the one shown.
class StatesController final : public Object {
public:
    static constexpr Millis ApplyDelay = 10ms;

    explicit StatesController(Ref<SlideData> slide, bool afterLoadInFlight = false)
        : _slide(std::move(slide)), _afterLoadInFlight(afterLoadInFlight) {}

    void restore();
    /// Whether it still waits to apply its slide.
    bool isPending() const { return !isDisposed() && _slide != nullptr; }
    /// Whether it waits for a model to finish loading, its own or one asked for before it.
    bool awaitsLoad() const { return isPending() && _module; }
    const Ref<SlideData>& slide() const { return _slide; }

    /// The id of the lesson model shown, empty when none is or no lesson module runs.
    static QString currentModelId();

private:
    void onDispose() override;
    void awaitLoad(EventDispatcher& module);
    void onLoadEnded(bool loaded);
    void apply();

    Ref<SlideData> _slide;
    Weak<EventDispatcher> _module;
    bool _afterLoadInFlight;
    /// The load awaited is the one this controller asked for.
    bool _ownLoad = false;
};

} // namespace lm::slides
