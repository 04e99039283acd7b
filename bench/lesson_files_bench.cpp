// What saving and opening the largest lessons and recordings, and the hostile files, cost: one case and one step a
// process, so that `/usr/bin/time -v` gives each its peak:
//
//   build/release/bin/lesson_files_bench lesson-404 save /tmp/lesson-404
//   /usr/bin/time -v build/release/bin/lesson_files_bench lesson-404 open /tmp/lesson-404
//
// "save" builds the case and writes its file, "open" reads that file whole, "none" only starts, for the program's
// own share of the peak; each prints the time of its step alone. "settings" compresses a take's animation record at
// each LZMA preset, with and without the extreme flag, and opens each stream again with the program's own reader,
// giving the least time that expanding it took in five turns. "frames" saves the case as the program does while a timer
// beats 30 times a second, and gives the longest gap between two beats; "frames-here" does the same with every step on
// the main thread, as a save once did. A lesson is written as the recording writer writes a file (the save flow adds
// the camera and the user, a few hundred bytes); a recording is opened up to its timelines, which are then played
// through frame by frame (its scene is read by the scene reader, measured apart).
//
// A take over a ground is recorded and saved as the recorder's save writes it, and opened as the player opens it,
// scene and all; "open" compares every triangle of the ground it read with the one that was recorded and exits with
// 1 when they differ or the take did not open. "ground-largest" is the largest ground that a scene file may hold,
// "ground-beyond" the next size, which the save refuses; "find" looks for that size again, by writing grounds
// uncompressed. "take-500-1000-scene" is a take that the program's window opens: its 500 boxes move over a small
// ground through every frame, with the slides of "take-500-1000" (whose file holds no scene, which the window refuses).
// The scene cases are scenes written by hand, read as a lesson's scene is.

