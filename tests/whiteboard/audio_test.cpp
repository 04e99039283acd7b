/*
 * Follows the whiteboard's sound from float samples through WAV and MP3 bytes to playback, with a
 * last test for the file helper. Encoder tests mostly use fake processes, which a test feeds with
 * output and ends by hand; one test runs the real encoder and decodes its result. The player tests
 * use a fake sound of 5000 ms and the harness clock, so a position follows from the time advanced,
 * and each start of playback is recorded with its start time and volume.
 */
#include "platform/runtime/files.h"
#include "platform/runtime/media.h"
#include "platform/runtime/process.h"
#include "sound_samples.h"
#include "support/fake_machine.h"
#include "support/harness.h"
#include "whiteboard/audio/file_helper.h"
#include "whiteboard/audio/lame_encoder.h"
#include "whiteboard/audio/mp3_handler.h"
#include "whiteboard/audio/wave_encoder.h"

namespace lm::whiteboard {
namespace {

using namespace testing;
using test::floatBlock;
using test::le16;
using test::le32;
using test::wavSample;

TEST(WaveEncoder, WritesEachSampleAtFullScaleCutTowardZero) {
    struct Case {
        float sample;
        qint16 written;
    };
    // Full scale is 32767 in both directions, and fractions are dropped: 0.5 gives 16383.5 and is
    // written as 16383, -0.5 becomes -16383 and not -16384, and 0.25 gives 8191.75, written as
    // 8191.
    const Case cases[] = {{1, 32767}, {-1, -32767}, {0.5f, 16383}, {-0.5f, -16383}, {0, 0}, {0.25f, 8191}};
    std::vector<float> samples;
    for (const Case& each : cases)
        samples.push_back(each.sample);
    WaveEncoder encoder;
    const QByteArray wav = encoder.encode(floatBlock(samples), 1);
    // A header of 44 bytes and two bytes for each sample; the loop below reads at these positions.
    ASSERT_EQ(wav.size(), 44 + 2 * std::ssize(cases));
    for (int i = 0; i < std::ssize(cases); ++i)
        EXPECT_EQ(wavSample(wav, i), cases[i].written) << "sample " << cases[i].sample;
}

TEST(WaveEncoder, ClampsWhatIsTooLoudAndWritesNanAsSilence) {
    const float samples[] = {0.75f, -0.9f, NAN, INFINITY, -INFINITY, 0.25f};
    // The gain of 2 turns 0.75 into 1.5 and -0.9 into -1.8, both beyond full scale, while 0.25
    // becomes 0.5 and stays below it. NaN compares false with either limit, so it needs a rule of
    // its own.
    WaveEncoder loud(2);
    const QByteArray wav = loud.encode(floatBlock(samples), 1);
    EXPECT_EQ(wavSample(wav, 0), 32767);
    EXPECT_EQ(wavSample(wav, 1), -32767);
    EXPECT_EQ(wavSample(wav, 2), 0);
    EXPECT_EQ(wavSample(wav, 3), 32767);
    EXPECT_EQ(wavSample(wav, 4), -32767);
    EXPECT_EQ(wavSample(wav, 5), 16383);
}

TEST(WaveEncoder, WritesAWholeHeaderThatDeclaresSixteenBits) {
    WaveEncoder encoder;
    const QByteArray empty = encoder.encode({}, 1, 44100);
    ASSERT_EQ(empty.size(), 44);
    EXPECT_EQ(empty.left(4), "RIFF");
    // This size leaves out the first eight bytes of the file: 44 - 8 = 36 when there are no
    // samples.
    EXPECT_EQ(le32(empty, 4), 36u);
    EXPECT_EQ(empty.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(empty, 16), 16u);
    EXPECT_EQ(le16(empty, 20), 1);
    EXPECT_EQ(le16(empty, 22), 1);
    EXPECT_EQ(le32(empty, 24), 44100u);
    // Bytes per second: 44100 samples of two bytes on one channel.
    EXPECT_EQ(le32(empty, 28), 88200u);
    EXPECT_EQ(le16(empty, 32), 2);
    EXPECT_EQ(le16(empty, 34), 16);
    EXPECT_EQ(empty.mid(36, 4), "data");
    EXPECT_EQ(le32(empty, 40), 0u);

    // Two channels by default; three stray bytes make no sample.
    const QByteArray stereo = encoder.encode(floatBlock(std::vector<float>{0.1f, 0.2f}) + "abc");
    EXPECT_EQ(le16(stereo, 22), 2);
    // 44100 * 2 channels * 2 bytes, which also shows the default rate.
    EXPECT_EQ(le32(stereo, 28), 176400u);
    EXPECT_EQ(le16(stereo, 32), 4);
    // Two floats become two samples of two bytes each, so the size in the RIFF header grows from
    // 36 to 40.
    EXPECT_EQ(le32(stereo, 40), 4u);
    EXPECT_EQ(le32(stereo, 4), 40u);
}

/// MPEG-1 layer III frames at 128 kbit/s and 44100 Hz: 417 bytes, 1152 samples each.
QByteArray mp3Frames(int count, bool withInformationFrame = false) {
    // The length follows from the rates: 144 * 128000 / 44100 is 417.96, cut to 417.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x00);
    QByteArray stream;
    if (withInformationFrame) {
        QByteArray information = frame;
        // In a stereo frame, 4 bytes of header and 32 of side information come first. "Info" right
        // after them marks a frame that describes the stream and holds no sound.
        information.replace(4 + 32, 4, "Info");
        stream += information;
    }
    for (int i = 0; i < count; ++i)
        stream += frame;
    return stream;
}

TEST(Mp3Length, CountsTheFramesOfTheStream) {
    // About 261.22 ms, or 26.12 ms for each frame.
    const double tenFrames = 10 * 1152 * 1000.0 / 44100;
    // A tag header of ten bytes, whose last byte announces the five that follow. The literal is
    // split because "12345" would otherwise be read as more hex digits of \x05, and the length is
    // given because of the zeros.
    QByteArray tag("ID3\x04\x00\x00\x00\x00\x00\x05"
                   "12345",
                   15);
    EXPECT_NEAR(runtime::mp3Length(mp3Frames(10)), tenFrames, 0.01);
    // The information frame must not add to the length.
    EXPECT_NEAR(runtime::mp3Length(mp3Frames(10, true)), tenFrames, 0.01);
    EXPECT_NEAR(runtime::mp3Length(tag + mp3Frames(10)), tenFrames, 0.01);
    EXPECT_NEAR(runtime::mp3Length(mp3Frames(5) + "junk" + mp3Frames(5)), tenFrames, 0.01);
    // Without its last byte the tenth frame is incomplete and does not count, which leaves nine.
    EXPECT_NEAR(runtime::mp3Length(mp3Frames(10).chopped(1)), tenFrames * 0.9, 0.01);
    EXPECT_EQ(runtime::mp3Length("no sound at all"), 0);
    EXPECT_EQ(runtime::mp3Length({}), 0);
}

class Lame : public test::Harness {
protected:
    Ref<LameEncoder> encoder = make<LameEncoder>();
    // Counts the COMPLETE events, which are expected once for a failed run just as for a good one.
    int completions = 0;

