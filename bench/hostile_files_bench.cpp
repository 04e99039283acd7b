// The hostile files of the readers' tests, written as the program opens them, so that each can be opened in the real
// window and its cost measured there: lessons and recordings as project files, scenes inside a recording, language
// archives where a download leaves them, and the lesson whose one array its slide uses 20,000 times, which a save
// once wrote in full at each use.
//
//   cmake --build --preset release --target hostile_files_bench lumetras-platform lumetras-service
//   build/release/bin/hostile_files_bench /tmp/hostile
//   python3 bench/hostile_files.py /tmp/hostile [NAME...]
//
// The first writes every file into the folder (a few MB in all); the second opens each in the release program on a
// private screen, as a user does, and gives its time, its peak memory and whether the window still answers.

#include "../tests/animator/large_scenes.h"
#include "../tests/animator/lesson_slides.h"
#include "../tests/animator/shared_values.h"
#include "../tests/scene_format/hostile_scenes.h"
#include "../tests/support/hostile_archives.h"
#include "animator/codec/codec_controller.h"
#include "animator/data/lpl_data.h"
#include "animator/project/lpl_project.h"
#include "animator/records/label_data.h"
#include "animator/records/subtitle.h"
#include "model/records/class_aliases.h"
#include "platform/codec/compression.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "projects/format/project_serializer.h"
#include "scene_format/scene_document.h"

#include <QGuiApplication>

#include <cstdio>