#include "../tests/animator/large_scenes.h"
#include "../tests/animator/lesson_slides.h"
#include "../tests/animator/shared_values.h"
#include "../tests/scene_format/hostile_scenes.h"
#include "animator/codec/animation_encoder.h"
#include "animator/codec/codec_controller.h"
#include "animator/data/lpl_data.h"
#include "animator/project/lpl_project.h"
#include "platform/codec/compression.h"
#include "platform/core/time_sources.h"
#include "platform/engine/mesh.h"
#include "platform/engine/view.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/files.h"
#include "projects/format/project_serializer.h"
#include "scene_format/encoder.h"
#include "scene_format/scene_document.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <lzma.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace lm::animator::test {
namespace {

struct Case {
    enum Kind { Lesson, Recording, AnimationPart, LessonState, ProjectRecord, Take, Scene } kind;
    int slidesDistinct = 0, slidesOfOneView = 0, objects = 0, frames = 0;
    /// The side of a take's ground, in vertices.
    int ground = 0;
    std::function<QByteArray()> hostile = {};
};

/// The project-file form of a record, as the program writes it, for records that no module makes.
QByteArray projectFileOf(const QByteArray& record) {
    codec::ByteWriter file;
    file.writeText("smp");
    file.writeText("0.1.0");
    file.writeText("31/12/2026 01:00");
    file.writeBytes(codec::compress(codec::compress(record, codec::Compression::Deflate), codec::Compression::Zlib));
    return file.bytes();
}

QByteArray emptyLists(std::uint32_t count) {
    const std::uint32_t header = count << 1 | 1;
    QByteArray lists("\x09");
    lists += char(0x80 | (header >> 22 & 0x7F));
    lists += char(0x80 | (header >> 15 & 0x7F));
    lists += char(0x80 | (header >> 8 & 0x7F));
    lists += char(header & 0xFF);
    return lists + "\x01" + QByteArray::fromHex("090101").repeated(count);
}

const std::map<QString, Case>& cases() {
    static const std::map<QString, Case> all{
        {"lesson-403", {Case::Lesson, 0, 403}},
        {"lesson-404", {Case::Lesson, 0, 404}},
        {"lesson-1600", {Case::Lesson, 800, 800}},
        {"lesson-2000", {Case::Lesson, 1000, 1000}},
        {"atom-51", {Case::Recording, 0, 51, 1, 90}},
        {"atom-1000", {Case::Recording, 0, 1000, 1, 90}},
        {"take-200-100", {Case::Recording, 50, 50, 200, LessonBounds::MaxTimelineFrames}},
        {"take-200-340", {Case::Recording, 170, 170, 200, LessonBounds::MaxTimelineFrames}},
        {"take-500-1000", {Case::Recording, 500, 500, 500, LessonBounds::MaxTimelineFrames}},
        {"shared-timeline-65535",
         {.kind = Case::AnimationPart, .hostile = [] { return sharedTimelines(1000, 65535); }}},
        {"shared-timeline-1800x1000",
         {.kind = Case::AnimationPart,
          .hostile = [] { return sharedTimelines(1000, LessonBounds::MaxTimelineFrames); }}},
        {"shared-timeline-padded-5000",
         {.kind = Case::AnimationPart,
          .hostile = [] { return sharedTimelines(5000, LessonBounds::MaxTimelineFrames, 7 * 1024 * 1024); }}},
        {"shared-picture-1024",
         {.kind = Case::LessonState, .hostile = [] { return sharedPictures(1000, 1024, 1024)->data; }}},
        {"shared-picture-10000",
         {.kind = Case::LessonState, .hostile = [] { return sharedPictures(10000, 258, 160)->data; }}},
        {"shared-picture-2000",
         {.kind = Case::LessonState, .hostile = [] { return sharedPictures(2000, 258, 160)->data; }}},
        {"zeros-deflated-twice",
         {.kind = Case::ProjectRecord, .hostile = [] { return projectFileOf(QByteArray(80 * 1024 * 1024, '\0')); }}},
        {"empty-lists-record",
         {.kind = Case::ProjectRecord, .hostile = [] { return projectFileOf(emptyLists(20'000'000)); }}},
        {"zeros-animation-part",
         {.kind = Case::AnimationPart,
          .hostile = [] { return codec::compress(QByteArray(40 * 1024 * 1024, '\0'), codec::Compression::Lzma); }}},
        {"empty-lists-animation-part",
         {.kind = Case::AnimationPart,
          .hostile = [] { return codec::compress(emptyLists(2'000'000), codec::Compression::Lzma); }}},
        {"ground-840", {.kind = Case::Take, .ground = 840}},
        {"take-500-1000-scene",
         {.kind = Case::Take,
          .slidesDistinct = 500,
          .slidesOfOneView = 500,
          .objects = 500,
          .frames = LessonBounds::MaxTimelineFrames,
          .ground = 20}},
        {"ground-largest", {.kind = Case::Take, .ground = 1994}},
        {"ground-beyond", {.kind = Case::Take, .ground = 1995}},
        {"scene-textures-1000-deflated",
         {.kind = Case::Scene, .hostile = [] { return scene::test::textureScene(1000, true); }}},
        {"scene-textures-230", {.kind = Case::Scene, .hostile = [] { return scene::test::textureScene(230, false); }}},
        {"scene-cubes-40", {.kind = Case::Scene, .hostile = [] { return scene::test::cubeScene(40); }}},
    };
    return all;
}

using Clock = std::chrono::steady_clock;

void report(const char* step, Clock::time_point start, const QString& outcome) {
    std::printf("%s %.3f s: %s\n", step, std::chrono::duration<double>(Clock::now() - start).count(),
                qPrintable(outcome));
}

QByteArray fileOf(const Ref<SerializedObject>& state) {
    auto file = make<AnimationFile>(state);
    file->fileTypeId = 2;
    return AnimationSerializer::serialize(*file);
}

struct Side {
    Ref<engine::View> view = make<engine::View>();
    Ref<scene::SceneDocument> document = make<scene::SceneDocument>(*view);
    Ref<CodecController> codec = make<CodecController>(document);
};

QByteArray saveTake(const Case& which) {
    Side recorder;
    recorder.view->scene()->addChild(ground(which.ground));
    std::vector<Ref<engine::Mesh>> moving;
    for (int i = 0; i < which.objects; ++i) {
        auto box = make<engine::Mesh>(scene::test::gridGeometry(2, 2), make<engine::ColorMaterial>(0x3366CC));
        box->setName(QString("Box %1").arg(i));
        recorder.view->scene()->addChild(box);
        moving.push_back(box);
    }
    recorder.codec->loadSceneObjects();
    for (int frame = 1; frame < std::max(which.frames, 30); ++frame) {
        for (std::size_t i = 0; i < moving.size(); ++i) {
            moving[i]->setX(std::sin(double(i) + frame * 0.01) * 5);
            moving[i]->setZ(std::cos(double(i)) * 5);
            moving[i]->setRotationZ(frame % 360);
        }
        recorder.codec->saveFrameState(frame);
    }
    if (which.slidesDistinct + which.slidesOfOneView > 0)
        recorder.codec->data()->slides = lessonSlides(which.slidesDistinct, which.slidesOfOneView);
    const auto start = Clock::now();
    try {
        LPLData payload;
        if (!recorder.codec->encodeToLPL(payload)) {
            report("save", start, "the scene could not be written");
            return {};
        }
        auto state = make<SerializedObject>();
        state->data = payload.getConsolidatedData();
        state->version = payload.encoder_id;
        state->moduleName = "praxel";
        const QByteArray file = fileOf(state);
        report("save", start, QString("%1 bytes, the scene %2").arg(file.size()).arg(payload.awdData.size()));
        return file;
    } catch (const codec::SizeError& error) {
        report("save", start, "refused as too large: " + error.message());
        return {};
    }
}

/// The side of the largest ground whose scene the writer takes.
int largestGround() {
    const auto taken = [](int side) {
        Side recorder;
        recorder.view->scene()->addChild(ground(side));
        recorder.document->loadSceneToDocument();
        scene::DocumentModel model(recorder.document->document());
        model.globalOptions()->compression = "UNCOMPRESSED";
        QByteArray bytes;
        try {
            return make<scene::LM_AWDEncoder>()->encode(model, bytes);
        } catch (const codec::SizeError&) {
            return false;
        }
    };
    int low = 840, high = 4096;
    while (low + 1 < high) {
        const int middle = (low + high) / 2;
        (taken(middle) ? low : high) = middle;
        std::printf("%d to %d\n", low, high);
    }
    return low;
}

/// Runs the virtual clock until `ended`.
void runUntil(VirtualTime& time, const std::function<bool()>& ended) {
    for (int step = 0; step < 10'000'000 && !ended(); ++step)
        time.advance(std::chrono::milliseconds(1));
}

int openScene(const QByteArray& file) {
    VirtualTime time;
    const auto start = Clock::now();
    Side player;
    bool ended = false;
    QString failure;
    player.document->loadAWD(file, {.loaded = [&] { ended = true; },
                                    .failed =
                                        [&](const QString& reason) {
                                            ended = true;
                                            failure = reason;
                                        }});
    runUntil(time, [&] { return ended; });
    report("open", start,
           failure.isEmpty() ? QString("%1 textures made").arg(player.document->document()->textures->size())
                             : "failed: " + failure);
    return 0;
}

int openTake(const Case& which, const QByteArray& file) {
    VirtualTime time;
    const auto start = Clock::now();
    if (file.isEmpty()) {
        report("open", start, "nothing was saved");
        return 0;
    }
    Side player;
    QString answer = "no answer";
    bool answered = false;
    player.codec->decodeFromLPL(std::make_shared<LPLData>(AnimationSerializer::deserialize(file)->serialized->data),
                                {Owner::none(), [&](const std::shared_ptr<LPLData>&, const QString& message) {
                                     answer = message;
                                     answered = true;
                                 }});
    runUntil(time, [&] { return answered; });
    if (!answer.isEmpty()) {
        report("open", start, "failed: " + answer);
        return 1;
    }
    report("open", start, QString("%1 frames").arg(player.codec->totalFrames()));
    const auto shown = as<engine::Mesh>(nodeNamed(player.document->container(), "Ground"));
    const bool whole = shown && sameTriangles(*shown, *ground(which.ground)).first;
    std::printf("%s\n", whole ? "every triangle where it was" : "the ground differs");
    return whole ? 0 : 1;
}

/// Records the take of a recording case into `encoder`, frame by frame, as the recorder does.
void record(const Case& which, AnimationEncoderV001& encoder) {
    std::vector<Ref<engine::Node>> nodes;
    for (int i = 0; i < which.objects; ++i) {
        auto mesh = make<engine::Mesh>();
        mesh->setName("Electron");
        nodes.push_back(mesh);
    }
    encoder.parseObjects(nodes);
    const auto recordStart = Clock::now();
    for (int frame = 1; frame < which.frames; ++frame) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->setX(std::sin(double(i) + frame * 0.01) * 5);
            nodes[i]->setRotationZ(frame % 360);
        }
        encoder.saveFrameState(frame);
    }
    report("record", recordStart, QString("%1 frames of %2 objects").arg(which.frames).arg(which.objects));
}

