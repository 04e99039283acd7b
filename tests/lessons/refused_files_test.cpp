#include "animator/project/lpl_project.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "platform/codec/amf3.h"
#include "praxel_program.h"
#include "projects/format/file_refusal.h"
#include "projects/format/project_serializer.h"
#include "projects/project_handler.h"

namespace lm::lessons {
namespace {

using animator::LPLProject;
using animator::SlideData;

/// A lesson state laid out as the module's writer lays it out, but past the writer's bounds: no writer of ours makes
/// these, so they are put together from the writer's pieces.
QByteArray stateOf(const Ref<LPLProject>& lesson) {
    const animator::LPLProjectSerializer serializer;
    const auto& newest = *serializer.serializers().front();
    codec::Amf3Writer output;
    output.writeText(newest.version());
    output.writeValue(newest.serialize(lesson));
    return output.bytes();
}

QByteArray moreSlidesThanALessonHolds() {
    auto lesson = make<LPLProject>();
    lesson->slides.emplace();
    for (int slide = 0; slide <= animator::LessonBounds::MaxSlides; ++slide)
        lesson->slides->push_back(make<SlideData>());
    return stateOf(lesson);
}

/// One slide whose stored picture is a pixel wider than any slide's: the largest picture is written, and the width in
/// its stored bounds raised by one.
QByteArray aPictureWiderThanASlides() {
    QImage picture(animator::LessonBounds::MaxPictureWidth, animator::LessonBounds::MaxPictureHeight,
                   QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    auto slide = make<SlideData>();
    slide->setBitmapData(picture);
    auto lesson = make<LPLProject>();
    lesson->slides = std::vector{slide};
    QByteArray state = stateOf(lesson);
    // The bounds' sealed members x, y, width and height as AMF3 integers: 0, 0, 258, 160.
    const QByteArray bounds("\x04\x00\x04\x00\x04\x82\x02\x04\x81\x20", 10);
    EXPECT_EQ(state.count(bounds), 1);
    return state.replace(bounds, QByteArray("\x04\x00\x04\x00\x04\x82\x03\x04\x81\x20", 10));
}

QByteArray oneSubtitleUsedAHundredThousandTimes() {
    auto lesson = make<LPLProject>();
    lesson->subtitles = std::vector(100'000, make<animator::Subtitle>("Round it goes", 1, 30));
    return stateOf(lesson);
}

struct Refused {
    const char* file;
    QByteArray (*state)();
    QString (*told)(const QString& fileName);
};

void PrintTo(const Refused& refused, std::ostream* out) {
    *out << refused.file;
}

/// The platform edition at its apps page, with the sample lesson module listed: a lesson file opened there starts the
/// module for it. Each case is a project file whose lesson state the module refuses.
class RefusedLesson : public test::ShellHarness, public testing::WithParamInterface<Refused> {
public:
    RefusedLesson() {
        storeSampleResources(*this);
        info = describe(moduleClass<PraxelModule>());
        info->id = "praxel";
        startPlatform();
        moduleCatalog().modules.push_back(info);
        LPLModuleAssets::clearCache();
    }

    QString write(const QString& name, const QByteArray& state) { return writeLessonFile(*info, name, state); }
    QStringList open(const QString& path) { return openWithoutSaving(*this, path); }

    Ref<ModuleInfo> info;
};

TEST_P(RefusedLesson, IsToldByItsNameOverTheChooserAndLeavesTheLessonShownAsItWas) {
    const auto [file, state, told] = GetParam();
    const QString path = write(file, state());

    // The file starts the module, which then has nothing to show: the alert comes above the chooser.
    EXPECT_EQ(open(path), QStringList{told(file)});
    ASSERT_TRUE(LPLModelChooser::current());
    EXPECT_EQ(Modal::current(), LPLModelChooser::current().get()) << "answered, it leaves the chooser";
    auto& praxel = module<PraxelModule>();
    EXPECT_FALSE(praxel.isLoadingProjectFile());

    // Over a lesson with a slide of its own, which stays as it was.
    LPLModelChooser::close();
    bool loaded = false;
    praxel.on(LPLEvent::LPL_LOADED, Owner::none(), [&loaded] { loaded = true; });
    NotificationCenter::dispatchEvent(
        {}, PraxelProgram<>::ON_LPL_CHOOSER_SELECT,
        Ref<Object>(praxel.appController()->modelManager().getAsset("praxel.female.atom")));
    ASSERT_TRUE(advanceUntil([&] { return loaded; }, 20s));
    praxel.offAll(Owner::none());
    advance(3s);
    auto& player = *praxel.mainUI()->player();
    const auto slide = make<SlideData>();
    slide->setName("Its own");
    player.setSlides(IPlayerRecorderController::Slides{slide});
    player.setDirty(true);
    const auto project = praxel.projectFile();

    EXPECT_EQ(open(path), QStringList{told(file)});
    EXPECT_FALSE(LPLModelChooser::current());
    EXPECT_EQ(praxel.currentLPL()->id(), "praxel.female.atom");
    ASSERT_EQ(player.slides().size(), 1u);
    EXPECT_EQ(player.slides().front()->name(), "Its own");
    EXPECT_TRUE(praxel.needsSaveBeforeExit());
    EXPECT_EQ(praxel.projectFile(), project);
    EXPECT_FALSE(praxel.isLoadingProjectFile());
}

INSTANTIATE_TEST_SUITE_P(
    States, RefusedLesson,
    testing::Values(Refused{"garbage.smp", [] { return QByteArray("garbage"); }, &FileRefusal::damaged},
                    Refused{"slides.smp", &moreSlidesThanALessonHolds, &FileRefusal::tooLarge},
                    Refused{"picture.smp", &aPictureWiderThanASlides, &FileRefusal::tooLarge},
                    Refused{"subtitles.smp", &oneSubtitleUsedAHundredThousandTimes, &FileRefusal::tooLarge}),
    [](const auto& info) { return QString(info.param.file).section('.', 0, 0).toStdString(); });

} // namespace
} // namespace lm::lessons
