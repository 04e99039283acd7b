/*
 * Fills two slots of the lesson player with functions that make a slides panel and start a slide
 * show. Nothing is built when the slots are filled: a panel or a show is made each time the player
 * calls the slot, so connectSlides must have run before that. The panel is an adapter that owns a
 * SlidesListPanel and passes calls on to it. The slide list, the selection and the dirty state are
 * therefore read from the inner panel, and no copy is kept here that could go stale.
 */
#include "slides/wiring.h"

#include "player/bar/slides_slot.h"
#include "slides/controllers/slides_data_3d_scene_dirty_controller.h"
#include "slides/controllers/slides_data_lpl_dirty_controller.h"
#include "slides/panel/slides_list_panel.h"
#include "slides/show/slide_show_controller.h"

namespace lm::slides {

namespace {

/// The slides panel as the player bar sees it. The panel raises the bar's events itself.
class PlayerSlidesPanel final : public Object, public player::ISlidesPanel {
public:
    explicit PlayerSlidesPanel(int slideIndex) : _panel(make<SlidesListPanel>(slideIndex)) {
        // The scene first, then the lesson, as the lesson's own state restores the camera once more.
        _panel->addSlideDataController(make<SlidesData3DSceneDirtyController>());
        _panel->addSlideDataController(make<SlidesDataLPLDirtyController>());
    }

    display::DisplayObject& view() override { return *_panel; }
    void setResizeToStageWidth(bool follows) override { _panel->setResizeToStageWidth(follows); }
    void setShowDivisor(bool show) override { _panel->setShowDivisor(show); }
    const std::shared_ptr<player::SlideList>& slides() const override { return _panel->slides(); }
    void setSlides(std::shared_ptr<player::SlideList> slides) override { _panel->setSlides(std::move(slides)); }
    int selectedIndex() const override { return _panel->selectedIndex(); }
    void setSelectedIndex(int index) override { _panel->setSelectedIndex(index); }
    void setEnableDirtyHandlers(bool enable) override { _panel->setEnableDirtyHandlers(enable); }
    bool hasDirtySlides() const override { return _panel->hasDirtySlides(); }
    void setHasDirtySlides(bool dirty) override { _panel->setHasDirtySlides(dirty); }
    // With nothing selected the answer is false, so a caller need not check the selection first.
    bool isSelectedSlideDirty() const override {
        const auto selected = _panel->selectedItem();
        return selected && selected->isDirty;
    }
    void createSlide() override { _panel->createSlide(); }
    // The bar's callback takes no argument while the task's completion carries a slide, so the
    // callback is converted to one that accepts the slide and drops it. checkStatusAndContinue
    // does the same.
    void updateCurrentSlide(Callback<> onComplete) override {
        _panel->updateCurrentSlide()->onComplete(Callback<Ref<SlideData>>(onComplete));
    }
    void markSelectedItemAsDirty() override { _panel->markSelectedItemAsDirty(); }
    // The bar names no slide, so the one selected at the moment of the call is used.
    void askForSavingItem() override { _panel->askForSavingItem(_panel->selectedItem(), {}); }
    void checkStatusAndContinue(Callback<> onComplete) override {
        _panel->checkStatusAndContinue()->onComplete(Callback<Ref<SlideData>>(onComplete));
    }
    void openHTMLTextPanel() override { _panel->openHTMLTextPanel(); }
    bool enableSlidesOrderingModus() const override { return _panel->enableSlidesOrderingModus(); }
    void setEnableSlidesOrderingModus(bool enable) override { _panel->setEnableSlidesOrderingModus(enable); }

private:
    // The inner panel is disposed here because this object made it and is its owner. It goes
    // first, before the base class ends the adapter itself.
    void onDispose() override {
        _panel->dispose();
        Object::onDispose();
    }

    Ref<SlidesListPanel> _panel;
};

} // namespace

void connectSlides() {
    player::playerSlots().createSlidesPanel = [](int slideIndex) -> Ref<player::ISlidesPanel> {
        return make<PlayerSlidesPanel>(slideIndex);
    };
    player::playerSlots().startSlideShow = [](display::Container& container, std::shared_ptr<player::SlideList> slides,
                                              Callback<> onEnd) {
        make<SlideShowController>(container, std::move(slides), std::move(onEnd));
    };
}

} // namespace lm::slides