QByteArray save(const Case& which) {
    if (which.hostile)
        return which.hostile();
    if (which.kind == Case::Take)
        return saveTake(which);
    const auto slides = lessonSlides(which.slidesDistinct, which.slidesOfOneView);
    if (which.kind == Case::Lesson) {
        auto lesson = make<LPLProject>();
        lesson->slides = slides;
        const auto start = Clock::now();
        try {
            const QByteArray file = fileOf(LPLProjectSerializer().serialize(lesson));
            report("save", start, QString("%1 bytes").arg(file.size()));
            return file;
        } catch (const codec::SizeError& error) {
            report("save", start, "refused: " + error.message());
            return {};
        }
    }
    AnimationEncoderV001 encoder;
    record(which, encoder);
    encoder.data()->slides = slides;
    const auto start = Clock::now();
    LPLData payload;
    payload.encoder_id = encoder.version();
    payload.aniData = encoder.encode();
    auto state = make<SerializedObject>();
    state->data = payload.getConsolidatedData();
    state->version = payload.encoder_id;
    const QByteArray file = fileOf(state);
    report("save", start, QString("%1 bytes").arg(file.size()));
    return file;
}

/// The animation record of a recording case as the recorder writes it, before it is compressed.
QByteArray takeRecord(const Case& which) {
    AnimationEncoderV001 encoder;
    record(which, encoder);
    encoder.data()->slides = lessonSlides(which.slidesDistinct, which.slidesOfOneView);
    return encoder.encodeRecord();
}

