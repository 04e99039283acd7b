#include "animator/codec/codec_controller.h"
#include "animator/recording_file.h"
#include "platform/codec/compression.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "projects/format/project_serializer.h"
#include "scene_format/hostile_scenes.h"
#include "scene_format/scene_document.h"
#include "services/lang/term.h"
#include "support/harness.h"

namespace lm::animator {
namespace {

/// Recordings whose scenes are as large as a hostile maker could make them, in files of the program's own kind. A
/// folder named by LUMETRAS_RECORDINGS gets a copy of each, to be opened in the real window.
struct RecordingFiles : test::Harness {
    /// A recording of one box, whose scene part a test replaces.
    static LPLData recording() {
        const auto view = make<engine::View>();
        const auto codec = make<CodecController>(make<scene::SceneDocument>(*view));
        view->scene()->addChild(
            make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0x3366CC)));
        codec->loadSceneObjects();
        LPLData payload;
        EXPECT_TRUE(codec->encodeToLPL(payload));
        return payload;
    }

    static void keep(const QString& name, const QByteArray& file) {
        if (const QString folder = qEnvironmentVariable("LUMETRAS_RECORDINGS"); !folder.isEmpty())
            runtime::writeFile(folder + "/" + name, file);
    }
};

TEST_F(RecordingFiles, HostileRecordingsAreSmallFilesThatEndTheirLoadingSoon) {
    // The scenes are written by hand: the program's own writer refuses to nest that deep.
    const std::pair<const char*, QByteArray> scenes[] = {
        {"nested-20000.lpl", scene::test::containerScene(20000, true)},
        {"nested-16000.lpl", scene::test::containerScene(16000, true)},
        {"flat-8000.lpl", scene::test::containerScene(8000, false)},
        {"zeros-scene.lpl", scene::test::zeroScene(256 * 1024 * 1024)},
    };
    const LPLData recorded = recording();
    for (const auto& [name, scene] : scenes) {
        SCOPED_TRACE(name);
        LPLData payload(recorded.getConsolidatedData());
        payload.awdData = scene;
        const QByteArray file = recordingFileOf(payload);
        EXPECT_LT(file.size(), 1024 * 1024);
        keep(name, file);

        // Read back as the program reads it, the recording ends in the model or in a message.
        const auto read = AnimationSerializer::deserialize(file);
        const auto view = make<engine::View>();
        const auto codec = make<CodecController>(make<scene::SceneDocument>(*view));
        QStringList answers;
        codec->decodeFromLPL(
            std::make_shared<LPLData>(read->serialized->bytes()),
            {Owner::none(), [&](const std::shared_ptr<LPLData>&, const QString& message) { answers << message; }});
        EXPECT_TRUE(advanceUntil([&] { return !answers.isEmpty(); }, 60s));
        EXPECT_EQ(answers.size(), 1);
        EXPECT_THAT(answers.value(0), testing::AnyOf(QString(), term("CODEC::TOO_LARGE"))) << "never damaged";
        EXPECT_EQ(codec->isLoaded(), answers.value(0).isEmpty());
    }
}

} // namespace
} // namespace lm::animator
