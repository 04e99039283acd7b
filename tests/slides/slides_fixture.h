/*
 * Sets up the sample module with a slides panel and gives tests the gestures they share: adding
 * slides, turning the camera, finding a renderer and pressing a button by its label. Panel events
 * go through note() into one log of names in the order of arrival, which takeHeard() hands over
 * and empties. The slide vector is shared with the panel, so changes made there show up here; a
 * test that replaces it must hand the new one to the panel as well.
 */
#pragma once

#include "foundation/designpatterns/notification_center.h"
#include "lists/images/small_shadow_image.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/quad.h"
#include "slides/controllers/slides_data_3d_scene_dirty_controller.h"
#include "slides/controllers/slides_data_controllers_handler.h"
#include "slides/list/dirty_buttons_panel.h"
#include "slides/list/slide_item_renderer.h"
#include "slides/list/slides_list.h"
#include "slides/panel/slides_list_panel.h"
#include "support/find.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::test {

using namespace slides;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSubsetOf;

/// The sample module with a slides panel along the bottom of its stage, tracking the camera and the background as the
/// lesson player's panel does.
class SlidesFixture : public ShellHarness {
public:
    static constexpr QPointF Sky{640, 200};

    void SetUp() override {
        // The counter outlives a single test; without the reset the first slide would not be
        // called Slide 1 in each.
        SlideData::resetCounter();
        sample = &startWith<SampleModule>();
        panel = make<SlidesListPanel>();
        scene = make<SlidesData3DSceneDirtyController>();
        panel->addSlideDataController(scene);
        panel->setResizeToStageWidth(true);
        panel->setShowDivisor(true);
        stage().addChild(panel);
        // Layout must run first, because the next line reads the panel's height to set it on the
        // stage's bottom edge: a stage of 800 and a panel of 150 give y = 650.
        panel->validate();
        panel->setY(stage().stageHeight() - panel->height());
        panel->setEnableDirtyHandlers(true);
        panel->setSlides(slides);
        for (const auto& type :
             {SlidePanelEvent::ON_SLIDE_GOT_DIRTY, SlidePanelEvent::ON_SLIDE_PANEL_GOT_DIRTY, SlidePanelEvent::CHANGE,
              SlidePanelEvent::WILL_UPDATE_SLIDE_AND_CREATE_NEW, SlidePanelEvent::WILL_RESET_SLIDE_AND_CREATE_NEW})
            panel->addListener(type, note(type.text()));
        for (const auto& type : {SlidePanelEvent::WILL_UPDATE_SLIDE.name, SlidePanelEvent::ON_UPDATED_SLIDE.name,
                                 SlidePanelEvent::ON_CREATED_SLIDE.name, SlidePanelEvent::ON_SLIDE_DELETED.name})
            panel->addListener(EventName{type}, note(QString::fromUtf8(type.data(), type.size())));
        advanceFrames(2);
    }

    void TearDown() override {
        if (panel)
            panel->removeFromParent(true);
    }

    /// Adds a slide as the add button does and lets it land.
    Ref<SlideData> addSlide(int index = -1) {
        Ref<SlideData> created;
        panel->createSlide(index)->onComplete(
            {Owner::none(), [&created](const Ref<SlideData>& slide) { created = slide; }});
        // EXPECT, as gtest's fatal checks need a function that returns void; after five seconds
        // without a slide the result is null.
        EXPECT_TRUE(advanceUntil([&] { return created != nullptr; }, 5s));
        advance(500ms);
        return created;
    }

    /// Adds a slide while the selected one has changes, answering the question with that button.
    Ref<SlideData> addSlideAnswering(const QString& answer) {
        Ref<SlideData> created;
        panel->createSlide()->onComplete({Owner::none(), [&created](const Ref<SlideData>& slide) { created = slide; }});
        advance(100ms);
        // Fails if the selected slide has no changes, since then no question offers the button.
        clickButton(answer);
        EXPECT_TRUE(advanceUntil([&] { return created != nullptr; }, 5s));
        advance(500ms);
        return created;
    }

    /// Turns the camera by a drag over the sky.
    void turnCamera(double by = 60) {
        // 60 leads from (640, 200) to (700, 200); a negative value drags to the left.
        drag(Sky, Sky + QPointF(by, 0));
        advance(1s);
    }

    double panAngle() const { return sample->cameraController()->panAngle(); }

    SlideItemRenderer* rendererOf(int index) const {
        return dynamic_cast<SlideItemRenderer*>(panel->list()->rendererAt(index));
    }

    QStringList names() const {
        QStringList result;
        for (const auto& slide : *slides)
            result << slide->name();
        return result;
    }

    void clickButton(const QString& label) {
        // A question opened just before may need a frame to reach the stage; the two frames after
        // the click let its handler take effect.
        advanceFrames();
        const auto button = findButton(stage(), label);
        ASSERT_TRUE(button) << label.toStdString();
        click(button);
        advanceFrames(2);
    }

    Callback<> note(const QString& name) {
        return {_alive, [this, name] { heard << name; }};
    }
    QStringList takeHeard() { return std::exchange(heard, {}); }

    SampleModule* sample = nullptr;
    SharedSlides slides = std::make_shared<SlideVector>();
    Ref<SlidesListPanel> panel;
    Ref<SlidesData3DSceneDirtyController> scene;
    QStringList heard;

private:
    // Owner of the logging callbacks; it lives as long as the fixture.
    Ref<Object> _alive = make<Object>();
};

} // namespace lm::test
