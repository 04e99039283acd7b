/*
 * Creates the shared looks on first use and hands out the same instances afterwards. The highlight
 * is one transform that a repeating timer changes in place, so whoever holds it follows the pulse
 * without asking again.
 */
#include "animator/structure/element_assets.h"

#include "platform/core/global.h"

namespace lm::animator {
namespace {

/// Owns the pulse's timer.
class HighlightPulse : public Object {
public:
    HighlightPulse() : transform(make<engine::ColorTransform>(0.5, 0)) { transform->redOffset = 10; }

    void start() {
        _timer = every(60ms, [this] {
            transform->redOffset += _step;
            // The step turns after the bound is passed: 50 goes to 55, then back to 50. One step
            // returns the offset within bounds, so the direction does not flip twice.
            if (transform->redOffset < 10 || transform->redOffset > 50)
                _step = -_step;
        });
    }
    void stop() { _timer.cancel(); }

    Ref<engine::ColorTransform> transform;

private:
    Timer _timer;
    double _step = 5;
};

struct Shared {
    Ref<engine::XRayMaterial> unselected;
    Ref<HighlightPulse> pulse;
};
Global<Shared> shared;

} // namespace

const Ref<engine::XRayMaterial>& ElementAssets::unselectedMaterial() {
    if (!shared->unselected)
        shared->unselected = make<engine::XRayMaterial>(0.1, 0.5, 0.4, 1.25, 1.4);
    return shared->unselected;
}

const Ref<engine::ColorTransform>& ElementAssets::highlightColorTransform() {
    if (!shared->pulse) {
        shared->pulse = make<HighlightPulse>();
        shared->pulse->start();
    }
    return shared->pulse->transform;
}

void ElementAssets::dispose() {
    if (shared->pulse)
        shared->pulse->stop();
    // The slot is emptied before the disposal, so a later request builds a fresh material.
    if (const auto unselected = std::exchange(shared->unselected, nullptr))
        unselected->dispose();
}

} // namespace lm::animator