/// Each LZMA setting over the case's record: its time, its size, and whether the program's reader gives the record
/// back.
void settings(const Case& which) {
    const QByteArray amf3 = takeRecord(which);
    std::printf("record %lld bytes\n", static_cast<long long>(amf3.size()));
    for (const bool extreme : {false, true})
        for (std::uint32_t preset = 0; preset <= 6; ++preset) {
            lzma_options_lzma options;
            lzma_lzma_preset(&options, preset | (extreme ? LZMA_PRESET_EXTREME : 0));
            lzma_stream stream = LZMA_STREAM_INIT;
            if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
                return;
            QByteArray packed(qsizetype(lzma_stream_buffer_bound(amf3.size())), Qt::Uninitialized);
            stream.next_in = reinterpret_cast<const std::uint8_t*>(amf3.constData());
            stream.avail_in = std::size_t(amf3.size());
            stream.next_out = reinterpret_cast<std::uint8_t*>(packed.data());
            stream.avail_out = std::size_t(packed.size());
            const auto start = Clock::now();
            while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            packed.truncate(qsizetype(stream.total_out));
            lzma_end(&stream);
            bool opens = true;
            double expanding = std::numeric_limits<double>::infinity();
            try {
                for (int turn = 0; turn < 5; ++turn) {
                    const auto expanded = Clock::now();
                    const QByteArray record =
                        codec::decompress(packed, codec::Compression::Lzma, LessonBounds::MaxAnimationPartSize);
                    expanding = std::min(expanding, std::chrono::duration<double>(Clock::now() - expanded).count());
                    opens = opens && record == amf3;
                }
                opens = opens && readAnimationRecord(packed).asObject<AnimationData>() != nullptr;
            } catch (const Error&) {
                opens = false;
            }
            std::printf("preset %u%s: %.2f s, %lld bytes, %s, expanded in %.3f s\n", preset, extreme ? "e" : " ",
                        seconds, static_cast<long long>(packed.size()), opens ? "opens" : "DOES NOT OPEN", expanding);
        }
}

