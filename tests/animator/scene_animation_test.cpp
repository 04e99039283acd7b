/*
 * Runs a SceneAnimation and its controller against small scenes and checks recording, playback,
 * cameras, labels, words and sprite data. The fixture records one box whose x is the frame number,
 * so a played frame can be told from the box's position. Tests of lessons encode one animation
 * into a payload and decode it into a second SceneAnimation over a view of its own. Decoding a
 * lesson with content answers through a callback, so those tests advance time until the answer
 * comes and only then look at the lesson.
 */
#include "animator/codec/animable_state.h"
#include "animator/codec/animation_encoder.h"
#include "animator/controller/scene_animation.h"
#include "animator/labels/label_controller.h"
#include "animator/lang/locale.h"
#include "model/records/sprite_data.h"
#include "platform/codec/class_aliases.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "support/harness.h"
#include "viewmanager/cameracontroller/camera_interest.h"
#include "viewmanager/cameracontroller/interest_camera_controller.h"

namespace lm::animator {
namespace {

using Status = SceneAnimationController::Status;

// The members are built in the order they are declared: the view must stand before the animation,
// which is made over it.
struct SceneAnimations : test::Harness {
    SceneAnimations() {
        box->setName("Box");
        view->scene()->addChild(box);
        // Loading comes after the box has joined the scene, or the box would not be among the
        // objects that are recorded.
        animation->loadSceneObjects();
    }

    // Sets x to the current frame before each tick, so frame 0 holds x = 0, frame 7 holds x = 7,
    // and playback can be checked by reading x. Ticks after a recording has stopped still move the
    // box, but add no frame.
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
    // The second pause is announced as well, although it leaves the status as it was.
    EXPECT_EQ(announced, 2);
    // With a limit of zero the first tick already ends the recording, and no frame is counted.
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
    // The controller's total is the index of the last frame, not a count: 1,800 frames run from 0
    // to 1799. The 100 ticks past the limit change nothing.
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
    // Ten frames were recorded, so ten ticks should do. The bound of 20 only keeps a playback that
    // does not stop from hanging the test.
    for (int i = 0; i < 20 && control->status() == Status::PLAYING; ++i) {
        control->tick();
        // The shown position is rounded, so that a small difference in the stored number still
        // gives the frame's whole number.
        shown.push_back(toInt(std::round(box->x())));
    }
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back(), 9);
    // The tick that shows frame 9 also moves on to 10, one past the end, and playback stops there.
    EXPECT_EQ(control->currentFrame(), 10);

    // Half a frame per tick: playing again after the end starts from 0, and two ticks go 0, 0.5,
    // 1.
    control->skipStep = 0.5;
    control->play();
    control->tick();
    control->tick();
    EXPECT_EQ(control->currentFrame(), 1);
    control->loop = true;
    control->skipStep = 1;
    // Thirty ticks are more than the ten frames hold, so playback would have stopped without the
    // loop.
    for (int i = 0; i < 30; ++i)
        control->tick();
    EXPECT_EQ(control->status(), Status::PLAYING);
    // A target past the end is held to the last frame, here 9 instead of 99, and the current frame
    // says so before any time is advanced.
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
    // Bytes that no picture decoder can read, next to a well-formed atlas description: the lesson
    // must still load, only without its atlas.
    payload->addExtraData(LPLData::EXTRAS_ATLASIMG_SD_KEY, QByteArray("not a picture"));
    payload->addExtraData(LPLData::EXTRAS_ATLASXML_SD_KEY, XmlText{"<TextureAtlas/>"});

    const auto otherView = make<engine::View>();
    const auto lesson = make<SceneAnimation>(otherView);
    QStringList answers;
    lesson->decodeFromLPL(std::make_shared<LPLData>(payload->getConsolidatedData()),
                          {Owner::none(), [&](const QString& message) { answers << message; }});
    ASSERT_TRUE(advanceUntil([&] { return !answers.isEmpty(); }, 10s));
    takeUncaughtErrors();
    // Comparing the whole list checks two things: the load answered exactly once, and the empty
    // message means that it succeeded.
    EXPECT_EQ(answers, QStringList{""});
    EXPECT_TRUE(lesson->isLoaded());
    // Five ticks give 5 here, since the lesson's total counts frames, while the controller's total
    // above gives the last index.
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

