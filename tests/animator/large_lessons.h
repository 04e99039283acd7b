#pragma once

#include "animator/codec/codec_controller.h"
#include "animator/project/lpl_project.h"
#include "platform/codec/amf3.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "projects/format/project_serializer.h"
#include "scene_format/scene_document.h"
#include "support/shell/shell_harness.h"

#include <QPainter>

namespace lm::animator::test {

/// A picture as the slides panel keeps one: a view scaled to the thumbnail, here a backdrop and a model that stands
/// where the seed puts it, so that no two seeds give the same picture.
inline QImage capture(int seed) {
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
inline std::vector<Ref<SlideData>> lessonSlides(int distinct, int ofOneView) {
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
inline void expectSameSlides(const std::vector<Ref<SlideData>>& read, const std::vector<Ref<SlideData>>& written) {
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

/// Lessons and recordings saved and opened as the program does it.
class LargeFiles : public lm::test::ShellHarness {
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

} // namespace lm::animator::test