/// Saves the case as the program saves it, its byte work on workers unless `here`, while a timer beats as frames do;
/// prints the longest gap between two beats while it saves.
void frames(const Case& which, bool here) {
    Ref<SerializedObject> state = make<SerializedObject>();
    std::function<UnpackedLPL()> encodeTake;
    std::function<codec::SplicedBytes()> encodeLesson;
    AnimationEncoderV001 encoder;
    const auto slides = lessonSlides(which.slidesDistinct, which.slidesOfOneView);
    if (which.kind == Case::Lesson) {
        auto lesson = make<LPLProject>();
        lesson->slides = slides;
        encodeLesson = [lesson] { return LPLProjectSerializer().serializeSpliced(lesson); };
    } else {
        record(which, encoder);
        encoder.data()->slides = slides;
        encodeTake = [&encoder] {
            LPLData payload;
            payload.encoder_id = encoder.version();
            UnpackedLPL unpacked = payload.unpacked();
            unpacked.record = encoder.encodeRecordSpliced();
            return unpacked;
        };
    }
    const auto away = [here](runtime::BackgroundWork::Work work, std::function<void(QByteArray)> next) {
        if (here)
            return next(work([](double) {}));
        runtime::BackgroundWork::start(
            std::move(work), {},
            {Owner::none(), [next](const runtime::BackgroundWork::Outcome& outcome) { next(outcome()); }});
    };

    QEventLoop loop;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    std::optional<Clock::time_point> start, last;
    double longest = 0;
    qsizetype written = 0;
    std::optional<double> seconds;
    beat.callOnTimeout([&] {
        const auto now = Clock::now();
        if (last && start)
            longest = std::max(longest, std::chrono::duration<double>(now - *last).count());
        last = now;
        // The first beat after the save, which ends the gap that the save's last step made.
        if (seconds) {
            std::printf("save %.3f s: %lld bytes, longest gap between beats %.0f ms\n", *seconds,
                        static_cast<long long>(written), longest * 1000);
            loop.quit();
        }
    });
    const auto writeFile = [&](const QByteArray& record) {
        state->data = record;
        state->version = encoder.version();
        auto file = make<AnimationFile>(state);
        file->fileTypeId = 2;
        const auto begun = Clock::now();
        const UnpackedProjectFile unpacked = AnimationSerializer::serializeUnpacked(*file);
        report("the file's record, here", begun,
               QString("%1 bytes").arg(unpacked.record.size() + unpacked.rest.size()));
        away([unpacked](const auto& progress) { return unpacked.pack(progress); },
             [&](const QByteArray& bytes) {
                 written = bytes.size();
                 seconds = std::chrono::duration<double>(Clock::now() - *start).count();
             });
    };
    const auto encode = [&] {
        const auto begun = Clock::now();
        if (encodeLesson) {
            // As the lesson module does: the state is written here, and its pictures joined into it on a worker.
            const codec::SplicedBytes lesson = encodeLesson();
            report("the lesson's state, here", begun, QString("%1 bytes").arg(lesson.size()));
            return away([lesson](const auto&) { return lesson.joined(); }, writeFile);
        }
        const UnpackedLPL take = encodeTake();
        report("the take's record, here", begun, QString("%1 bytes").arg(take.record.size()));
        away([take](const auto& progress) { return take.pack(progress); }, writeFile);
    };
    RealTime time;
    QTimer::singleShot(500, [&] {
        start = Clock::now();
        if (here)
            return encode();
        // As the save flow and the recorder do: the take's timelines a slice a turn, then the slides' pictures on a
        // worker.
        encoder.prepareTimelines({Owner::none(), [&] {
                                      SlideData::prepareStoredPictures(slides, {Owner::none(), encode});
                                  }});
    });
    beat.start(33);
    loop.exec();
}

