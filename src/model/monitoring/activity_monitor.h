#pragma once

#include "platform/core/object.h"

namespace lm {

/// Asks the user to authenticate again after an hour without a mouse move or press. Keys do not count.
class ActivityMonitor final : public Object {
public:
    static constexpr int EACH_MINUTES = 60;

    /// Does nothing outside the platform edition.
    static void start();

private:
    void rearm();

    Timer _idleTimer;
};

} // namespace lm
