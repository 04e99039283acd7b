/*
 * Connects a real AppController to a bar that merely stores values, and checks what passes between
 * them as models load, play, seek and give way to one another. Commands go from the bar to the
 * controller through the bar's callbacks, and results come back through its setters, whose last
 * values the tests read. A load ends in a loaded or an error event, and load() advances until one
 * of them has set a shared flag. What shown() gives belongs to the latest load, so it is fetched
 * again after each one.
 */
#include "animator/labels/label_controller.h"
#include "foundation/designpatterns/notification_center.h"
#include "lessons/controller/app_controller.h"
#include "lessons/view/player_switch.h"
#include "model/events/lpl_event.h"
#include "platform/codec/amf3.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "sample_files.h"
#include "support/harness.h"
#include "viewmanager/view_3d_layer.h"

namespace lm::lessons {
namespace {

/// The bar as the load controller sees it: it keeps what it is handed and counts the hand-overs.
struct HeldBar final : IPlayerRecorderController {
    Subtitles subtitles() const override { return held; }
    void setSubtitles(const Subtitles& list) override { held = list; }
    Slides slides() const override { return {}; }
    void setSlides(const std::optional<Slides>&) override {}
    int selectedSlideIndex() const override { return -1; }
    int totalFrames() const override { return total; }
    // Counts a hand-over even if the number is unchanged, which lets a test tell a repeated total
    // from none.
    void setTotalFrames(int frames) override {
        total = frames;
        ++totalsHanded;
    }
    int playHead() const override { return head; }
    // Stores the frame without calling back, unlike updatePlayhead(), so a playhead set by the
    // controller does not return to it as a seek.
    void setPlayHead(int frame) override { head = frame; }
    // Acts as a move made at the bar: the frame is stored first, then the controller is told
    // through the tween or the direct jump.
    void updatePlayhead(int frame, bool animated) override {
        head = frame;
        animated ? callbackTweenToFrame(frame, 1.0) : callbackGoToFrame(frame);
    }
    void setPlayButton() override { callbackPause(); }
    bool isPlaybackCameraLocked() const override { return locked; }
    void setPlaybackCameraLocked(bool value) override { locked = value; }
    void lockCamera() override {}
    void unlockCamera() override {}
    bool isLabelEditMode() const override { return false; }
    bool isLabelVisibleMode() const override { return true; }
    // A null controller is kept as well; that is how a test sees that a model has no structure to
    // offer.
    void setElementSceneController(const Ref<animator::SceneElementController>& controller) override {
        elements = controller;
    }
    void setLabelController(const Ref<animator::LabelController>& controller) override { labels = controller; }
    void addCallbackSlidePanelModeChange(const Callback<QString>&) override {}
    void removeCallbackSlidePanelModeChange(const Callback<QString>&) override {}
    // Clears the subtitles alone; the total, the playhead and both controllers keep their last
    // values.
    void reset() override { held.clear(); }
    void destroy() override { clearCallbacks(); }

    Subtitles held;
    int total = 0, head = 0, totalsHanded = 0;
    bool locked = false;
    Ref<animator::SceneElementController> elements;
    Ref<animator::LabelController> labels;
};

struct PlayerWiring : test::Harness {
    PlayerWiring() {
        for (const char* id : {"praxel.female.atom", "praxel.molecule", "praxel.crystal", "praxel.unknown"}) {
            auto asset = make<LPLAssetBase>();
            asset->setId(id);
            asset->setLplData(runtime::readFile(sampleModelFile(id)));
            app->addLPLAsset(asset);
        }
        // Both outcomes set the flag, so a failed load ends the wait at once and does not run into
        // the time limit.
        app->lplController()->on(LPLEvent::LPL_LOADED, Owner::none(), [this] { ended = true; });
        app->lplController()->on(LPLEvent::LPL_LOAD_ERROR, Owner::none(), [this] { ended = true; });
    }

    // True means that the load has ended, not that it succeeded. The flag is cleared before the
    // call, since a load that ended within it would otherwise be missed. A refused load gives
    // false without waiting.
    bool load(const QString& id) {
        ended = false;
        return app->loadById(id) && advanceUntil([this] { return ended; }, 20s);
    }
    Ref<animator::SceneAnimation> shown() const { return app->lplController()->currentAni(); }