    void SetUp() override {
        encoder->on(LameEncoder::COMPLETE, Owner::none(), [this] { ++completions; });
    }
};

TEST_F(Lame, RunsTheEncoderOnATemporaryFileOfItsOwn) {
    auto& processes = test::fakeProcesses();
    const auto other = make<LameEncoder>();
    encoder->encode("first wav");
    other->encode("second wav", "64");
    ASSERT_THAT(processes, SizeIs(2));
    const QStringList arguments = processes[0]->command.arguments;
    // Seven options, then the input file, then "-", which makes the encoder write the MP3 to its
    // standard output.
    ASSERT_THAT(arguments, SizeIs(9));
    EXPECT_THAT(arguments.mid(0, 7),
                ElementsAre("-h", "--abr", "128", "--ta", "Lumetras", "--tt", "Lumetras Whiteboard audio"));
    EXPECT_EQ(arguments[8], "-");
    EXPECT_EQ(processes[1]->command.arguments[2], "64");
    const QString firstFile = arguments[7];
    const QString secondFile = processes[1]->command.arguments[7];
    EXPECT_NE(firstFile, secondFile);
    EXPECT_TRUE(firstFile.startsWith(storagePath()));
    EXPECT_EQ(runtime::readFile(firstFile), "first wav");
    EXPECT_EQ(runtime::readFile(secondFile), "second wav");
    // The first run has not ended yet. The refused call must not disturb it, as the output checked
    // below is still that of "first wav".
    EXPECT_THROW(encoder->encode("while busy"), Error);

    // Output arrives in pieces and has to be joined in order, apart from the error output.
    processes[0]->dispatch(runtime::Process::OUTPUT, QByteArray("ID3"));
    processes[0]->dispatch(runtime::Process::OUTPUT, QByteArray("frames"));
    processes[0]->dispatch(runtime::Process::ERROR_OUTPUT, QByteArray("progress"));
    processes[0]->endWithExit(0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(encoder->mp3data(), "ID3frames");
    EXPECT_EQ(encoder->stdError(), "progress");
    // Each encoder removes its own file at the end of its run; the other process is still running
    // and needs its file.
    EXPECT_FALSE(runtime::exists(firstFile));
    EXPECT_TRUE(runtime::exists(secondFile));
}

TEST_F(Lame, AFailedEncodingGivesNoBytesAndSaysWhy) {
    auto& processes = test::fakeProcesses();
    // A positive exit code, a negative one, and a process that did not start at all. The same
    // encoder goes through all three, so a failure must also leave it ready for the next run.
    const std::function<void(test::FakeProcess&)> endings[] = {
        [](test::FakeProcess& process) { process.endWithExit(1); },
        [](test::FakeProcess& process) { process.endWithExit(-1); },
        [](test::FakeProcess& process) { process.endWithFailure("could not start"); },
    };
    for (const auto& end : endings) {
        completions = 0;
        encoder->encode("wav");
        const auto process = processes.back();
        const QString file = process->command.arguments[7];
        // These bytes arrive before the failure and must not be handed out as a result.
        process->dispatch(runtime::Process::OUTPUT, QByteArray("half an mp3"));
        process->dispatch(runtime::Process::ERROR_OUTPUT, QByteArray("bad input"));
        end(*process);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(encoder->mp3data().isEmpty());
        EXPECT_THAT(encoder->stdError().toStdString(), HasSubstr("bad input"));
        EXPECT_FALSE(runtime::exists(file));
    }
}

TEST_F(Lame, EncodesAToneThatDecodesBack) {
    WaveEncoder wave;
    const QByteArray wav = wave.encode(floatBlock(test::tone(440, 1, 0.5)), 1, 44100);
    encoder->encode(wav);
    // No fake processes are asked for in this test, so it has to wait for a real program.
    ASSERT_TRUE(waitUntil([&] { return completions == 1; })) << encoder->stdError().toStdString();
    const QByteArray mp3 = encoder->mp3data();
    ASSERT_FALSE(mp3.isEmpty()) << encoder->stdError().toStdString();
    // An MP3 consists of whole frames of about 26 ms and the encoder adds padding, so the length
    // is not exactly one second.
    EXPECT_NEAR(runtime::mp3Length(mp3), 1000, 60);

    // The encoder decodes as well; what comes back is the same tone.
    const QString mp3Path = FileHelper::write("tone.mp3", mp3);
    const QString decodedPath = FileHelper::resolve("tone.wav");
    // Stands for "not ended yet", a value apart from the 0 that is hoped for.
    int exitCode = -2;
    const auto decoder = runtime::startProcess({runtime::findProgram("lame"), {"--decode", mp3Path, decodedPath}});
    decoder->on(runtime::Process::EXIT, Owner::none(), [&](int code) { exitCode = code; });
    ASSERT_TRUE(waitUntil([&] { return exitCode != -2; }));
    ASSERT_EQ(exitCode, 0);
    const QByteArray decoded = FileHelper::read(decodedPath);
    // The samples start after the four letters of "data" and a size of four bytes. If the mark is
    // missing, indexOf gives -1 and the sum is 7, which the next check catches.
    const qsizetype dataAt = decoded.indexOf("data") + 8;
    ASSERT_GT(dataAt, 8);
    const int count = int((decoded.size() - dataAt) / 2);
    // One second has 44100 samples; the loop below reads up to 26460 and relies on this check.
    ASSERT_GT(count, 40000);
    int crossings = 0;
    int loudest = 0;
    const int from = 4410, to = 4410 + 22050; // half a second, clear of the edges
    for (int i = from; i < to; ++i) {
        const qint16 a = wavSample(decoded, i - 1, int(dataAt));
        const qint16 b = wavSample(decoded, i, int(dataAt));
        // Counts the changes of sign. A tone of 440 Hz has two in each period, so half a second
        // brings 440 * 0.5 * 2 = 440.
        crossings += (a < 0) != (b < 0);
        loudest = std::max(loudest, std::abs(int(b)));
    }
    EXPECT_NEAR(crossings, 440, 6);
    // The tone was made at half of full scale; about a tenth either way is allowed for the lossy
    // encoding.
    EXPECT_NEAR(loudest, 16383, 1600);
}

TEST_F(Lame, IsNotMadeWithoutAnEncoder) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    // The check lets the test go on when it fails, so the search path is put back in any case. The
    // path belongs to the whole process, and other tests look for the encoder there.
    EXPECT_THAT([] { make<LameEncoder>(); },
                ThrowsMessage<Error>(StrEq("LAME encoder not found. Place the lame.bin and lame.exe in ./bin/apps")));
    qputenv("PATH", path);
}

class Mp3Player : public test::Harness {
protected:
    Ref<test::FakeSound> sound = make<test::FakeSound>("mp3", 5000);
    Ref<MP3Handler> player = make<MP3Handler>(sound);
    std::vector<std::pair<std::string, AudioPlayerEvent>> events;

