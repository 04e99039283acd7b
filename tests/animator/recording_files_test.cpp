#include "animator/codec/codec_controller.h"
#include "platform/codec/compression.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "projects/format/project_serializer.h"
#include "scene_format/scene_document.h"
#include "support/harness.h"

namespace lm::animator {
namespace {

/// Recordings as large as a hostile or careless maker could make them, in files of the program's own kind. A folder
/// named by LUMETRAS_RECORDINGS gets a copy of each, to be opened in the real window.
struct RecordingFiles : test::Harness {
    /// The lesson module that recordings are made over.
    static constexpr int LessonModule = 2;

    static QByteArray fileOf(const LPLData& payload) {
        auto state = make<SerializedObject>();
        state->data = payload.getConsolidatedData();
        state->version = payload.encoder_id;
        state->moduleName = "praxel";
        state->isReadyForSaving = true;
        auto recording = make<AnimationFile>(state);
        recording->fileTypeId = LessonModule;
        recording->originId = LessonModule;
        return AnimationSerializer::serialize(*recording);
    }

    /// A recording of `count` boxes, each inside the one before or all side by side.
    static LPLData recordingOf(int count, bool nested) {
        const auto view = make<engine::View>();
        const auto document = make<scene::SceneDocument>(*view);
        const auto codec = make<CodecController>(document);
        Ref<engine::Node> parent = view->scene();
        for (int i = 0; i < count; ++i) {
            auto box = make<engine::Mesh>(make<engine::CubeGeometry>(), make<engine::ColorMaterial>(0x3366CC));
            box->setName("Box");
            box->setX(nested ? 0.01 : i);
            parent->addChild(box);
            if (nested)
                parent = box;
        }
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

TEST_F(RecordingFiles, HostileRecordingsAreSmallFilesWhoseAnimationReadsWhole) {
    struct Case {
        const char* name;
        int count;
        bool nested;
    };
    for (const Case& made : {Case{"flat-8000.lpl", 8000, false}, Case{"nested-200.lpl", 200, true}}) {
        SCOPED_TRACE(made.name);
        const LPLData payload = recordingOf(made.count, made.nested);
        const QByteArray file = fileOf(payload);
        EXPECT_LT(file.size(), 1024 * 1024);
        AnimationEncoderV001 reader;
        ASSERT_TRUE(reader.decode(payload.aniData));
        EXPECT_GE(reader.data()->animableList().size(), std::size_t(made.count));
        keep(made.name, file);
    }

    // A scene whose body is a stream of zeros, compressed: a small file, a scene of a quarter of a gigabyte.
    LPLData zeros = recordingOf(1, false);
    QByteArray scene = zeros.awdData.left(12);
    const QByteArray body = codec::compress(QByteArray(256 * 1024 * 1024, '\0'), codec::Compression::Lzma);
    scene[7] = 2; // compressed with LZMA
    qToLittleEndian<std::uint32_t>(std::uint32_t(body.size()), scene.data() + 8);
    zeros.awdData = scene + body;
    const QByteArray file = fileOf(zeros);
    EXPECT_LT(file.size(), 1024 * 1024);
    keep("zeros-scene.lpl", file);
}

} // namespace
} // namespace lm::animator
