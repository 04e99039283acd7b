#include "animator/large_lessons.h"
#include "animator/large_scenes.h"

namespace lm::animator::test {
namespace {

/// Round trips at the size of the largest lessons and takes that teachers make, which take minutes under the
/// sanitizers: the release build runs them, and the check build the same paths at a size of seconds.
using FullSizeFiles = LargeFiles;

TEST_F(FullSizeFiles, ALessonAsLargeAsItsStateHoldsOpensAgainWholeAndALargerOneIsRefusedBeforeSaving) {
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
}

TEST_F(LargeFiles, ALessonOfAsManySlidesAsItHoldsOpensAgainAndOneMoreIsRefusedBothWays) {
    auto lesson = make<LPLProject>();
    lesson->currentModelId = "praxel.atom";
    lesson->slides = lessonSlides(10, 10);
    const auto read = lessonOf(projectFile(lesson));
    ASSERT_TRUE(read && read->slides);
    expectSameSlides(*read->slides, *lesson->slides);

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

/// Slides of one view with a short take of the atom: their pictures are almost nothing in the file.
void expectSlidesOfOneViewOpenAgainWhole(LargeFiles& test, int count) {
    LargeFiles::Side recorder;
    const auto nucleus = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0xCC3333));
    nucleus->setName("Nucleus");
    recorder.view->scene()->addChild(nucleus);
    recorder.codec->loadSceneObjects();
    for (int frame = 1; frame < 90; ++frame) {
        nucleus->setRotationY(frame * 4);
        recorder.codec->saveFrameState(frame);
    }
    const auto slides = lessonSlides(0, count);
    const QByteArray file = LargeFiles::recordingFile(recorder, slides);
    EXPECT_LT(file.size(), count * 1024) << "a kilobyte a slide at most";

    LargeFiles::Side player;
    ASSERT_EQ(test.open(player, file), "");
    ASSERT_TRUE(player.codec->data()->slides);
    expectSameSlides(*player.codec->data()->slides, slides);
    EXPECT_EQ(player.codec->totalFrames(), 90u);
}

TEST_F(LargeFiles, TheAtomWithSlidesOfOneViewOpensAgainWhole) {
    expectSlidesOfOneViewOpenAgainWhole(*this, 100);
}

TEST_F(FullSizeFiles, TheAtomWithAThousandSlidesOfOneViewOpensAgainWhole) {
    expectSlidesOfOneViewOpenAgainWhole(*this, 1000);
}

/// The recorder's own capture of its longest take, every object's state at every frame, with slides of their own
/// pictures and of one view, saved and opened again: every frame of every object comes back, as far as the quantised
/// transform keeps it, and every slide.
void expectATakeOpensAgainWhole(LargeFiles& test, int objects, int distinctSlides, int slidesOfOneView) {
    LargeFiles::Side recorder;
    constexpr int Frames = LessonBounds::MaxTimelineFrames;
    std::vector<Ref<engine::Mesh>> meshes;
    for (int i = 0; i < objects; ++i) {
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
        for (int i = 0; i < objects; ++i)
            place(*meshes[std::size_t(i)], i, frame);
        recorder.codec->saveFrameState(frame);
    }
    const auto slides = lessonSlides(distinctSlides, slidesOfOneView);
    const QByteArray file = LargeFiles::recordingFile(recorder, slides);

    LargeFiles::Side player;
    ASSERT_EQ(test.open(player, file), "");
    EXPECT_EQ(player.codec->totalFrames(), std::size_t(Frames));
    expectSameSlides(*player.codec->data()->slides, slides);
    std::vector<Ref<engine::Node>> shown;
    for (int i = 0; i < objects; ++i)
        shown.push_back(
            player.codec->data()->animable(i ? "Electron" + QString::number(i + 1) : "electron")->getTarget());
    const auto probe = make<engine::Mesh>();
    for (int frame = 1; frame < Frames; ++frame) {
        player.codec->restoreFrameState(frame);
        for (int i = 0; i < objects; ++i) {
            place(*probe, i, frame);
            ASSERT_NEAR(shown[std::size_t(i)]->x(), probe->x(), 0.01) << "object " << i << " at frame " << frame;
            ASSERT_NEAR(shown[std::size_t(i)]->y(), probe->y(), 0.01) << "object " << i << " at frame " << frame;
        }
    }
}

TEST_F(LargeFiles, ALongestTakeOfMovingObjectsWithSlidesOpensAgainWhole) {
    expectATakeOpensAgainWhole(*this, 12, 10, 10);
}

TEST_F(FullSizeFiles, AFullTakeOfFiveHundredMovingObjectsWithAThousandSlidesOpensAgainWhole) {
    expectATakeOpensAgainWhole(*this, 500, 500, 500);
}

} // namespace
} // namespace lm::animator::test

namespace lm::animator::test {
namespace {

/// A take over a finely divided ground plane of `side` × `side` vertices and a box that moves opens again with every
/// triangle where it was. At 840 a side, 705,600 vertices, some 40 MB as the engine holds them, pack into a megabyte
/// and a half at the fastest compression.
void expectATakeOverAGroundOpensAgainWhole(LargeFiles& files, int side) {
    LargeFiles::Side recorder;
    const auto floor = ground(side);
    recorder.view->scene()->addChild(floor);
    const auto box = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0x3366CC));
    box->setName("Box");
    recorder.view->scene()->addChild(box);
    recorder.codec->loadSceneObjects();
    for (int frame = 1; frame < 30; ++frame) {
        box->setX(frame);
        recorder.codec->saveFrameState(frame);
    }
    const QByteArray file = files.recordingFile(recorder, {});
    EXPECT_LT(file.size(), qsizetype(side) * side * 3) << "some three bytes a vertex";

    LargeFiles::Side player;
    ASSERT_EQ(files.open(player, file), "");
    EXPECT_EQ(player.codec->totalFrames(), 30u);
    const auto shown = as<engine::Mesh>(nodeNamed(player.document->container(), "Ground"));
    ASSERT_TRUE(shown);
    const auto [same, corners] = sameTriangles(*shown, *floor);
    EXPECT_EQ(corners, std::size_t(side - 1) * (side - 1) * 6);
    EXPECT_TRUE(same) << "every triangle where it was";
}

TEST_F(LargeFiles, ATakeOverAFinelyDividedGroundOpensAgainWhole) {
    // 78,400 vertices: more than one part of 16-bit indices holds.
    expectATakeOverAGroundOpensAgainWhole(*this, 280);
}

TEST_F(FullSizeFiles, ATakeOverAGroundOfSevenHundredThousandVerticesOpensAgainWhole) {
    expectATakeOverAGroundOpensAgainWhole(*this, 840);
}

} // namespace
} // namespace lm::animator::test
