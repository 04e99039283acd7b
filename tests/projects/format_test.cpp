#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/kit/buttons/toggles.h"
#include "projects/animation_handler.h"
#include "projects/format/project_serializer.h"
#include "projects/project_fixture.h"
#include "services/lang/word.h"

namespace lm::test {
namespace {

struct ProjectFormat : ProjectFixture {
    ProjectFormat() {
        startOffline();
        project().serialized = sample().serialize();
    }

    static QByteArray payloadOf(const QByteArray& file) {
        codec::ByteReader reader(file);
        for (int text = 0; text < 3; ++text)
            reader.readText();
        return reader.readRest();
    }
    static QByteArray recordOf(const QByteArray& file) {
        return codec::decompress(codec::decompress(payloadOf(file), codec::Compression::Zlib),
                                 codec::Compression::Deflate);
    }
};

TEST_F(ProjectFormat, AFileBringsBackTheContentButNotTheIdentity) {
    project().setName("Ação");
    project().id = 57;
    project().fileURL = "https://example.org/download?key=private&hash=abc";
    project().jpgThumb = "thumb";
    project().saveAsEditableProject = false;
    const QByteArray file = ProjectSerializer::serialize(project());
    EXPECT_FALSE(project().modifiers);
    EXPECT_TRUE(project().isEditable);
    EXPECT_TRUE(recordOf(file).contains("ProjectInfo"));
    EXPECT_FALSE(recordOf(file).contains("private"));

    for (const QByteArray& bytes : {file, payloadOf(file)}) {
        const auto [module, read] = ProjectSerializer::deserialize(bytes).value();
        EXPECT_EQ(module, sample().appInfo());
        EXPECT_EQ(read->name(), "Ação");
        EXPECT_EQ(read->serialized->data, project().serialized->data);
        EXPECT_EQ(read->cameraSettings, sample().cameraController()->serialize());
        EXPECT_EQ(read->jpgThumb, "thumb");
        EXPECT_FALSE(read->isEditable);
        EXPECT_EQ(read->lastModifier()->id, 4);
        EXPECT_EQ(read->id, 0);
        EXPECT_EQ(read->fileURL, "");
    }
    EXPECT_THROW(AnimationSerializer::deserialize(file), Error);
}

TEST_F(ProjectFormat, AFileThatCannotBeOpenedGivesOneAlertAndChangesNothing) {
    const QByteArray good = ProjectSerializer::serialize(project());
    project().fileTypeId = 99;
    const std::pair<const char*, QByteArray> files[] = {
        {"empty", ""},
        {"truncated", good.chopped(20)},
        {"header only", good.left(9)},
        {"foreign", "%PDF-1.7 and so on"},
        {"later version", QByteArray(good).replace("0.1.0", "0.2.0")},
        {"no project", codec::compress(codec::compress(codec::encodeAmf3("text"), codec::Compression::Deflate),
                                       codec::Compression::Zlib)},
        {"unknown module", ProjectSerializer::serialize(project())}};
    const auto before = sample().projectFile();
    for (const auto& [kind, bytes] : files) {
        SCOPED_TRACE(kind);
        runtime::writeFile(runtime::desktopPath("bad.smp"), bytes);
        EXPECT_EQ(openFile(runtime::desktopPath("bad.smp")), "failed");
        EXPECT_THAT(takeAlerts(), ElementsAre(Message::READ_FILE_ERROR()));
        EXPECT_EQ(sample().projectFile(), before);
        EXPECT_FALSE(sample().isLoadingProjectFile());
    }
    EXPECT_EQ(openFile(runtime::desktopPath("missing.smp")), "failed");
    EXPECT_THAT(takeAlerts(), ElementsAre(Message::FILE_LOAD_ERROR()));
}

TEST_F(ProjectFormat, ARecordingHasItsHeaderReadsBackAndBindsOthersToItsLock) {
    edit(1);
    const auto recording = make<SerializedObject>();
    recording->data = "frames";
    recording->version = "encoder";
    const QString path = runtime::desktopPath("lesson.lpl");
    fakeDesktop().choices = {path, path};
    AnimationHandler::save(recording, saved, failed);
    advance(500ms);
    click(find<kit::Check>(stage()));
    answer(Word::SAVE_LOCAL());
    EXPECT_EQ(outcome(), "saved");
    EXPECT_TRUE(sample().needsSaveBeforeExit());
    EXPECT_TRUE(fakeDesktop().dialogs[0].path.endsWith(Word::MY_ANIMATION() + ".lpl"));

    const QByteArray file = runtime::readFile(path);
    EXPECT_EQ(file.left(12), QByteArray("\0\3lpl\0\0050.1.0", 12));
    EXPECT_THROW(AnimationSerializer::deserialize(payloadOf(file)), Error);

    Ref<AnimationFile> read;
    AnimationHandler::loadLocalAnimation({Owner::none(), [&](const Ref<AnimationFile>& loaded) { read = loaded; }},
                                         failed);
    ASSERT_TRUE(waitUntil([&] { return read != nullptr; }));
    EXPECT_EQ(read->serialized->data, "frames");
    EXPECT_EQ(read->serialized->version, "encoder");
    EXPECT_TRUE(read->allowSaving());
    User::setUserProfile(Value::map({{"user_id", 5}}));
    EXPECT_FALSE(read->allowSaving());
}

} // namespace
} // namespace lm::test
