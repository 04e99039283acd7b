/*
 * Widens the touch areas of a slider's tracks, dims them when disabled and maps a press on a track
 * to a value.
 */
#include "controls/widgets/ui_slider.h"

#include "controls/control_traits.h"
#include "foundation/globals/globals.h"

namespace lm {

UISlider::UISlider(bool useMinMaxTrackers) {
    minimumTrackMinTouchHeight = minimumTrackMinTouchWidth = 60 * uiScale();
    maximumTrackMinTouchHeight = maximumTrackMinTouchWidth = 60 * uiScale();
    if (useMinMaxTrackers)
        addStyleName("with-min-max-trackers");
}

void UISlider::setIsEnabled(bool isEnabled) {
    Slider::setIsEnabled(isEnabled);
    minimumTrack().setAlpha(isEnabled ? 1 : DisabledAlpha);
    maximumTrack().setAlpha(isEnabled ? 1 : DisabledAlpha);
}

void UISlider::initialize() {
    Slider::initialize();
    minimumTrack().setMinTouchSize(minimumTrackMinTouchWidth, minimumTrackMinTouchHeight);
    maximumTrack().setMinTouchSize(maximumTrackMinTouchWidth, maximumTrackMinTouchHeight);
}

double UISlider::valueForTrackPress(QPointF point) const {
    // Vertically y grows downwards while the value grows upwards, hence the 1 minus. On a range of
    // 0 to 10 and a height of 200, a press at y = 50 gives 0.75, so 7.5.
    const double fraction =
        direction() == kit::Direction::Horizontal ? point.x() / actualWidth() : 1 - point.y() / actualHeight();
    return std::lerp(minimum(), maximum(), fraction);
}

} // namespace lm
