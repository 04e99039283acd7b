#include "animator/codec/codec_controller.h"
#include "animator/project/lpl_project.h"
#include "platform/codec/amf3.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "projects/format/project_serializer.h"
#include "scene_format/scene_document.h"
#include "support/shell/shell_harness.h"

#include <QPainter>

namespace lm::animator {
namespace {

/// A picture as the slides panel keeps one: a view scaled to the thumbnail, here a backdrop and a model that stands
/// where the seed puts it, so that no two seeds give the same picture.
QImage capture(int seed) {
    QImage picture(LessonBounds::MaxPictureWidth, LessonBounds::MaxPictureHeight, QImage::Format_ARGB32);
    QPainter painter(&picture);
    QLinearGradient backdrop(0, 0, 0, picture.height());
    backdrop.setColorAt(0, QColor(0x20, 0x30, 0x50));
    backdrop.setColorAt(1, QColor(0x80, 0x90, 0xB0));
    painter.fillRect(picture.rect(), backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((seed + 1000) * 37 % 360, 200, 230));
    painter.drawEllipse(QPointF(30 + (seed + 1) % 200, 40 + (seed + 1) / 200 % 80), 24, 24);
    painter.setBrush(QColor::fromHsv((seed + 1000) * 11 % 360, 120, 250));
    painter.drawRect(QRectF(10 + seed / 16 % 220, 120, 28, 28));
    return picture.convertToFormat(QImage::Format_ARGB32);
}

/// Slides as the panel makes them: each with its own capture, and then slides of one view that differ only in their
/// texts (the panel's copies share their packed picture, as these do).
std::vector<Ref<SlideData>> lessonSlides(int distinct, int ofOneView) {
    std::vector<Ref<SlideData>> slides;
    const auto slideOf = [&](int number) {
        auto slide = make<SlideData>();
        slide->setName("Slide " + QString::number(number));
        slide->cameraSettings = QString(R"({"distance":%1,"pan":12.5,"tilt":-30})").arg(number);
        slide->elementStates = R"({"Nucleus":{"visible":true},"Shell":{"alpha":0.5}})";
        slide->lplModelId = "praxel.atom";
        slide->frame = number % 1800;
        return slide;
    };
    for (int i = 0; i < distinct; ++i) {
        auto slide = slideOf(i);
        slide->setBitmapData(capture(i));
        slides.push_back(slide);
    }
    const auto view = slideOf(-1);
    view->setBitmapData(capture(-1));
    for (int i = 0; i < ofOneView; ++i) {
        auto slide = view->clone();
        slide->setName("View " + QString::number(i));
        slide->annotation = make<Annotation>();
        slide->annotation->text = "<p>Note " + QString::number(i) + "</p>";
        slides.push_back(slide);
    }
    return slides;
}

/// Every slide read back as it was written: texts, and every pixel of its picture.
void expectSameSlides(const std::vector<Ref<SlideData>>& read, const std::vector<Ref<SlideData>>& written) {
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i]->name(), written[i]->name());
        EXPECT_EQ(read[i]->cameraSettings, written[i]->cameraSettings);
        EXPECT_EQ(read[i]->annotation ? read[i]->annotation->text : "",
                  written[i]->annotation ? written[i]->annotation->text : "");
        const QImage picture = read[i]->bitmapData();
        EXPECT_EQ(picture.size(), QSize(LessonBounds::MaxPictureWidth, LessonBounds::MaxPictureHeight));
        ASSERT_TRUE(picture == written[i]->bitmapData());
    }
}

class LargeFiles : public test::ShellHarness {
public:
    void SetUp() override { startPlatform(); }

    /// The file of a lesson project, as the save flow writes it.
    static QByteArray projectFile(const Ref<LPLProject>& lesson) {
        const auto project = make<ProjectFile>();
        project->setName("A long lesson");
        project->fileTypeId = 2;
        project->serialized = LPLProjectSerializer().serialize(lesson);
        return ProjectSerializer::serialize(*project);
    }

    static Ref<LPLProject> lessonOf(const QByteArray& file) {
        const auto opened = ProjectSerializer::deserialize(file);
        EXPECT_TRUE(opened);
        return opened ? LPLProjectSerializer().deserialize(*opened->projectFile->serialized) : nullptr;
    }

    /// The recording file of a payload, as the recorder's save writes it.
    static QByteArray recordingFile(const LPLData& payload) {
        auto state = make<SerializedObject>();
        state->data = payload.getConsolidatedData();
        state->version = payload.encoder_id;
        state->moduleName = "praxel";
        state->isReadyForSaving = true;
        return AnimationSerializer::serialize(*make<AnimationFile>(state));
    }

    /// Waits for the one answer of a decoding.
    QString decode(CodecController& codec, const std::shared_ptr<LPLData>& payload) {
        QStringList answers;
        codec.decodeFromLPL(payload, {Owner::none(), [&](const std::shared_ptr<LPLData>&, const QString& message) {
                                          answers << message;
                                      }});
        EXPECT_TRUE(advanceUntil([&] { return !answers.isEmpty(); }, 60s));
        return answers.value(0, "no answer");
    }

    struct Side {
        Ref<engine::View> view = make<engine::View>();
        Ref<scene::SceneDocument> document = make<scene::SceneDocument>(*view);
        Ref<CodecController> codec = make<CodecController>(document);
    };
};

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
    recorder.codec->data()->slides = slides;
    LPLData payload;
    ASSERT_TRUE(recorder.codec->encodeToLPL(payload));
    const QByteArray file = recordingFile(payload);
    EXPECT_LT(file.size(), 1024 * 1024) << "a thousand pictures of one view are almost nothing";

    const auto opened = AnimationSerializer::deserialize(file);
    Side player;
    ASSERT_EQ(decode(*player.codec, std::make_shared<LPLData>(opened->serialized->data)), "");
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
    recorder.codec->data()->slides = slides;
    LPLData payload;
    ASSERT_TRUE(recorder.codec->encodeToLPL(payload));
    const QByteArray file = recordingFile(payload);

    Side player;
    ASSERT_EQ(
        decode(*player.codec, std::make_shared<LPLData>(AnimationSerializer::deserialize(file)->serialized->data)), "");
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
} // namespace lm::animator