/// Reads the animation part and plays every frame; the number of frames.
std::size_t play(AnimationEncoderV001& encoder, const QByteArray& part) {
    if (!encoder.decode(part))
        return 0;
    std::vector<Ref<engine::Node>> scene;
    for (const auto& [uid, animable] : encoder.data()->animableList()) {
        auto mesh = make<engine::Mesh>();
        mesh->extra.set("uid", uid);
        scene.push_back(mesh);
    }
    encoder.parseObjects(scene);
    for (std::size_t frame = 0; frame < encoder.totalFrames(); ++frame)
        encoder.restoreFrameState(int(frame));
    return encoder.totalFrames();
}

int open(const Case& which, const QByteArray& file) {
    const auto start = Clock::now();
    try {
        switch (which.kind) {
        case Case::Take: return openTake(which, file);
        case Case::Scene: return openScene(file);
        case Case::Lesson: {
            const auto opened = ProjectSerializer::deserialize(file);
            const auto lesson = LPLProjectSerializer().deserialize(*opened->projectFile->serialized);
            std::size_t pictures = 0;
            for (const auto& slide : *lesson->slides)
                pictures += slide->bitmapBytes() > 0;
            report("open", start, QString("%1 slides, %2 with pictures").arg(lesson->slides->size()).arg(pictures));
            return 0;
        }
        case Case::Recording: {
            const LPLData payload(AnimationSerializer::deserialize(file)->serialized->data);
            AnimationEncoderV001 encoder;
            const std::size_t frames = play(encoder, payload.aniData);
            report("open", start,
                   QString("%1 slides, %2 objects, %3 frames played")
                       .arg(encoder.data()->slides->size())
                       .arg(encoder.data()->animableList().size())
                       .arg(frames));
            return 0;
        }
        case Case::AnimationPart: {
            AnimationEncoderV001 encoder;
            report("open", start, QString("%1 frames played").arg(play(encoder, file)));
            return 0;
        }
        case Case::LessonState: {
            const auto state = make<SerializedObject>();
            state->data = file;
            const auto lesson = LPLProjectSerializer().deserialize(*state);
            report("open", start, QString("%1 slides").arg(lesson->slides->size()));
            return 0;
        }
        case Case::ProjectRecord:
            report("open", start, ProjectSerializer::deserialize(file) ? "read" : "no record");
            return 0;
        }
    } catch (const codec::SizeError& error) {
        report("open", start, "refused as too large: " + error.message());
    } catch (const Error& error) {
        report("open", start, "refused: " + error.message());
    }
    return 0;
}

} // namespace
} // namespace lm::animator::test

int main(int argc, char** argv) {
    using namespace lm::animator::test;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 3 || !cases().contains(argv[1])) {
        std::fprintf(stderr,
                     "usage: lesson_files_bench <case> save|open|none|find|settings|frames|frames-here [file]\ncases:");
        for (const auto& [name, which] : cases())
            std::fprintf(stderr, " %s", qPrintable(name));
        std::fprintf(stderr, "\n");
        return 2;
    }
    const Case& which = cases().at(argv[1]);
    const QString step = argv[2], path = argc > 3 ? argv[3] : "";
    if (step == "find")
        std::printf("largest ground %d\n", largestGround());
    else if (step == "save")
        lm::runtime::writeFile(path, save(which));
    else if (step == "open")
        return open(which, lm::runtime::readFile(path));
    else if (step == "settings")
        settings(which);
    else if (step == "frames" || step == "frames-here")
        frames(which, step == "frames-here");
    return 0;
}