    // Cleared so that the size below counts the second load's answer alone. Nothing waits for it,
    // because it must come before the call returns.
    answers.clear();
    lesson->decodeFromLPL(std::make_shared<LPLData>(),
                          {Owner::none(), [&](const QString& message) { answers << message; }});
    EXPECT_EQ(answers.size(), 1) << "an empty lesson ends its load at once";
    lesson->destroy();
}

TEST_F(SceneAnimations, TheUsersCameraIsGivenBackFromTheLessonsFirstView) {
    // Set before encoding, so this becomes the lesson's first view. The user's camera gets another
    // position below, which shows whose state is in use at each step.
    view->camera()->setPosition({0, 0, -40});
    const auto payload = animation->encodeToLPL();
    ASSERT_TRUE(payload);

    const auto otherView = make<engine::View>();
    const auto user = otherView->camera();
    user->setPosition({7, 8, 9});
    const auto lesson = make<SceneAnimation>(otherView);
    EXPECT_EQ(user->name(), SceneAnimation::SCENECAMERA_ALIAS);
    EXPECT_EQ(lesson->userCamera(), user);
    EXPECT_FALSE(lesson->isAnimationCamera());
    bool decoded = false;
    lesson->decodeFromLPL(std::make_shared<LPLData>(payload->getConsolidatedData()),
                          {Owner::none(), [&](const QString& message) { decoded = message.isEmpty(); }});
    ASSERT_TRUE(advanceUntil([&] { return decoded; }, 10s));
    ASSERT_FALSE(lesson->cameras().empty());
    const auto first = lesson->cameras().front();
    EXPECT_EQ(first->name(), SceneAnimation::ANIMATIONCAMERA_ALIAS);
    EXPECT_EQ(user->position(), engine::Vector3(7, 8, 9)) << "the user's view is not touched before it is given back";

    // The size is one past the last index, so it names no camera and the current one stays.
    lesson->setAnimationCamera(lesson->cameras().size());
    EXPECT_EQ(lesson->currentCamera(), user) << "no such camera";
    lesson->setAnimationCamera();
    EXPECT_EQ(lesson->currentCamera(), first);
    EXPECT_TRUE(lesson->isAnimationCamera());
    // Moves the lesson's camera away from its first view, so the two ways to give the camera back
    // differ: the plain one yields (0, 0, -40), the one with true yields (1, 2, 3).
    first->setPosition({1, 2, 3});
    lesson->restoreUserCamera();
    EXPECT_EQ(lesson->currentCamera(), user);
    EXPECT_FALSE(lesson->isAnimationCamera());
    EXPECT_EQ(user->position(), engine::Vector3(0, 0, -40)) << "where the lesson began";
    EXPECT_EQ(user->lens(), first->lens());
    user->setPosition({5, 5, 5});
    lesson->restoreUserCamera();
    EXPECT_EQ(user->position(), engine::Vector3(5, 5, 5)) << "shown already, it keeps where the user put it";

    // Given back in the state shown, the picture does not jump.
    lesson->setAnimationCamera();
    lesson->restoreUserCamera(true);
    EXPECT_EQ(lesson->currentCamera(), user);
    EXPECT_EQ(user->position(), engine::Vector3(1, 2, 3));

    // The lesson's camera is shown when the lesson is destroyed, so the view has to be handed back
    // by destroy itself.
    lesson->setAnimationCamera();
    lesson->destroy();
    EXPECT_EQ(otherView->camera(), user) << "a destroyed lesson leaves the view the user's camera";
    EXPECT_FALSE(lesson->userCamera());
    // The lesson has let go of the user's camera by now, so it reports an animation camera even
    // though the view shows the user's.
    EXPECT_TRUE(lesson->isAnimationCamera());
}

TEST_F(SceneAnimations, EditingLabelsMutesTheObjectsAndThenGivesEachItsPickingBack) {
    // Collected once, as every scene animation collects its scene.
    const auto scene = make<engine::View>();
    const auto plain = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>());
    plain->setName("Plain");
    // The two meshes start with opposite settings: this one takes the mouse but does not pick by
    // triangle, the other picks by triangle and takes no mouse. Restoring both to one common state
    // would fail for one of them.
    plain->setMouseEnabled(true);
    const auto exact = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>());
    exact->setName("Exact");
    exact->setPicksByTriangle(true);
    scene->scene()->addChild(plain);
    scene->scene()->addChild(exact);
    const auto edited = make<SceneAnimation>(scene);
    edited->loadSceneObjects();

    const auto& labels = edited->labels();
    labels->enableEditMode();
    // Entering twice must not store the muted state as the one to give back.
    labels->enableEditMode();
    for (const auto& mesh : {plain, exact}) {
        EXPECT_FALSE(mesh->mouseEnabled()) << mesh->name().toStdString();
        EXPECT_TRUE(mesh->picksByTriangle()) << mesh->name().toStdString();
    }
    labels->disableEditMode();
    EXPECT_TRUE(plain->mouseEnabled());
    EXPECT_FALSE(plain->picksByTriangle()) << "the second change into edit mode kept nothing";
    EXPECT_FALSE(exact->mouseEnabled());
    EXPECT_TRUE(exact->picksByTriangle());
    edited->destroy(false);
}

