#pragma once

#include "slides/controllers/slides_data_controller_promise.h"

namespace lm::slides {

/// Runs every controller registered with one slides panel as if they were one. The panel owns it, and its disposal
/// disposes the controllers.
///
/// One store at a time: a second `store` before the first has completed starts over, and the first never completes.
class SlidesDataControllersHandler final : public Object, public ISlideDataController {
public:
    explicit SlidesDataControllersHandler(SlidesListPanel* panel);

    void dispose() override { Object::dispose(); }
    SlidesListPanel* slidesListPanel() const override;
    /// Leaves the registered controllers as they are.
    void setSlidesListPanel(SlidesListPanel* panel) override;
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override;
    /// Whether any controller is dirty.
    bool isDirty() const override;
    void setIsDirty(bool dirty) override;
    /// Completes once every controller has stored; with none, a millisecond later.
    Ref<SlidesDataControllerPromise> store(const Ref<SlideData>& slide) override;
    void restore(const Ref<SlideData>& slide) override;
    void reset() override;

    /// Ignores null and a controller already registered; hands it the panel and the enabled state.
    void addSlideDataController(const Ref<ISlideDataController>& controller);
    void removeSlideDataController(const Ref<ISlideDataController>& controller);
    const std::vector<Ref<ISlideDataController>>& controllers() const { return _controllers; }

private:
    void onDispose() override;
    void onStored(std::uint64_t run);

    std::vector<Ref<ISlideDataController>> _controllers;
    Weak<SlidesListPanel> _panel;
    Ref<SlidesDataControllerPromise> _promise;
    std::uint64_t _run = 0;
    int _completed = 0;
    bool _enabled = false;
};

} // namespace lm::slides
