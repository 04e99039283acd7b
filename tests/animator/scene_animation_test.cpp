#include "animator/controller/scene_animation.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "support/harness.h"

namespace lm::animator {
namespace {

using Status = SceneAnimationController::Status;

struct SceneAnimations : test::Harness {
    SceneAnimations() {
        box->setName("Box");
        view->scene()->addChild(box);
        animation->loadSceneObjects();
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            box->setX(animation->control()->currentFrame());
            animation->control()->tick();
        }
    }

    Ref<engine::View> view = make<engine::View>();
    Ref<engine::Mesh> box = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>());
    Ref<SceneAnimation> animation = make<SceneAnimation>(view);
};

TEST_F(SceneAnimations, PausingOutsidePlaybackPausesARecording) {
    const auto& control = animation->control();
    int announced = 0;
    control->on(SceneAnimationController::STATUS_CHANGED, Owner::none(), [&] { ++announced; });
    control->pause();
    EXPECT_EQ(control->status(), Status::RECORDPAUSED);
    control->pause();
    EXPECT_EQ(control->status(), Status::RECORDPAUSED);
    EXPECT_EQ(announced, 2);
    control->maxRecordingFrames = 0;
    control->record();
    ticks(1);
    EXPECT_EQ(control->status(), Status::STOPPED);
    EXPECT_EQ(control->totalFrames(), 0u);
}

TEST_F(SceneAnimations, ARecordingStopsAtItsLimitAndKeepsItsLastFrame) {
    const auto& control = animation->control();
    control->record();
    ticks(1900);
    EXPECT_EQ(control->status(), Status::STOPPED);
    EXPECT_EQ(control->totalFrames(), 1799u);
    EXPECT_EQ(control->currentFrame(), 1800) << "a continue would not record over the start";
}

TEST_F(SceneAnimations, PlaybackShowsEachFrameOnceAndStopsPastTheEnd) {
    const auto& control = animation->control();
    control->record();
    ticks(10);
    control->stop();
    EXPECT_EQ(control->totalFrames(), 9u);
    std::vector<int> shown;
    control->play();
    for (int i = 0; i < 20 && control->status() == Status::PLAYING; ++i) {
        control->tick();
        shown.push_back(toInt(std::round(box->x())));
    }
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back(), 9);
    EXPECT_EQ(control->currentFrame(), 10);

    control->skipStep = 0.5;
    control->play();
    control->tick();
    control->tick();
    EXPECT_EQ(control->currentFrame(), 1);
    control->loop = true;
    control->skipStep = 1;
    for (int i = 0; i < 30; ++i)
        control->tick();
    EXPECT_EQ(control->status(), Status::PLAYING);
    control->tweenToFrame(99, 0.1, "");
    EXPECT_EQ(control->currentFrame(), 9);
}

TEST_F(SceneAnimations, ADecodedLessonComesWithItsStructureAndWithoutABrokenAtlas) {
    animation->control()->record();
    ticks(5);
    animation->control()->stop();
    animation->setSubtitles({make<Subtitle>("Look", 0, 30)});
    const auto payload = animation->encodeToLPL();
    ASSERT_TRUE(payload);
    payload->addExtraData(LPLData::EXTRAS_STRUCT_KEY,
                          XmlText{R"(<l><models><model><elements><element id="box" wkey="cube"/></elements>
                                     <groups><group id="systems"><item element_id="box"/></group></groups>
                                     </model></models></l>)"});
    payload->addExtraData(LPLData::EXTRAS_ATLASIMG_SD_KEY, QByteArray("not a picture"));
    payload->addExtraData(LPLData::EXTRAS_ATLASXML_SD_KEY, XmlText{"<TextureAtlas/>"});

    const auto otherView = make<engine::View>();
    const auto lesson = make<SceneAnimation>(otherView);
    QStringList answers;
    lesson->decodeFromLPL(std::make_shared<LPLData>(payload->getConsolidatedData()),
                          {Owner::none(), [&](const QString& message) { answers << message; }});
    ASSERT_TRUE(advanceUntil([&] { return !answers.isEmpty(); }, 10s));
    takeUncaughtErrors();
    EXPECT_EQ(answers, QStringList{""});
    EXPECT_TRUE(lesson->isLoaded());
    EXPECT_EQ(lesson->totalFrames(), 5u);
    EXPECT_FALSE(lesson->lplAtlas());
    EXPECT_EQ(lesson->sceneElements()->systemsGroup()->id, "systems");
    EXPECT_EQ(lesson->getSubtitles().size(), 1u);
    EXPECT_EQ(lesson->getFrameSubtitle(3), "Look");
    EXPECT_TRUE(lesson->enableSelection());

    lesson->show();
    EXPECT_EQ(lesson->sceneContainer()->parent(), otherView->scene().get());
    lesson->hide();
    EXPECT_FALSE(lesson->sceneContainer()->parent());

    answers.clear();
    lesson->decodeFromLPL(std::make_shared<LPLData>(),
                          {Owner::none(), [&](const QString& message) { answers << message; }});
    EXPECT_EQ(answers.size(), 1) << "an empty lesson ends its load at once";
    lesson->destroy();
}

} // namespace
} // namespace lm::animator
