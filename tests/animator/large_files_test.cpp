#include "animator/large_lessons.h"
#include "animator/large_scenes.h"

namespace lm::animator::test {
namespace {

TEST_F(LargeFiles, ALessonAsLargeAsItsStateHoldsOpensAgainWholeAndALargerOneIsRefusedBeforeSaving) {
    // Half of them slides of one view, whose pictures compress to next to nothing: the file is a small fraction of
    // what it holds. A lesson's state is one AMF3 byte array, which holds some 1,620 slides with their pictures.
    auto lesson = make<LPLProject>();
    lesson->currentModelId = "praxel.atom";
    lesson->slides = lessonSlides(800, 800);
    const QByteArray file = projectFile(lesson);
    EXPECT_LT(file.size() * 4, qsizetype(1600) * 258 * 160 * 4);
    const auto read = lessonOf(file);
    ASSERT_TRUE(read && read->slides);
    expectSameSlides(*read->slides, *lesson->slides);

    while (lesson->slides->size() < 1700)
        lesson->slides->push_back(lesson->slides->back()->clone());
    EXPECT_THROW(LPLProjectSerializer().serialize(lesson), codec::SizeError);

    // Slides without pictures take little, but no more of them than a lesson holds are read.
    std::vector<Ref<SlideData>> many;
    for (int i = 0; i <= LessonBounds::MaxSlides; ++i)
        many.push_back(make<SlideData>());
    lesson->slides = many;
    EXPECT_THROW(LPLProjectSerializer().serialize(lesson), codec::SizeError);
    // Written past the check, such a state is refused as too large when it is opened.
    codec::Amf3Writer state;
    state.writeText("2.0");
    state.writeValue(LPLProjectSerializer().serializers().front()->serialize(lesson));
    const auto stored = make<SerializedObject>();
    stored->data = state.bytes();
    EXPECT_THROW(LPLProjectSerializer().deserialize(*stored), codec::SizeError);
    lesson->slides->pop_back();
    EXPECT_EQ(LPLProjectSerializer().deserialize(*LPLProjectSerializer().serialize(lesson))->slides->size(),
              std::size_t(LessonBounds::MaxSlides));
}

TEST_F(LargeFiles, TheAtomWithAThousandSlidesOfOneViewOpensAgainWhole) {
    Side recorder;
    const auto nucleus = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0xCC3333));
    nucleus->setName("Nucleus");
    recorder.view->scene()->addChild(nucleus);
    recorder.codec->loadSceneObjects();
    for (int frame = 1; frame < 90; ++frame) {
        nucleus->setRotationY(frame * 4);
        recorder.codec->saveFrameState(frame);
    }
    const auto slides = lessonSlides(0, 1000);
    const QByteArray file = recordingFile(recorder, slides);
    EXPECT_LT(file.size(), 1024 * 1024) << "a thousand pictures of one view are almost nothing";

    Side player;
    ASSERT_EQ(open(player, file), "");
    ASSERT_TRUE(player.codec->data()->slides);
    expectSameSlides(*player.codec->data()->slides, slides);
    EXPECT_EQ(player.codec->totalFrames(), 90u);
}

TEST_F(LargeFiles, AFullTakeOfFiveHundredMovingObjectsWithAThousandSlidesOpensAgainWhole) {
    // The recorder's own capture: every object's state at every frame of its longest take.
    Side recorder;
    constexpr int Objects = 500, Frames = LessonBounds::MaxTimelineFrames;
    std::vector<Ref<engine::Mesh>> meshes;
    for (int i = 0; i < Objects; ++i) {
        auto mesh = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0x3366CC));
        mesh->setName("Electron");
        recorder.view->scene()->addChild(mesh);
        meshes.push_back(mesh);
    }
    const auto place = [](engine::Node& mesh, int i, int frame) {
        mesh.setX(std::sin(i + frame * 0.01) * 5);
        mesh.setY(std::cos(i * 0.5 + frame * 0.02) * 5);
        mesh.setRotationZ(frame % 360);
    };
    recorder.codec->loadSceneObjects();
    for (int frame = 1; frame < Frames; ++frame) {
        for (int i = 0; i < Objects; ++i)
            place(*meshes[std::size_t(i)], i, frame);
        recorder.codec->saveFrameState(frame);
    }
    const auto slides = lessonSlides(500, 500);
    const QByteArray file = recordingFile(recorder, slides);

    Side player;
    ASSERT_EQ(open(player, file), "");
    EXPECT_EQ(player.codec->totalFrames(), std::size_t(Frames));
    expectSameSlides(*player.codec->data()->slides, slides);
    // Every frame of every object, as far as the quantised transform keeps it.
    std::vector<Ref<engine::Node>> shown;
    for (int i = 0; i < Objects; ++i)
        shown.push_back(
            player.codec->data()->animable(i ? "Electron" + QString::number(i + 1) : "electron")->getTarget());
    const auto probe = make<engine::Mesh>();
    for (int frame = 1; frame < Frames; ++frame) {
        player.codec->restoreFrameState(frame);
        for (int i = 0; i < Objects; ++i) {
            place(*probe, i, frame);
            ASSERT_NEAR(shown[std::size_t(i)]->x(), probe->x(), 0.01) << "object " << i << " at frame " << frame;
            ASSERT_NEAR(shown[std::size_t(i)]->y(), probe->y(), 0.01) << "object " << i << " at frame " << frame;
        }
    }
}

} // namespace
} // namespace lm::animator::test

namespace lm::animator::test {
namespace {

TEST_F(LargeFiles, ATakeOverAGroundOfSevenHundredThousandVerticesOpensAgainWhole) {
    // A finely divided ground plane: 705,600 vertices that pack into a few hundred kilobytes, and a box that moves.
    Side recorder;
    const auto floor = ground(840);
    recorder.view->scene()->addChild(floor);
    const auto box = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0x3366CC));
    box->setName("Box");
    recorder.view->scene()->addChild(box);
    recorder.codec->loadSceneObjects();
    for (int frame = 1; frame < 30; ++frame) {
        box->setX(frame);
        recorder.codec->saveFrameState(frame);
    }
    const QByteArray file = recordingFile(recorder, {});
    EXPECT_LT(file.size(), 1024 * 1024);

    Side player;
    ASSERT_EQ(open(player, file), "");
    EXPECT_EQ(player.codec->totalFrames(), 30u);
    const auto shown = as<engine::Mesh>(nodeNamed(player.document->container(), "Ground"));
    ASSERT_TRUE(shown);
    const auto [same, corners] = sameTriangles(*shown, *floor);
    EXPECT_EQ(corners, std::size_t(839) * 839 * 6);
    EXPECT_TRUE(same) << "every triangle where it was";
}

} // namespace
} // namespace lm::animator::test