    // Members are built in this order, and each needs those before it: the layer takes the view,
    // and the controller takes the layer and the bar. The constructor's body then finds them all
    // ready.
    Ref<engine::View> view = make<engine::View>();
    Ref<View3DLayer> layer = make<View3DLayer>(view);
    Ref<HeldBar> bar = make<HeldBar>();
    Ref<AppController> app = make<AppController>(layer, nullptr, bar);
    bool ended = false;
};

TEST_F(PlayerWiring, PlayingHandsOverOnlyThePlayheadAndStopsAfterTheLastFrame) {
    ASSERT_TRUE(load("praxel.female.atom"));
    EXPECT_EQ(bar->total, 60);
    EXPECT_EQ(bar->held.size(), 2u) << "the model's subtitles";
    EXPECT_TRUE(bar->elements) << "the display tool gets the structure";
    // Loading hands over the total too, so the count is noted here and compared after playing.
    const int handed = bar->totalsHanded;

    bar->callbackPlay();
    EXPECT_EQ(app->status(), LPLController::STATUS_PLAYING);
    for (int i = 0; i < 10; ++i)
        app->frameTick();
    EXPECT_EQ(bar->totalsHanded, handed) << "handing the total again would switch labels and subtitles back on";
    // The first tick hands over frame 0, so ten ticks end at 9.
    EXPECT_EQ(bar->head, 9);

    // Seventy ticks in all, more than the lesson has frames. At one frame a tick, frame 60 comes
    // with the 61st, and the rest must not move the playhead on.
    for (int i = 0; i < 60; ++i)
        app->frameTick();
    EXPECT_EQ(app->status(), LPLController::STATUS_PAUSED);
    EXPECT_EQ(shown()->control()->currentFrame(), 0) << "the scene goes back to the start";
    EXPECT_EQ(bar->head, 60) << "while the playhead keeps the last frame shown";
}

TEST_F(PlayerWiring, AnAnimatedMoveOfThePlayheadMovesTheScene) {
    ASSERT_TRUE(load("praxel.female.atom"));
    // No tick or advance follows, so the scene has to stand at the frame as soon as the call
    // returns, even for the animated move.
    bar->updatePlayhead(30, true);
    EXPECT_EQ(shown()->control()->currentFrame(), 30);
    bar->updatePlayhead(12, false);
    EXPECT_EQ(shown()->control()->currentFrame(), 12);
}

TEST_F(PlayerWiring, AModelWithoutStructureTakesTheDisplayToolAway) {
    ASSERT_TRUE(load("praxel.female.atom"));
    // Makes sure that the atom did set the controller, so the null below is a change and not the
    // initial value.
    ASSERT_TRUE(bar->elements);
    ASSERT_TRUE(load("praxel.crystal"));
    EXPECT_FALSE(bar->elements);
}

TEST_F(PlayerWiring, ARefusedLoadKeepsTheNextCameraFit) {
    const auto& loader = app->lplController();
    // An id that no asset has is refused at once. The request to skip the fit must not linger, or
    // the next model would load without one.
    EXPECT_FALSE(app->loadByIdWithoutCameraFit("praxel.nothing"));
    EXPECT_TRUE(loader->fitCamera);

    // Called directly and not through load(), which would wait for the end; the next request has
    // to meet a load still running.
    ASSERT_TRUE(app->loadById("praxel.female.atom"));
    EXPECT_FALSE(app->loadByIdWithoutCameraFit("praxel.molecule")) << "a load is running";
    EXPECT_TRUE(loader->fitCamera);
    takeUncaughtErrors();
}

TEST_F(PlayerWiring, TheBarReachesTheLabelsAndAModelsKeptDumpComesBackWithIt) {
    ASSERT_TRUE(load("praxel.female.atom"));
    const auto labels = shown()->labels();
    ASSERT_EQ(bar->labels, labels);
    ASSERT_EQ(labels->labels().size(), 2u);
    EXPECT_TRUE(labels->isVisible()) << "the bar's labels toggle is on";
    bar->callbackHideLabels();
    EXPECT_FALSE(labels->isVisible());
    bar->callbackShowLabels();
    const auto first = labels->labels().front();
    // Leaves one label of two, so the count after the return tells the kept dump from the labels
    // in the model's file.
    labels->removeLabel(first);

    ASSERT_TRUE(load("praxel.molecule"));
    ASSERT_TRUE(load("praxel.female.atom"));
    EXPECT_EQ(shown()->labels()->labels().size(), 1u) << "the dump kept under the atom";

    // The answer comes back in the request: whoever hears the notification writes labelData into
    // this map, and it is read right after the dispatch.
    Value request = Value::map();
    NotificationCenter::dispatchEvent({}, Notification{"LBLEVT___REQUEST_MODELS_LABELDATA"}, request);
    ASSERT_TRUE(request["labelData"].isMap());
    EXPECT_EQ(request["labelData"].asMap()->size(), shown()->dumpLabelsData().asMap()->size());

    // As a project without labels for the atom leaves it.
    ASSERT_TRUE(load("praxel.molecule"));
    // Done while the molecule is shown, so that leaving the atom cannot store its labels over the
    // null.
    app->modelManager().getAsset("praxel.female.atom")->extras().set("labels", Value());
    ASSERT_TRUE(load("praxel.female.atom"));
    // The null entry counts as no labels: neither the two of the file nor the one kept earlier
    // comes back.
    EXPECT_TRUE(shown()->labels()->labels().empty());
}

TEST_F(PlayerWiring, LabelsStayWithTheirOwnModel) {
    ASSERT_TRUE(load("praxel.female.atom"));
    // Taken while the atom is shown, to be compared after two further loads have replaced it.
    const Value atomLabels = shown()->labelsData();
    ASSERT_FALSE(atomLabels.isNull());
    ASSERT_TRUE(load("praxel.unknown")) << "it ends, in an error";
    ASSERT_TRUE(load("praxel.molecule"));
    const Value dumps = app->dumpLabelsData();
    // The dump is made afresh from the labels each time, so it is compared by its stored form.
    EXPECT_EQ(codec::encodeAmf3(dumps["praxel.female.atom"]), codec::encodeAmf3(atomLabels));
    // The failed load must not leave labels filed under its id, neither its own nor the atom's.
    EXPECT_FALSE(dumps.contains("praxel.unknown"));

    app->reset();
    // After the reset the dump is still a map, but one without entries.
    EXPECT_EQ(app->dumpLabelsData().asMap()->size(), 0u);
    takeUncaughtErrors();
}

} // namespace
} // namespace lm::lessons
