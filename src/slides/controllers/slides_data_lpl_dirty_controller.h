#pragma once

#include "slides/controllers/slides_data_controller_promise.h"

namespace lm::lessons {
class IPlayerRecorderController;
}

namespace lm::slides {

class StatesController;

/// Captures and restores the state of a lesson: its 3D labels, the element states of the scene display tools, the
/// playhead and the lesson model. It marks the selected slide when the user changes what the model shows or its
/// labels, but not while a restore applies states (between the two deserialise notifications).
///
/// Only one restore waits for its model at a time: a new restore, a refused load and disposal cancel it.
class SlidesDataLPLDirtyController final : public SlideDataControllerBase {
public:
    void setSlidesListPanel(SlidesListPanel* panel) override;
    void setEnabled(bool enabled) override;
    Ref<SlidesDataControllerPromise> store(const Ref<SlideData>& slide) override;
    void restore(const Ref<SlideData>& slide) override;

    bool isChangingItem() const { return _isChangingItem; }
    /// The restore that waits for its model, or null.
    const Ref<StatesController>& pendingStates() const { return _states; }

    /// The running lesson module's bar switch, or null.
    static Ref<lessons::IPlayerRecorderController> player();

private:
    void onDispose() override;
    void watch(bool watch);
    void onSceneChange();

    Ref<StatesController> _states;
    bool _isChangingItem = false;
};

} // namespace lm::slides