/// Words of a lesson, in the form that lessons bring them.
QString lessonWords(const QString& text) {
    // The text goes into the XML as it is, so it must hold no characters that XML reserves.
    return "<data><locales><locale lang=\"en\"><word key=\"shells\">" + text + "</word></locale></locales></data>";
}

QString shownWord() {
    return Locale::w("shells", false, {}, SceneAnimation::LOCALE_CONTEXT);
}

TEST_F(SceneAnimations, OnlyTheFacadeWhoseWordsAreSharedClearsThem) {
    // The words come for "en" only, so the lookup needs that language to be set.
    Locale::setLang("en");
    animation->loadLocaleData(lessonWords("Shells"));
    // The recorder's facade over the same scene brings no words; its end leaves the lesson its own.
    const auto recorderFacade = make<SceneAnimation>(view);
    recorderFacade->loadSceneObjects();
    recorderFacade->destroy(false);
    EXPECT_EQ(shownWord(), "Shells");

    // A model set aside in a cache goes without taking the words of the one shown.
    const auto shown = make<SceneAnimation>(make<engine::View>());
    // Both lessons use one locale context, so these words replace "Shells", and from here on the
    // context belongs to this facade.
    shown->loadLocaleData(lessonWords("Camadas"));
    animation->destroy();
    EXPECT_EQ(shownWord(), "Camadas");
    shown->destroy();
    EXPECT_FALSE(Locale::hasKey("shells", SceneAnimation::LOCALE_CONTEXT));
}

/// The state of a module's overlay, as a module that keeps one would make it.
struct MarkedSprite final : SpriteData {};

TEST_F(SceneAnimations, TheOverlaysSpriteDataTravelsWithTheLesson) {
    // The alias lets the codec write the type's name and make a MarkedSprite again on reading, so
    // it must be registered before the lesson is encoded and decoded.
    codec::registerClassAlias<MarkedSprite>("test.MarkedSprite");
    const auto sprite = make<MarkedSprite>();
    animation->setSpriteData(sprite);
    // The sprite is kept for encoding although the getter does not hand it out: the decoded lesson
    // below does return one.
    EXPECT_NE(animation->getSpriteData(), sprite) << "a live scene is no lesson yet";
    EXPECT_FALSE(as<MarkedSprite>(animation->getSpriteData()));
    const auto payload = animation->encodeToLPL();
    ASSERT_TRUE(payload);

    const auto lesson = make<SceneAnimation>(make<engine::View>());
    bool decoded = false;
    lesson->decodeFromLPL(std::make_shared<LPLData>(payload->getConsolidatedData()),
                          {Owner::none(), [&](const QString& message) { decoded = message.isEmpty(); }});
    ASSERT_TRUE(advanceUntil([&] { return decoded; }, 10s));
    EXPECT_TRUE(as<MarkedSprite>(lesson->getSpriteData()));
    lesson->destroy();
}

TEST_F(SceneAnimations, ACameraRecordsTheInterestPointOfItsOrbitController) {
    const auto orbited = make<engine::Camera>();
    orbited->setName("Orbited");
    const auto loose = make<engine::Camera>();
    loose->setName("Loose");
    view->scene()->addChild(orbited);
    view->scene()->addChild(loose);
    const auto controller = make<InterestCameraController>(orbited);
    controller->interest()->setPosition({1, 2, 3});
    // The fixture loaded the scene before these cameras were in it, so it is loaded again to take
    // them in.
    animation->loadSceneObjects();
    const auto record = animation->aniData();
    const auto camera = as<AnimableCamera>(record->getAnimableByTarget(orbited.get()));
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->interestPoint());
    EXPECT_EQ(*camera->interestPoint(), engine::Vector3(1, 2, 3));
    EXPECT_FALSE(as<AnimableCamera>(record->getAnimableByTarget(loose.get()))->interestPoint());
    // Setting the point on the record writes through to the controller's interest object, which is
    // what the next check reads.
    camera->setInterestPoint(engine::Vector3(4, 5, 6));
    EXPECT_EQ(controller->interest()->position(), engine::Vector3(4, 5, 6));

    // Stored with the timeline, it is read back onto no camera.
    const auto payload = animation->encodeToLPL();
    ASSERT_TRUE(payload);
    const auto read = readAnimationRecord(payload->aniData).asObject<AnimationData>();
    ASSERT_TRUE(read);
    const auto stored = as<AnimableCamera>(read->animable(camera->assetUid()));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->getTarget());
    EXPECT_EQ(controller->interest()->position(), engine::Vector3(4, 5, 6));
    // Read through the member name, as the codec would see it, the point is a Vector3DRecord and
    // holds the value set last.
    const Value written = Value(Ref<Object>(camera))["interestPoint"];
    ASSERT_TRUE(written.asObject<Vector3DRecord>());
    EXPECT_EQ(written.asObject<Vector3DRecord>()->z, 6);
}

} // namespace
} // namespace lm::animator
