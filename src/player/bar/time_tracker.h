#pragma once

#include "controls/widgets/ui_slider.h"

namespace lm::player {

/// The scrub slider along the top edge of both lesson bars, from 0 to 1. A press on its track jumps there at once. Its
/// owner hears SCRUB, which comes from the user alone: a value set through `setQuietly` raises none.
class TimeTracker final : public UISlider {
public:
    static constexpr EventType<double> SCRUB{"scrub"};

    TimeTracker();

    /// Shows a value without reporting it as a scrub.
    void setQuietly(double value);

private:
    bool _isQuiet = false;
};

} // namespace lm::player
