#pragma once

#include "support/find.h"
#include "support/shell/shell_harness.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::test {

/// A module with the scene's camera, which notes the zoom steps that reach it.
class BarsModule final : public ApplicationModule {
public:
    static inline const QString VERSION = QStringLiteral("1.0");

    bool needsSaveBeforeExit() const override { return false; }
    void destroy() override {}
    /// A new project starts the module over; it keeps nothing that would need resetting.
    void restart() override {}

    std::vector<double> zoomSteps;

private:
    void onCameraZoom(double factor, LMCameraController&) override { zoomSteps.push_back(factor); }
};

/// The program with that module running, in English, so that the bars stand where they do in a lesson.
class PlayerFixture : public ShellHarness {
public:
    PlayerFixture() {
        startWith<BarsModule>();
        settle();
    }

    BarsModule& running() { return module<BarsModule>(); }
    std::vector<double> takeZoomSteps() { return std::exchange(running().zoomSteps, {}); }
    LMCameraController& camera() { return *View3DManager::rootLayer()->controller(); }

    /// What a test heard, in order.
    QStringList heard;
    Callback<> note(const QString& what) {
        return {Owner::none(), [this, what] { heard << what; }};
    }
    QStringList takeHeard() { return std::exchange(heard, {}); }
};

} // namespace lm::test
