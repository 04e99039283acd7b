/*
 * Checks how project files and recordings are written, read and refused. The fixture takes a file
 * apart or builds one by hand, as three header texts and then a record compressed twice, so that
 * tests can feed the readers input the normal writers would not produce. Other cases go through
 * the application's own open, save and load actions and judge the alerts and callbacks that
 * follow. Size limits are tested for writing as well as reading, since a file that was written has
 * to open again.
 */
#include "model/records/author.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/kit/buttons/toggles.h"
#include "projects/animation_handler.h"
#include "projects/format/file_refusal.h"
#include "projects/format/project_serializer.h"
#include "projects/project_fixture.h"
#include "services/lang/word.h"
#include "support/heap.h"

namespace lm::test {
namespace {

struct ProjectFormat : ProjectFixture {
    ProjectFormat() {
        startOffline();
        // The project starts with a state taken from the running sample, so the files made from it
        // have real content to compare with.
        project().serialized = sample().serialize();
    }

    // Skips the header texts and hands back what follows, still compressed. The count of three has
    // to match the writeText calls in withHeader.
    static QByteArray payloadOf(const QByteArray& file) {
        codec::ByteReader reader(file);
        for (int text = 0; text < 3; ++text)
            reader.readText();
        return reader.readRest();
    }
    // Deflate is the inner layer and Zlib the outer one. recordOf undoes them in the opposite
    // order, so the two must change together.
    static QByteArray deflated(const QByteArray& record) {
        return codec::compress(codec::compress(record, codec::Compression::Deflate), codec::Compression::Zlib);
    }
    static QByteArray withHeader(const QByteArray& payload) {
        codec::ByteWriter file;
        file.writeText("smp");
        file.writeText("0.1.0");
        file.writeText("31/12/2026 01:00");
        file.writeBytes(payload);
        return file.bytes();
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
    // This decides what the file says, not the open project: the source is still editable after
    // serializing, while the project read back is not.
    project().saveAsEditableProject = false;
    const QByteArray file = ProjectSerializer::serialize(project());
    // Serializing must leave its source alone. The file names a last modifier, id 4, yet the open
    // project has gained no list of modifiers.
    EXPECT_FALSE(project().modifiers);
    EXPECT_TRUE(project().isEditable);
    EXPECT_TRUE(recordOf(file).contains("ProjectInfo"));
    // The search runs on the decompressed record, because the key from the URL could not be
    // recognised in compressed bytes.
    EXPECT_FALSE(recordOf(file).contains("private"));

    // A project opens with its header and also as the bare compressed payload.
    for (const QByteArray& bytes : {file, payloadOf(file)}) {
        const auto [module, read] = ProjectSerializer::deserialize(bytes).value();
        EXPECT_EQ(module, sample().appInfo());
        EXPECT_EQ(read->name(), "Ação");
        EXPECT_EQ(read->serialized->bytes(), project().serialized->data);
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
    // Set after good was serialized, so good keeps its valid module and the later serialize call
    // in the table yields the file with an unknown one.
    project().fileTypeId = 99;
    const QString name = "bad.smp";
    // Where a file is cut decides the message. Losing 20 bytes at the end leaves the header whole,
    // so the file is damaged. The first nine bytes hold a two-byte length, three letters, another
    // length and two characters of the version, too little to be known as a project.
    const std::tuple<const char*, QByteArray, QString> files[] = {
        {"empty", "", FileRefusal::notAProject(name)},
        {"truncated", good.chopped(20), FileRefusal::damaged(name)},
        {"header only", good.left(9), FileRefusal::notAProject(name)},
        {"foreign", "%PDF-1.7 and so on", FileRefusal::notAProject(name)},
        {"later version", QByteArray(good).replace("0.1.0", "0.2.0"), FileRefusal::otherVersion(name)},
        {"no project",
         codec::compress(codec::compress(codec::encodeAmf3("text"), codec::Compression::Deflate),
                         codec::Compression::Zlib),
         FileRefusal::damaged(name)},
        {"unknown module", ProjectSerializer::serialize(project()), FileRefusal::noModule(name)},
        {"expands far", withHeader(deflated(QByteArray(80 * 1024 * 1024, '\0'))), FileRefusal::tooLarge(name)}};
    const auto before = sample().projectFile();
    for (const auto& [kind, bytes, message] : files) {
        SCOPED_TRACE(kind);
        runtime::writeFile(runtime::desktopPath(name), bytes);
        EXPECT_EQ(openFile(runtime::desktopPath(name)), "failed");
        EXPECT_THAT(takeAlerts(), ElementsAre(message));
        EXPECT_TRUE(message.contains("“bad.smp”")) << message.toStdString();
        EXPECT_EQ(sample().projectFile(), before);
        EXPECT_FALSE(sample().isLoadingProjectFile());
    }
    // With no bytes to judge, a missing file gets the general load message and not one from
    // FileRefusal.
    EXPECT_EQ(openFile(runtime::desktopPath("missing.smp")), "failed");
    EXPECT_THAT(takeAlerts(), ElementsAre(Message::FILE_LOAD_ERROR()));
}

TEST_F(ProjectFormat, AFileThatWouldTakeTooMuchIsRefusedBeforeItDoes) {
    // A few kilobytes each: nothing in them is damaged, but what they would grow to is not a file of ours.
    const std::uint32_t count = 20 * 1000 * 1000, header = count << 1 | 1; // an inline array, in four bytes
    QByteArray emptyArrays("\x09");
    // The low bit set to 1 marks an inline length, so 20,000,000 becomes 40,000,001. The four
    // bytes take 7, 7, 7 and 8 of its bits, giving 89 C4 DA 01; 0x80 on the first three says that
    // another byte follows.
    emptyArrays += char(0x80 | (header >> 22 & 0x7F));
    emptyArrays += char(0x80 | (header >> 15 & 0x7F));
    emptyArrays += char(0x80 | (header >> 8 & 0x7F));
    emptyArrays += char(header & 0xFF);
    // The 01 is the empty key that ends the array's named part. Each element, 09 01 01, is an
    // empty array in three bytes, so a record of about 60 MB asks for 20 million arrays.
    emptyArrays += "\x01" + QByteArray::fromHex("090101").repeated(count);
    const std::pair<const char*, QByteArray> files[] = {
        {"zeros, deflated twice", withHeader(deflated(QByteArray(80 * 1024 * 1024, '\0')))},
        {"zeros without header", deflated(QByteArray(80 * 1024 * 1024, '\0'))},
        {"a record of empty lists", withHeader(deflated(emptyArrays))},
    };
    for (const auto& [kind, bytes] : files) {
        SCOPED_TRACE(kind);
        // Keeps the premise true: the input itself is small, so the refusal must come from what it
        // expands to.
        EXPECT_LT(bytes.size(), 200 * 1024);
        EXPECT_THROW(ProjectSerializer::deserialize(bytes), codec::SizeError);
    }
}

TEST_F(ProjectFormat, AFileOfOursOpensAgainHoweverWellItCompressedAndOneThatCouldNotIsNeverWritten) {
    // A module's state far larger than the file: what opening may cost follows the record, not the ratio.
    QByteArray state(100 * 1024 * 1024, 'a');
    // A distinct ending makes a state that lost its tail easy to tell from a whole one.
    state.append("and its end");
    project().serialized->data = state;
    const QByteArray file = ProjectSerializer::serialize(project());
    EXPECT_LT(file.size(), 1024 * 1024);
    const auto read = ProjectSerializer::deserialize(file);
    ASSERT_TRUE(read);
    // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print both values, 100 MiB
    // each, on failure.
    EXPECT_TRUE(read->projectFile->serialized->bytes() == state);

    // A state beyond what the record can hold is refused as too large before anything is written.
    project().serialized->data = QByteArray(codec::MaxAmf3Length + 1, 'a');
    EXPECT_THROW(ProjectSerializer::serialize(project()), codec::SizeError);
}

TEST_F(ProjectFormat, ALargeStateStaysInItsFileAndEveryWayOnBringsItWhole) {
    // Larger than any thumbnail, and with no run that repeats, so that nothing but the state itself matches it.
    QByteArray state;
    // The counter is 64 bits wide because the products outgrow an int: 271,182 * 7919 is already
    // past 2,147,483,647, and the text is then still well short of 9 MiB.
    for (qint64 i = 0; state.size() < 9 * MiB; ++i)
        state += QByteArray::number(i * 7919) + ' ';
    project().serialized->data = state;
    const QByteArray file = ProjectSerializer::serialize(project());
    // The project lets go of the state, so the bytes compared below have to come from the file.
    project().serialized->data = "";

    // Taken once file and state exist, so the difference shows what deserialize leaves allocated.
    // It must be measured before bytes() is called, as that returns the whole state.
    const qsizetype before = allocated();
    const auto read = ProjectSerializer::deserialize(file).value().projectFile;
    EXPECT_LT(allocated() - before, 2 * MiB) << "the state is left in the file, not held";
    EXPECT_EQ(read->serialized->size(), state.size());

    const auto reread = [](const QByteArray& bytes) { return ProjectSerializer::deserialize(bytes)->projectFile; };
    // Each path is a function so that its work runs in the loop below, under its own trace.
    const std::pair<const char*, std::function<QByteArray()>> paths[] = {
        {"taken whole", [&] { return read->serialized->bytes(); }},
        {"read as a stream", [&] { return read->serialized->reader().readBytes(state.size()); }},
        {"saved again", [&] { return reread(ProjectSerializer::serialize(*read))->serialized->bytes(); }},
        {"described anew",
         [&] {
             const auto described = reread(ProjectSerializer::withDescription(file, "Neu"));
             EXPECT_EQ(described->description(), "Neu");
             return described->serialized->bytes();
         }},
        {"cloned", [&] { return read->clone()->serialized->bytes(); }},
        {"cloned and saved", [&] { return reread(ProjectSerializer::serialize(*read->clone()))->serialized->bytes(); }},
        {"written as a record",
         [&] { return codec::decodeAmf3(codec::encodeAmf3(read->serialized)).asObject<SerializedObject>()->data; }},
    };
    for (const auto& [path, bytes] : paths) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(bytes() == state);
    }
}

TEST_F(ProjectFormat, ARecordWhoseValuesTakeMoreThanAFilesMayIsNeverWritten) {
    // Beside its state, a record holds a few texts and numbers, and an author and the latest of its modifiers.
    const auto payload = make<SerializedObject>();
    payload->data = "frames";
    const auto recording = make<AnimationFile>(payload);
    // modifiers is empty until emplace gives it a list, which push_back needs.
    recording->modifiers.emplace();
    for (int i = 0; i < 10'000; ++i)
        recording->modifiers->push_back(make<Author>());
    EXPECT_THROW(AnimationSerializer::serializeUnpacked(*recording), codec::SizeError);
    // Encoding the record directly goes round the check in serializeUnpacked, which has just
    // refused it, so the reader's own limit is what gets tested.
    EXPECT_THROW(ProjectSerializer::deserialize(deflated(codec::encodeAmf3(Value(Ref<Object>(recording))))),
                 codec::SizeError)
        << "nor read";

    // The same recording with two authors goes through, which shows that their number was the
    // reason for the refusal.
    recording->modifiers->resize(2);
    const auto read = AnimationSerializer::deserialize(AnimationSerializer::serialize(*recording));
    ASSERT_TRUE(read && read->modifiers);
    EXPECT_EQ(read->modifiers->size(), 2u);
    EXPECT_EQ(read->serialized->bytes(), "frames");
}

TEST_F(ProjectFormat, ARecordingHasItsHeaderReadsBackAndBindsOthersToItsLock) {
    edit(1);
    const auto recording = make<SerializedObject>();
    recording->data = "frames";
    recording->version = "encoder";
    const QString path = runtime::desktopPath("lesson.lpl");
    // One choice serves the save dialog and the other the load dialog further down.
    fakeDesktop().choices = {path, path};
    AnimationHandler::save(recording, saved, failed);
    advance(500ms);
    click(find<kit::Check>(stage()));
    answer(Word::SAVE_LOCAL());
    EXPECT_EQ(outcome(), "saved");
    // Saving a recording does not count as saving the project, so the edit above is still pending.
    EXPECT_TRUE(sample().needsSaveBeforeExit());
    EXPECT_TRUE(fakeDesktop().dialogs[0].path.endsWith(Word::MY_ANIMATION() + ".lpl"));

    const QByteArray file = runtime::readFile(path);
    // Two length bytes and "lpl", then two and "0.1.0", make 12. The size is passed because the
    // literal starts with a zero byte, and \005 is written with three digits so that the following
    // 0 is not taken into the escape.
    EXPECT_EQ(file.left(12), QByteArray("\0\3lpl\0\0050.1.0", 12));
    // Unlike a project, a recording does not open without its header.
    EXPECT_THROW(AnimationSerializer::deserialize(payloadOf(file)), Error);

    Ref<AnimationFile> read;
    AnimationHandler::loadLocalAnimation({Owner::none(), [&](const Ref<AnimationFile>& loaded) { read = loaded; }},
                                         failed);
    // Loading reports through the callback, and the assertion stops the test before a null read is
    // used.
    ASSERT_TRUE(waitUntil([&] { return read != nullptr; }));
    EXPECT_EQ(read->serialized->bytes(), "frames");
    EXPECT_EQ(read->serialized->version, "encoder");
    EXPECT_TRUE(read->allowSaving());
    // The answer of allowSaving depends on who is signed in when it is asked, so the same object
    // now refuses.
    User::setUserProfile(Value::map({{"user_id", 5}}));
    EXPECT_FALSE(read->allowSaving());
}

} // namespace
} // namespace lm::test
