#pragma once

#include "platform/kit/buttons/slider.h"

namespace lm {

/// A slider whose tracks are easy to hit, and whose whole length stands for its range when a track is pressed.
class UISlider : public kit::Slider {
public:
    /// With trackers the part below the thumb has a colour of its own.
    explicit UISlider(bool useMinMaxTrackers = false);

    /// In pixels; set them before the slider reaches the stage.
    double minimumTrackMinTouchHeight, minimumTrackMinTouchWidth;
    double maximumTrackMinTouchHeight, maximumTrackMinTouchWidth;

    void setIsEnabled(bool isEnabled) override;

protected:
    void initialize() override;
    double valueForTrackPress(QPointF point) const override;
};

} // namespace lm