namespace lm::animator::test {
namespace {

/// The module ids of the sample lesson module and of the lesson player, as the service lists them.
constexpr int LessonFileType = 2, RecordingFileType = 3;

/// A project file as the program writes one: its texts, then its record deflated and wrapped in a zlib stream.
QByteArray projectFile(const Ref<ProjectFile>& project) {
    registerModelClassAliases();
    codec::ByteWriter file;
    file.writeText(project->extension());
    file.writeText("0.1.0");
    file.writeText("01/01/2027 00:00");
    file.writeBytes(codec::compress(codec::compress(codec::encodeAmf3(project), codec::Compression::Deflate),
                                    codec::Compression::Zlib));
    return file.bytes();
}

QByteArray lessonFile(const QByteArray& state) {
    auto project = make<ProjectFile>();
    project->setName("A lesson");
    project->fileTypeId = LessonFileType;
    project->version = "2.1";
    project->serialized = make<SerializedObject>();
    project->serialized->data = state;
    project->serialized->moduleName = "praxel";
    project->serialized->version = "2.1";
    return projectFile(project);
}

/// A recording over `tracks` small meshes named as the hostile parts name their tracks, "t0" on, recorded for a few
/// frames, with these subtitles; then its animation part, or its scene, replaced by the hostile one.
QByteArray recordingFile(int tracks, const QByteArray& animation, const QByteArray& scene = {},
                         std::vector<Ref<Subtitle>> subtitles = {}) {
    const auto view = make<engine::View>();
    const auto document = make<scene::SceneDocument>(*view);
    const auto codec = make<CodecController>(document);
    for (int track = 0; track < tracks; ++track) {
        auto mesh = ground(2);
        mesh->setName("t" + QString::number(track));
        mesh->extra.set("uid", "t" + QString::number(track));
        mesh->setX(track);
        view->scene()->addChild(mesh);
    }
    codec->loadSceneObjects();
    for (int frame = 1; frame < 5; ++frame)
        codec->saveFrameState(frame);
    if (!subtitles.empty())
        codec->data()->subtitles = std::move(subtitles);
    LPLData payload;
    if (!codec->encodeToLPL(payload))
        throw Error("the scene could not be written");
    if (!animation.isEmpty())
        payload.aniData = animation;
    if (!scene.isEmpty())
        payload.awdData = scene;
    auto state = make<SerializedObject>();
    state->data = payload.getConsolidatedData();
    state->version = payload.encoder_id;
    state->moduleName = "praxel";
    auto recording = make<AnimationFile>(state);
    recording->fileTypeId = RecordingFileType;
    recording->originId = LessonFileType;
    recording->setName("A take");
    return projectFile(recording);
}

/// The model that the lessons show, so that their slides show over it.
const QByteArray Atom = "praxel.female.atom";

QByteArray sharedText(const QByteArray& alias, int slides, int characters) {
    return sharedBodies(alias, slides, slideBody(Value::map({{"text", QString(characters, 't')}})),
                        alias == "LPLProject" ? Atom : QByteArray());
}

QByteArray sharedNote(int slides, const QString& text) {
    registerModelClassAliases(); // so that the body holds a note, not a plain object
    auto note = make<Annotation>();
    note->text = text;
    return sharedBodies("LPLProject", slides, slideBody(nullptr, note), Atom);
}

/// What a lesson's state and a recording's animation part are, around a record.
QByteArray stateOf(const QByteArray& record) {
    return lessonState(record)->data;
}
QByteArray animationOf(const QByteArray& record) {
    return codec::compress(record, codec::Compression::Lzma);
}

/// One slide whose extra data is one array of 1 MB, 20,000 times: our writer writes it once.
QByteArray fannedOutLesson() {
    auto lesson = make<LPLProject>();
    auto slide = make<SlideData>();
    slide->setName("Fan-out");
    slide->setExtraData(Value::list(std::vector<Value>(20'000, QByteArray(1024 * 1024, 'b'))));
    lesson->slides = std::vector{slide};
    lesson->currentModelId = Atom;
    return LPLProjectSerializer().serialize(lesson)->data;
}

/// A lesson of one slide over the atom, under this name.
QByteArray slideNamed(const QString& name) {
    auto lesson = make<LPLProject>();
    auto slide = make<SlideData>();
    slide->setName(name);
    lesson->slides = std::vector{slide};
    lesson->currentModelId = Atom;
    return LPLProjectSerializer().serialize(lesson)->data;
}

/// No file of ours is hostile, but the largest lesson that one holds is what the others are measured against: slides
/// over the atom, each with a picture of its own, and a few of one view, some 260 MB of state in a file of 2 MB.
QByteArray largestLesson() {
    auto lesson = make<LPLProject>();
    lesson->slides = lessonSlides(1600, 15);
    for (const auto& slide : *lesson->slides)
        slide->lplModelId = Atom;
    lesson->currentModelId = Atom;
    return LPLProjectSerializer().serialize(lesson)->data;
}

/// How a lesson's state is written: by our writer, which refuses a lesson that would not open again, or as a hostile
/// writer makes it, the same layout with no bound kept.
enum class Writer { Ours, Unbounded };

/// A lesson of one slide over the atom, with these subtitles and, on its nucleus, these labels shown: with the slide,
/// or with the atom as the lesson opens.
QByteArray textLesson(std::vector<Ref<Subtitle>> subtitles, std::vector<Value> labels = {}, bool withTheModel = false,
                      Writer writer = Writer::Ours) {
    auto lesson = make<LPLProject>();
    auto slide = make<SlideData>();
    slide->setName("Texts");
    if (!labels.empty()) {
        auto list = make<ValueList>();
        list->type = ValueList::Type::ObjectVector;
        list->elementAlias = "LabelData";
        list->items.assign(labels.begin(), labels.end());
        auto visibility = make<ValueDictionary>();
        for (const auto& label : labels)
            visibility->entries.emplace_back(label["id"].toString(), true);
        const Value dump = Value::map({{"nucleus", Value(list)},
                                       {"labelsVisibility", Value(visibility)},
                                       {"showingLabels", true},
                                       {"isEditMode", false}});
        slide->labelsData = withTheModel ? Value() : dump;
        slide->lplModelId = Atom;
        if (withTheModel)
            lesson->labels = Value::map({{QString(Atom), dump}});
    }
    lesson->slides = std::vector{slide};
    lesson->subtitles = std::move(subtitles);
    lesson->currentModelId = Atom;
    const LPLProjectSerializer serializer;
    if (writer == Writer::Unbounded)
        return lessonState(serializer.serializers().front()->serialize(lesson))->data;
    return serializer.serialize(lesson)->data;
}

/// A subtitle over the first ten seconds.
std::vector<Ref<Subtitle>> subtitleOf(const QString& text) {
    return {make<Subtitle>(text, 0, 300)};
}

QString wordsOf(qsizetype characters) {
    QString words;
    words.reserve(characters + 16);
    while (words.size() < characters)
        words += "Electrons fill the shells of the atom ";
    return words;
}

/// A document of paragraphs of words, as the text panel's editor writes one, of about `characters`.
QString documentOf(qsizetype characters) {
    const QString paragraph = "<p>" + wordsOf(1000) + "</p>";
    return paragraph.repeated(std::max<qsizetype>(1, characters / paragraph.size()));
}

/// `count` labels on the nucleus, spread around it, all of one text and size: its characters are written once and
/// referred to by every other record. A size that is not a number is a record written without one.
std::vector<Value> labelsOf(int count, const QString& text, double size = 1.5) {
    std::vector<Value> labels;
    for (int number = 0; number < count; ++number) {
        auto record = make<LabelData>();
        record->id = "label_" + QString::number(number);
        record->base_uid = "nucleus";
        record->text = text;
        record->size = size;
        record->origin = {0, 2, 0};
        record->surfaceNormal = engine::Vector3(0, 1, 0);
        record->position = {2.5 + number % 10, 2 + number / 10 % 10, 0};
        record->color = 0x303B50;
        record->type = "GEOSTATIC";
        record->defaultOpened = true;
        labels.emplace_back(Ref<Object>(record));
    }
    return labels;
}

/// `count` labels on the nucleus as another writer stores them, of the members that it knows: an id, the base, a text
/// that they share, the type and two flags, with an anchor and a text position when given. No size, and so their size
/// is the reader's; without the places, anchor and text are at the nucleus's origin.
std::vector<Value> bareLabels(int count, std::optional<std::pair<engine::Vector3, engine::Vector3>> placed = {}) {
    std::vector<Value> labels;
    for (int number = 0; number < count; ++number) {
        const Value record = Value::map({{"id", "label_" + QString::number(number)},
                                         {"base_uid", "nucleus"},
                                         {"text", "hello label"},
                                         {"type", "GEOSTATIC"},
                                         {"defaultOpened", true},
                                         {"ismovable", true}});
        record.asMap()->alias = "LabelData";
        if (placed) {
            record.set("origin", pointValue(placed->first));
            record.set("position", pointValue(placed->second));
        }
        labels.push_back(record);
    }
    return labels;
}

/// One label of 80 characters on one line, of the size given, its text `across` units to the right of the nucleus.
std::vector<Value> lineLabel(double across, double size) {
    auto labels = labelsOf(1, "The nucleus holds protons and neutrons, and the electrons fill the shells round.", size);
    labels.front().asObject<LabelData>()->position = {across, 3, 0};
    return labels;
}

/// One label of HTML, a paragraph a line, of so many lines.
std::vector<Value> linesLabel(int lines) {
    QStringList paragraphs;
    for (int line = 1; line <= lines; ++line)
        paragraphs << QString("<p>Line %1 of <b>the</b> label</p>").arg(line);
    return labelsOf(1, paragraphs.join('\n'));
}

/// A language archive whose `languages` descriptors all name one folder, with those terms.
QByteArray languagesOf(const lm::test::ZipContent& terms, int languages) {
    const QByteArray descriptor = "<l><id>4</id><name>Deutsch</name><abbreviation>de</abbreviation></l>";
    std::vector<std::pair<QByteArray, lm::test::ZipContent>> entries;
    for (int index = 0; index < languages; ++index)
        entries.emplace_back("x/lang.xml" + QByteArray::number(index), lm::test::storedAsIs(descriptor));
    entries.emplace_back("x/terms.json", terms);
    return lm::test::zipOf(entries);
}

/// Forty directory records that name one deflated entry of 255 MiB.
QByteArray overlappingArchive() {
    const auto large = lm::test::deflatedRepeat({}, QByteArray(1, '\0'), 255 << 20);
    std::vector<std::pair<QByteArray, int>> names;
    for (int index = 0; index < 40; ++index)
        names.emplace_back("x" + QByteArray::number(index) + "/lang.xml", 0);
    return lm::test::zipOf({{"x0/lang.xml", large}}, names);
}

/// Slides that each hold an inline copy of one body whose extra data is a text of `characters`.
QByteArray inlineText(const QByteArray& alias, int slides, int characters) {
    return slidesWithBodies(alias, std::vector<QByteArray>(std::size_t(slides), slideBody(QString(characters, 't'))));
}

/// A lesson whose description and name are texts of `characters` each.
QByteArray longDescription(int characters) {
    auto project = make<ProjectFile>();
    project->setName(QString(characters, 'n'));
    project->setDescription(QString(characters, 'd'));
    project->fileTypeId = LessonFileType;
    project->version = "2.1";
    project->serialized = make<SerializedObject>();
    project->serialized->data = stateOf(sharedText("LPLProject", 3, 10));
    project->serialized->moduleName = "praxel";
    project->serialized->version = "2.1";
    return projectFile(project);
}

/// A language whose descriptor is `size` bytes of empty elements, whose tree takes many times its text.
QByteArray emptyElementsArchive(int size) {
    const QByteArray descriptor = "<l><id>4</id><name>Deutsch</name><abbreviation>de</abbreviation>";
    return lm::test::zipOf(
        {{"x/lang.xml", lm::test::deflatedRepeat(descriptor, "<b/>", descriptor.size() + size, "</l>")},
         {"x/terms.json", lm::test::storedAsIs(R"({"SAVE":"Sichern"})")}});
}

struct HostileFile {
    const char* name;
    std::function<QByteArray()> write;
};

const std::vector<HostileFile>& files() {
    constexpr int Frames = LessonBounds::MaxTimelineFrames, Extras = 60 * 1024;
    static const std::vector<HostileFile> all{
        // A plain take and a plain lesson, to see what opening costs the program itself.
        {"Plain take.lpl", [] { return recordingFile(3, {}); }},
        {"Plain lesson.pxl", [] { return lessonFile(stateOf(sharedText("LPLProject", 3, 10))); }},
        {"Shared timeline 3.lpl", [] { return recordingFile(3, sharedTimelines(3, Frames, 0, Extras)); }},
        {"Shared timeline 20.lpl", [] { return recordingFile(20, sharedTimelines(20, Frames, 0, Extras)); }},
        {"Shared timeline 200.lpl", [] { return recordingFile(200, sharedTimelines(200, Frames, 0, Extras)); }},
        {"Shared keyframes 20.lpl", [] { return recordingFile(20, sharedTimelines(20, Frames, 0, Extras, "KF")); }},
        {"Shared text 50.lpl",
         [] { return recordingFile(1, animationOf(sharedText("v001.AnimationData", 50, 16 << 20))); }},
        {"Shared text 2500.lpl",
         [] { return recordingFile(1, animationOf(sharedText("v001.AnimationData", 2500, 16 << 20))); }},
        {"Shared text 50.pxl", [] { return lessonFile(stateOf(sharedText("LPLProject", 50, 16 << 20))); }},
        {"Shared text 2500.pxl", [] { return lessonFile(stateOf(sharedText("LPLProject", 2500, 16 << 20))); }},
        {"Shared note 2500.pxl", [] { return lessonFile(stateOf(sharedNote(2500, QString(4 << 20, 'n')))); }},
        {"Shared note 20.pxl", [] { return lessonFile(stateOf(sharedNote(20, QString(1 << 20, 'n')))); }},
        // The text panel's document, which the page is sent and reports back over the message server.
        {"Note document 1 MiB.pxl", [] { return lessonFile(stateOf(sharedNote(2, documentOf(1 << 20)))); }},
        // A note as other writers store it: an object of no class, with a text.
        {"Plain note.pxl",
         [] {
             const Value note = Value::map({{"text", "<p>A note stored as a plain object</p>"}});
             return lessonFile(stateOf(sharedBodies("LPLProject", 2, slideBody(nullptr, note), Atom)));
         }},
        {"Shared quarter text 2500.pxl", [] { return lessonFile(stateOf(sharedText("LPLProject", 2500, 256 << 10))); }},
        {"Fan-out.pxl", [] { return lessonFile(fannedOutLesson()); }},
        {"Largest lesson 1615.pxl", [] { return lessonFile(largestLesson()); }},
        {"Long text.lpl",
         [] { return recordingFile(1, animationOf(objectOfTexts({255 << 20}, "v001.AnimationData"))); }},
        {"Two long texts.lpl",
         [] {
             return recordingFile(1, animationOf(objectOfTexts({255 << 20, 255 << 20}, "v001.AnimationData")));
         }},
        {"Inline text bodies 2000.lpl",
         [] { return recordingFile(1, animationOf(inlineText("v001.AnimationData", 2000, 256 << 10))); }},
        {"Inline text bodies 1000.pxl", [] { return lessonFile(stateOf(inlineText("LPLProject", 1000, 256 << 10))); }},
        {"Long description.pxl", [] { return longDescription(128 << 20); }},
        {"terms empty elements.zip", [] { return emptyElementsArchive(16 << 20); }},
        {"Scene textures 1000.lpl", [] { return recordingFile(1, {}, scene::test::textureScene(1000, true)); }},
        {"Scene textures 230.lpl", [] { return recordingFile(1, {}, scene::test::textureScene(230, false)); }},
        {"Scene cubes 40.lpl", [] { return recordingFile(1, {}, scene::test::cubeScene(40)); }},
        {"terms one folder.zip",
         [] { return languagesOf(lm::test::deflatedRepeat(R"({"k":")", "a", 250'000'000, R"("})"), 20); }},
        {"terms zeros.zip",
         [] { return languagesOf(lm::test::deflatedRepeat(R"({"a":[)", "0,", 255 << 20, "0]}"), 1); }},
        {"terms zeros list.zip", [] { return languagesOf(lm::test::deflatedRepeat("[", "0,", 255 << 20, "0]"), 1); }},
        {"terms overlapping.zip", overlappingArchive},
        {"Large picture.png", [] { return scene::test::largePicture(); }},
        // Texts longer than anything can show: laid out and drawn only as far as they are shown.
        {"Subtitle 256 KiB.pxl", [] { return lessonFile(textLesson(subtitleOf(QString(256 << 10, 'x')))); }},
        {"Subtitle 1 MiB.pxl", [] { return lessonFile(textLesson(subtitleOf(QString(1 << 20, 'x')))); }},
        {"Subtitle words 16 MiB.pxl", [] { return lessonFile(textLesson(subtitleOf(wordsOf(16 << 20)))); }},
        // Beyond what our writer writes: as a hostile writer would make them.
        {"Subtitle words 64 MiB.pxl",
         [] { return lessonFile(textLesson(subtitleOf(wordsOf(64 << 20)), {}, false, Writer::Unbounded)); }},
        {"Subtitle 1 MiB.lpl", [] { return recordingFile(3, {}, {}, subtitleOf(QString(1 << 20, 'x'))); }},
        {"Labels shared 200.pxl", [] { return lessonFile(textLesson({}, labelsOf(200, QString(64 << 10, 'w')))); }},
        {"Labels shared 2000.pxl",
         [] { return lessonFile(textLesson({}, labelsOf(2000, QString(64 << 10, 'w')), false, Writer::Unbounded)); }},
        {"Label 8 KiB.pxl", [] { return lessonFile(textLesson({}, labelsOf(1, QString(8 << 10, 'w')))); }},
        {"Label short.pxl", [] { return lessonFile(textLesson({}, labelsOf(1, "Nucleus"))); }},
        {"Model label 8 KiB.pxl", [] { return lessonFile(textLesson({}, labelsOf(1, QString(8 << 10, 'w')), true)); }},
        {"Slide name 60 K.pxl", [] { return lessonFile(slideNamed(QString(60'000, 'x'))); }},
        {"Slide name words 60 K.pxl", [] { return lessonFile(slideNamed(QString("element ").repeated(7'500))); }},
        {"Model label short.pxl", [] { return lessonFile(textLesson({}, labelsOf(1, "Nucleus"), true)); }},
        {"Model labels shared 2000.pxl",
         [] { return lessonFile(textLesson({}, labelsOf(2000, QString(64 << 10, 'w')), true, Writer::Unbounded)); }},
        {"Labels unsized 1500.pxl", [] { return lessonFile(textLesson({}, labelsOf(1500, "Nucleus", NaN))); }},
        {"Labels unsized 1000.pxl", [] { return lessonFile(textLesson({}, labelsOf(1000, "Nucleus", NaN))); }},
        {"Labels sized 1000.pxl", [] { return lessonFile(textLesson({}, labelsOf(1000, "Nucleus"))); }},
        // Stored without a size by another writer, with the atom as it opens: at the nucleus, placed beside it, and
        // 2,000 of them.
        {"Model label bare.pxl", [] { return lessonFile(textLesson({}, bareLabels(1), true)); }},
        {"Model label bare placed.pxl",
         [] {
             return lessonFile(
                 textLesson({}, bareLabels(1, std::pair{engine::Vector3(0, 2, 0), engine::Vector3(-6, 3, -2)}), true));
         }},
        {"Model label lines 10.pxl", [] { return lessonFile(textLesson({}, linesLabel(10), true)); }},
        {"Model labels bare 2000.pxl",
         [] { return lessonFile(textLesson({}, bareLabels(2000), true, Writer::Unbounded)); }},
        // One line of 80 characters, wider than the view: over the atom, and smaller, beside it.
        {"Label line 80.pxl", [] { return lessonFile(textLesson({}, lineLabel(0, 3))); }},
        {"Label line 80 aside.pxl", [] { return lessonFile(textLesson({}, lineLabel(10, 1.5))); }},
    };
    return all;
}

} // namespace
} // namespace lm::animator::test

int main(int argc, char** argv) {
    using namespace lm::animator::test;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: hostile_files_bench FOLDER [NAME...]\n");
        return 2;
    }
    const QString folder = argv[1];
    const QStringList only = application.arguments().mid(2);
    for (const auto& [name, write] : files()) {
        if (!only.isEmpty() && !only.contains(name))
            continue;
        try {
            const QByteArray bytes = write();
            lm::runtime::writeFile(folder + '/' + name, bytes);
            std::printf("%-32s %9lld bytes\n", name, static_cast<long long>(bytes.size()));
        } catch (const std::exception& error) {
            // A file that our own writers refuse to write is no file that the window could be given.
            std::printf("%-32s not written: %s\n", name, error.what());
        }
    }
    return 0;
}