    void SetUp() override {
        // The handler copies the pointer, which leads to the event type itself and not into this
        // list, so it stays valid after the loop.
        for (const auto* type : {&MP3Handler::PLAY, &MP3Handler::PAUSE, &MP3Handler::RESUME, &MP3Handler::SEEK,
                                 &MP3Handler::STOP, &MP3Handler::COMPLETE, &MP3Handler::TIMECHANGE})
            player->on(*type, Owner::none(), [this, type](const AudioPlayerEvent& event) {
                events.emplace_back(std::string(type->name), event);
            });
    }

    // Time changes come at the pace of a timer and would blur the order of the other events, so
    // they are left out unless asked for.
    std::vector<std::string> names(bool withTimeChanges = false) const {
        std::vector<std::string> result;
        for (const auto& [name, event] : events)
            if (withTimeChanges || name != "TIMECHANGE")
                result.push_back(name);
        return result;
    }
};

TEST_F(Mp3Player, PlaysToTheEndThenStopsAndCompletes) {
    player->play();
    EXPECT_TRUE(player->playing());
    advance(2500ms);
    EXPECT_NEAR(player->time(), 2500, 1);
    EXPECT_NEAR(player->timePercent(), 0.5, 0.001);
    // 5100 ms in all, just past the end of the sound.
    advance(2600ms);
    EXPECT_THAT(names(), ElementsAre("PLAY", "STOP", "COMPLETE"));
    // The position is already back at 0 when COMPLETE is sent, while the length is still known.
    EXPECT_EQ(events.back().second.currentTime, 0);
    EXPECT_EQ(events.back().second.length, 5000);
    EXPECT_TRUE(player->isComplete());
    EXPECT_FALSE(player->playing());
    // About one in each tenth of a second over five seconds.
    EXPECT_GE(std::ranges::count(names(true), "TIMECHANGE"), 49);
}

TEST_F(Mp3Player, ASeekWhilePausedStaysSilentAndResumesThere) {
    player->play();
    advance(1000ms);
    player->pause();
    EXPECT_NEAR(player->time(), 1000, 1);
    player->seek(3000);
    // Still only the first start: the seek moves the position without opening a new channel.
    EXPECT_THAT(sound->playings, SizeIs(1));
    EXPECT_EQ(player->time(), 3000);
    // Cleared so that what follows can only come from the pause, during which time changes go on
    // and report the new position.
    events.clear();
    advance(250ms);
    ASSERT_THAT(names(true), Contains("TIMECHANGE"));
    EXPECT_EQ(events.back().second.currentTime, 3000);

    player->resume();
    ASSERT_THAT(sound->playings, SizeIs(2));
    EXPECT_EQ(sound->playings.back().startTime, 3000);
    advance(500ms);
    EXPECT_NEAR(player->time(), 3500, 1);
}

TEST_F(Mp3Player, ResumesFromTheStartWithoutAPauseAndSeeksWhilePlaying) {
    player->resume();
    ASSERT_THAT(sound->playings, SizeIs(1));
    EXPECT_EQ(sound->playings[0].startTime, 0);
    // A seek during playback starts a new channel at the target; the share of 0.5 below is 2500 of
    // 5000 ms.
    player->seek(4000);
    ASSERT_THAT(sound->playings, SizeIs(2));
    EXPECT_EQ(sound->playings[1].startTime, 4000);
    EXPECT_TRUE(player->playing());
    player->seekPercent(0.5);
    EXPECT_EQ(sound->playings.back().startTime, 2500);
}

TEST_F(Mp3Player, AVolumeAppliesToTheNextChannel) {
    player->play();
    player->setVolume(0.25);
    player->setPan(-1);
    // The channel that is already playing keeps its volume; the one that resume opens takes over
    // both settings.
    EXPECT_EQ(sound->playings[0].transform.volume, 1);
    player->pause();
    player->resume();
    EXPECT_EQ(sound->playings[1].transform.volume, 0.25);
    EXPECT_EQ(sound->playings[1].transform.pan, -1);
}

TEST_F(Mp3Player, WithoutASoundNothingPlays) {
    player->setSound(nullptr);
    player->play();
    EXPECT_THAT(names(), IsEmpty());
    // The length is 0 without a sound, so the share must not be worked out by dividing by it.
    EXPECT_EQ(player->timePercent(), 0);
    EXPECT_EQ(player->length(), 0);

    // A new sound closes the one before.
    player->setSound(sound);
    player->setSound(make<test::FakeSound>("other", 1000));
    EXPECT_TRUE(sound->isClosed);
}

TEST_F(Mp3Player, SoundsOpenFromTheirFrames) {
    // Bytes without a single frame give no sound at all rather than one of length 0.
    EXPECT_EQ(runtime::media().openSound("no frames"), nullptr);
    const auto opened = runtime::media().openSound(mp3Frames(100));
    ASSERT_NE(opened, nullptr);
    EXPECT_NEAR(opened->length(), 100 * 1152 * 1000.0 / 44100, 0.01);
}

TEST(FileHelper, WritesReadsAndRemovesBelowItsFolder) {
    QTemporaryDir folder;
    FileHelper::setDefaultPath(folder.path());
    const QString path = FileHelper::write("a.bin", "bytes");
    EXPECT_EQ(path, folder.filePath("a.bin"));
    EXPECT_EQ(FileHelper::read("a.bin"), "bytes");
    // A bare name is looked up below the default folder, while a full path is taken as it is.
    EXPECT_EQ(FileHelper::read(path), "bytes");
    FileHelper::remove(path);
    EXPECT_TRUE(FileHelper::read("a.bin").isEmpty());
    // The default folder is shared by the whole program, and this one is deleted when the test
    // ends.
    FileHelper::setDefaultPath({});
}

} // namespace
} // namespace lm::whiteboard
