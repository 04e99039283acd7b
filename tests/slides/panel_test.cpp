/*
 * Runs the panel through adding, deleting, capturing, saving and the buttons of its veil, and
 * checks the slides, the selection, the camera and the log of event names. Captures end later than
 * the call that starts them, so tests count or store completions in callbacks and advance time
 * until those arrive. Emptying the log with takeHeard just before a step leaves in it what that
 * step caused, which makes exact comparisons of event lists possible.
 */
#include "platform/kit/base/focus_manager.h"
#include "services/lang/term.h"
#include "slides_fixture.h"

namespace lm::test {
namespace {

class SlidesPanel : public SlidesFixture {};

TEST_F(SlidesPanel, AddingASlideCapturesTheViewIntoAThumbnailAndTheCamera) {
    const auto slide = addSlide();
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->name(), "Slide 1");
    EXPECT_EQ(slide->bitmapData().size(), QSize(258, 160));
    EXPECT_FALSE(slide->cameraSettings.isEmpty());
    EXPECT_EQ(panel->selectedItem(), slide);
    EXPECT_THAT(*slides, ElementsAre(slide));
    EXPECT_FALSE(heard.contains("onSlidePanelGotDirty")) << "the first slide of a lesson changes nothing";
}

TEST_F(SlidesPanel, TabReachesEachSlideAndTheButtonsItShows) {
    addSlide();
    addSlide();
    advance(1s);
    const auto order = [this] {
        QStringList names;
        // Twenty presses bound the walk; it ends earlier when the list's own label comes round
        // again. The settings label appears once per slide and so cannot mark the end of a round.
        for (int tabs = 0; tabs < 20; ++tabs) {
            press(Key::Tab);
            const kit::Control* focused = kit::FocusManager::focusedControl();
            if (!focused || !focused->isWithin(panel.get()))
                continue;
            if (focused->speech() == term("slides_panel::list") && names.contains(focused->speech()))
                break;
            names << focused->speech();
        }
        return names;
    };
    // The selected slide shows its text button as well as its settings; the handle is for dragging alone.
    EXPECT_THAT(order(),
                ElementsAre(term("slides_panel::list"), "Slide 1", term("slides_panel::slide_settings"), "Slide 2",
                            term("slides_panel::slide_text"), term("slides_panel::slide_settings")));
}

TEST_F(SlidesPanel, MovingTheCameraTurnsTheSelectedSlidesStripDarkRed) {
    addSlide();
    takeHeard();
    turnCamera();
    const auto* item = rendererOf(0);
    ASSERT_TRUE(item);
    EXPECT_TRUE((*slides)[0]->isDirty);
    EXPECT_EQ(item->strip()->color(), SlideItemRenderer::DirtyColor);
    EXPECT_TRUE(item->dirtyPanel()->visible());
    EXPECT_THAT(takeHeard(), ElementsAre("onSlidePanelGotDirty", "onSlideGotDirty"));
    // The slide is still marked, so a second turn must add nothing to the emptied log.
    turnCamera();
    EXPECT_THAT(takeHeard(), IsEmpty()) << "a slide is marked once";
}

TEST_F(SlidesPanel, AddingAndAnsweringYesCapturesTheOldSlideFirst) {
    addSlide();
    turnCamera();
    // The angle that the first slide has to hold once Yes has captured it; its stored camera is
    // still the one from before the turn.
    const double turned = panAngle();
    takeHeard();

    bool created = false;
    panel->createSlide()->onComplete({Owner::none(), [&] { created = true; }});
    advance(100ms);
    clickButton("Yes");
    ASSERT_TRUE(advanceUntil([&] { return created; }, 5s));

    const QStringList order{"willUpdateSlideAndCreateNew", "willUpdateSlide", "onUpdatedSlide", "change",
                            "onCreatedSlide"};
    QStringList seen = takeHeard();
    // Names outside the expected order are dropped, but a repeated or misplaced one of these five
    // still fails the comparison.
    seen.removeIf([&](const QString& name) { return !order.contains(name); });
    EXPECT_EQ(seen, order);
    ASSERT_EQ(slides->size(), 2u);
    EXPECT_FALSE((*slides)[0]->isDirty);
    EXPECT_EQ(panel->selectedIndex(), 1);

    // Turning the other way takes the scene far from the remembered angle, so finding it again
    // proves that selecting the slide restored its camera.
    turnCamera(-120);
    panel->setSelectedIndex(0);
    advance(2s);
    EXPECT_NEAR(panAngle(), turned, 0.5) << "the first slide's camera comes back";
    EXPECT_FALSE((*slides)[0]->isDirty) << "a restore is no edit";
}

TEST_F(SlidesPanel, DeletingTheSelectedLastOfThreeSelectsTheMiddleOne) {
    addSlide();
    addSlide();
    addSlide();
    ASSERT_EQ(panel->selectedIndex(), 2);
    takeHeard();
    // An index of -1 stands for the selected slide, here index 2; with nothing behind it, the
    // selection falls to index 1.
    panel->deleteItemAt(-1);
    EXPECT_EQ(panel->selectedIndex(), 1);
    EXPECT_THAT(names(), ElementsAre("Slide 1", "Slide 2"));
    const QStringList heardNow = takeHeard();
    EXPECT_LT(heardNow.indexOf("onSlideDeleted"), heardNow.indexOf("onSlidePanelGotDirty"));
}

TEST_F(SlidesPanel, DeletingAnotherSlideKeepsTheSelectedSlidesUncapturedChanges) {
    addSlide();
    addSlide();
    turnCamera();
    ASSERT_TRUE((*slides)[1]->isDirty);
    // The deleted slide lies before the selected one, whose index drops from 1 to 0 while its
    // object stays selected. The camera must not be restored from the slide, as that would wipe
    // out the uncaptured turn.
    const double turned = panAngle();
    panel->deleteItemAt(0);
    advance(1s);
    EXPECT_EQ(panel->selectedItem()->name(), "Slide 2");
    EXPECT_TRUE(panel->selectedItem()->isDirty);
    EXPECT_TRUE(panel->hasDirtySlides());
    EXPECT_NEAR(panAngle(), turned, 0.01) << "the scene keeps the edit";
}

TEST_F(SlidesPanel, ANewSlideBesideAnotherMarksTheLessonAsChanged) {
    addSlide();
    EXPECT_FALSE(takeHeard().contains("onSlidePanelGotDirty")) << "the lesson's first slide";
    addSlide();
    EXPECT_TRUE(takeHeard().contains("onSlidePanelGotDirty"));
}

TEST_F(SlidesPanel, CapturesWaitForEachOtherAndEachCompletesOnce) {
    addSlide();
    turnCamera();
    int updates = 0, creations = 0, callbacks = 0;
    // An update and a creation at once: each takes its own picture, one after the other.
    panel->updateCurrentSlide()->onComplete({Owner::none(), [&] { ++updates; }});
    // Requested right after the update, with no time advanced between them, so the creation has to
    // wait for the update's picture.
    panel->createSlide()->onComplete({Owner::none(), [&] { ++creations; }});
    ASSERT_TRUE(advanceUntil([&] { return updates == 1 && creations == 1; }, 5s));
    ASSERT_EQ(slides->size(), 2u);

    // The item question's update of a dirty slide, while the selected slide's update still runs, waits its turn.
    turnCamera();
    (*slides)[0]->isDirty = true;
    // The camera turn marks the selected slide, index 1; index 0 gets its mark by hand above, so
    // two different slides need a capture. The counter goes on from 1, hence the wait for 2.
    panel->updateCurrentSlide()->onComplete({Owner::none(), [&] { ++updates; }});
    panel->askForSavingItem((*slides)[0], {Owner::none(), [&] { ++callbacks; }});
    advance(100ms);
    clickButton("Yes");
    ASSERT_TRUE(advanceUntil([&] { return updates == 2 && callbacks == 1; }, 5s));
    // The wait above ends as soon as the numbers fit; two more seconds would bring out a
    // completion that fires twice.
    advance(2s);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE((*slides)[0]->isDirty);
}

TEST_F(SlidesPanel, AddsThatCrowdEachOtherMakeOneSlideTillTheFirstHasLanded) {
    addSlide();
    takeHeard();
    // Each call must be answered, even if it creates no slide of its own: four calls here give 4
    // completions and one new slide, and four more below bring the count to 8.
    int completions = 0;
    const auto add = [&] { panel->createSlide()->onComplete({Owner::none(), [&] { ++completions; }}); };
    // Taps in a row, and one while the picture is awaited: the slide lands a frame later, for all of them.
    add(), add(), add();
    advance(1ms);
    add();
    ASSERT_TRUE(advanceUntil([&] { return completions == 4; }, 5s));
    advance(3s);
    EXPECT_EQ(completions, 4);
    EXPECT_THAT(names(), ElementsAre("Slide 1", "Slide 2"));

    // Taps while the question about the changed slide is open, and right after its answer, wait for that creation.
    turnCamera();
    add();
    advance(100ms);
    add(), add();
    clickButton("Yes");
    add();
    ASSERT_TRUE(advanceUntil([&] { return completions == 8; }, 5s));
    advance(3s);
    EXPECT_EQ(completions, 8);
    EXPECT_THAT(names(), ElementsAre("Slide 1", "Slide 2", "Slide 3"));
    EXPECT_EQ(takeHeard().count("onCreatedSlide"), 2);
}

TEST_F(SlidesPanel, ASaveOfTheProjectCapturesTheSelectedSlideFirst) {
    addSlide();
    turnCamera();
    // Left from an earlier step, an onUpdatedSlide in the log would end the wait below at once.
    takeHeard();
    const auto event = NotificationCenter::dispatchEvent({}, NotificationCenter::PROJECT_WILL_BE_SAVED);
    ASSERT_TRUE(event);
    // The save is put off because the capture needs time; with no mark on the slide, the second
    // dispatch goes through undelayed.
    EXPECT_TRUE(event->isDefaultDelayed());
    ASSERT_TRUE(advanceUntil([&] { return heard.contains("onUpdatedSlide"); }, 2s));
    EXPECT_FALSE((*slides)[0]->isDirty);

    const auto clean = NotificationCenter::dispatchEvent({}, NotificationCenter::PROJECT_WILL_BE_SAVED);
    EXPECT_FALSE(clean->isDefaultDelayed()) << "nothing to capture";
}

TEST_F(SlidesPanel, TheFirstSlideKeepsTheLabelsThatTheLessonHandsOver) {
    // The lesson's label holder answers the request in the map that it is handed, as the lesson controller does.
    const Value dump = Value::map({{"showingLabels", true}});
    NotificationCenter::addEventListener(NotificationCenter::LBLEVT___REQUEST_MODELS_LABEL_DATA, Owner::none(),
                                         [&](NotificationEvent& event) {
                                             if (const auto* request = event.data<Value>())
                                                 request->set("labelData", dump);
                                         });
    // The listener has to be in place by now, because the labels are requested while the slide is
    // created.
    const auto first = addSlide();
    EXPECT_TRUE(first->labelsData["showingLabels"].toBool());
}

/// A button of the veil over a changed slide: apply keeps the turned camera in the slide, reset brings the slide's
/// camera back into the scene.
struct VeilButton {
    // Last part of the test's name, as the name generator at the suite's instantiation uses it.
    const char* name;
    bool apply;
    QString event;
};

class DirtySlideButtons : public SlidesFixture, public testing::WithParamInterface<VeilButton> {};

TEST_P(DirtySlideButtons, EndTheSlidesChangesAndTakeTheVeilAway) {
    const auto slide = addSlide();
    const QString stored = slide->cameraSettings;
    const double captured = panAngle();
    turnCamera();
    const double turned = panAngle();
    // The later checks allow 0.5, so the two angles must lie well apart for them to tell a kept
    // turn from a restored camera.
    ASSERT_GT(std::abs(turned - captured), 5);
    ASSERT_TRUE(rendererOf(0)->dirtyPanel()->visible());
    // The fixture does not log these two types, and the reset case looks for onSlideReset.
    for (const auto& type : {SlidePanelEvent::WILL_RESET_SLIDE, SlidePanelEvent::ON_SLIDE_RESET})
        panel->on(type, Owner::none(), [this, type] { heard << QString::fromUtf8(type.name); });
    takeHeard();

    const auto& veil = *rendererOf(0)->dirtyPanel();
    click(GetParam().apply ? *veil.applyButton() : *veil.resetButton());
    advance(2s);
    EXPECT_TRUE(takeHeard().contains(GetParam().event));
    EXPECT_FALSE(slide->isDirty);
    EXPECT_FALSE(panel->hasDirtySlides());
    EXPECT_FALSE(rendererOf(0)->dirtyPanel()->visible());
    EXPECT_NE(rendererOf(0)->strip()->color(), SlideItemRenderer::DirtyColor);
    EXPECT_EQ(panel->selectedItem(), slide);
    EXPECT_EQ(slides->size(), 1u);
    if (GetParam().apply) {
        EXPECT_NE(slide->cameraSettings, stored) << "the slide took the turned camera";
        EXPECT_NEAR(panAngle(), turned, 0.5) << "and the scene kept it";
    } else {
        EXPECT_EQ(slide->cameraSettings, stored) << "the slide is as it was";
        EXPECT_NEAR(panAngle(), captured, 0.5) << "and so is the scene";
    }

    turnCamera();
    EXPECT_TRUE(slide->isDirty) << "the next change is tracked again";
    EXPECT_TRUE(takeHeard().contains("onSlideGotDirty"));
}

INSTANTIATE_TEST_SUITE_P(Veil, DirtySlideButtons,
                         testing::Values(VeilButton{"Apply", true, "onUpdatedSlide"},
                                         VeilButton{"Reset", false, "onSlideReset"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlidesPanel, TheVeilsButtonsActOnTheSelectedSlideOnly) {
    addSlide();
    const auto second = addSlide();
    panel->setSelectedIndex(0);
    // The first slide's camera needs time to arrive; the turn should start from there and count as
    // this slide's change.
    advance(2s);
    turnCamera();
    ASSERT_TRUE((*slides)[0]->isDirty);
    const QString secondCamera = second->cameraSettings;
    ASSERT_FALSE(rendererOf(1)->dirtyPanel()->visible()) << "only the changed slide is veiled";

    // A touch on the veil itself goes no further: it selects nothing and starts no question.
    const auto& veil = *rendererOf(0)->dirtyPanel();
    // The point lies halfway across and 4 below the veil's top edge, so that the veil itself and
    // not a button takes the click.
    click(veil.localToGlobal(QPointF(veil.width() / 2, 4)));
    advance(500ms);
    EXPECT_EQ(panel->selectedIndex(), 0);
    EXPECT_FALSE(findButton(stage(), "Yes"));

    click(*rendererOf(0)->dirtyPanel()->applyButton());
    advance(2s);
    EXPECT_FALSE((*slides)[0]->isDirty);
    EXPECT_EQ(second->cameraSettings, secondCamera) << "the other slide is left alone";
    EXPECT_EQ(panel->selectedIndex(), 0);
}

} // namespace
} // namespace lm::test
