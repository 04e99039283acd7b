#pragma once

#include "lesson_slides.h"
#include "recording_file.h"

#include "animator/codec/codec_controller.h"
#include "animator/project/lpl_project.h"
#include "platform/codec/amf3.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "projects/format/project_serializer.h"
#include "scene_format/scene_document.h"
#include "support/shell/shell_harness.h"

namespace lm::animator::test {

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

    struct Side {
        Ref<engine::View> view = make<engine::View>();
        Ref<scene::SceneDocument> document = make<scene::SceneDocument>(*view);
        Ref<CodecController> codec = make<CodecController>(document);
    };

    /// What the recorder captured, with these slides, saved as its save writes it; empty when it could not encode.
    static QByteArray recordingFile(Side& recorder, const std::vector<Ref<SlideData>>& slides) {
        recorder.codec->data()->slides = slides;
        LPLData payload;
        EXPECT_TRUE(recorder.codec->encodeToLPL(payload));
        return recordingFileOf(payload);
    }

    /// Opens a recording file in the player, and answers the decoding's message: empty when it opened.
    QString open(Side& player, const QByteArray& file) {
        const auto opened = AnimationSerializer::deserialize(file);
        EXPECT_TRUE(opened);
        return opened ? decode(*player.codec, std::make_shared<LPLData>(opened->serialized->bytes()))
                      : "not a recording";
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
};

} // namespace lm::animator::test
