// What a lesson holds as a teacher adds slides: the whole program on a virtual screen of 1920 x 1080, the atom shown,
// and slides added one by one by the slides panel's add button, each a capture of the view scaled to its thumbnail,
// and the window painted once the slide has landed, as a shown window paints it. Over a lesson, and over a recording
// that was saved and opened again first. In a burst, the button is pressed at every frame, as fast as the panel
// takes the presses, and the memory beyond the start and what the slides hold must stay within 50 MiB. It prints the
// process's resident memory and the heap in use every hundred slides, then the peak of a save (the file menu's save
// as), the memory after the file is opened again in a new project, and after every slide is deleted through the panel.
// Beside them stands what the slides themselves need: their thumbnails packed, as a slide keeps them, and as pixels.
//
// One case a process, so that each starts from the program alone:
//
//   build/release/bin/slides_memory_bench --gtest_filter='*Lesson*'
//   build/release/bin/slides_memory_bench --gtest_filter='*Recording'
//   build/release/bin/slides_memory_bench --gtest_filter='*Burst*'
//
// SLIDES sets how many are added (2,000 by default, 300 in a burst). A lesson's file holds some 1,620 slides with their
// pictures, so a lesson of more is refused at its save; its slides beyond the 1,600th are deleted first, and the memory
// that this gives back is printed too.

#include "process_memory.h"

#include "../tests/lessons/praxel_program.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "platform/codec/images.h"
#include "platform/runtime/files.h"
#include "player/bar/player_ui.h"
#include "player/buttons/player_button.h"
#include "projects/format/project_serializer.h"
#include "projects/project_handler.h"
#include "slides/panel/slides_list_panel.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <malloc.h>

namespace lm::lessons {
namespace {

/// The process's own figures, in MiB.
struct Memory {
    double resident = 0, heap = 0;

    static Memory now() {
        const struct mallinfo2 heap = mallinfo2();
        return {bench::residentMebibytes("VmRSS:"), double(heap.uordblks + heap.hblkhd) / (1024 * 1024)};
    }
    /// From here on, the peak is measured anew.
    static void resetPeak() {
        QFile file("/proc/self/clear_refs");
        if (file.open(QIODevice::WriteOnly))
            file.write("5");
    }
    static double peak() { return bench::residentMebibytes("VmHWM:"); }
};

constexpr double MiB = 1024 * 1024;

struct SlidesMemory : PraxelProgram<> {
    SlidesMemory() : PraxelProgram([this] { windowSize = QSize(1920, 1080); }) {}

    PraxelModule& praxel() { return module<PraxelModule>(); }
    IPlayerRecorderController& player() { return *praxel().mainUI()->player(); }
    player::PlayerUI* bar() {
        const auto bars = test::findAll<player::PlayerUI>(stage());
        return bars.empty() ? nullptr : bars.front().get();
    }
    slides::SlidesListPanel* panel() {
        const auto shown = bar() ? bar()->slidesPanel() : nullptr;
        return shown ? dynamic_cast<slides::SlidesListPanel*>(&shown->view()) : nullptr;
    }
    int slideCount() { return panel() && panel()->slides() ? int(panel()->slides()->size()) : 0; }

    static int slidesToAdd(int unset = 2000) {
        return qEnvironmentVariableIsSet("SLIDES") ? qEnvironmentVariableIntValue("SLIDES") : unset;
    }

    void line(const QString& what, const Memory& memory, const QString& more = {}) {
        std::printf("%-28s %9.1f %9.1f  %s\n", qPrintable(what), memory.resident, memory.heap, qPrintable(more));
        std::fflush(stdout);
    }

    /// Memory at each hundred, from the panel's first slide to `count`: each slide once the one before has landed, or
    /// in a burst a press at every frame. Answers the memory with the first slide.
    Memory addSlides(int count, bool burst = false) {
        line("before the panel", Memory::now());
        NotificationCenter::dispatchEvent({}, NotificationCenter::OPEN_SLIDES_PANEL, -1);
        EXPECT_TRUE(advanceUntil([&] { return bar() && panel() && slideCount() == 1; }, 10s));
        // The window painted once, as a shown window paints its frames: the buffers of the harness's captures, which
        // stand in for the window's own, are made now rather than counted as a slide's.
        capture();
        advance(500ms);
        const Memory first = Memory::now();
        line("1 slide", first);
        Memory::resetPeak();
        int told = 1, presses = 0;
        while (slideCount() < count) {
            const int before = slideCount();
            click(*bar()->btnAddSlide());
            ++presses;
            if (burst) {
                advanceFrames(1);
            } else if (!advanceUntil([&] { return slideCount() == before + 1; }, 5s)) {
                ADD_FAILURE() << "slide " << before + 1;
                break;
            }
            // The window shows each frame, with the new slide in the list.
            capture();
            if (slideCount() / 100 > told / 100) {
                told = slideCount();
                if (!burst)
                    advance(500ms);
                const Memory now = Memory::now();
                line(QString("%1 slides").arg(told), now,
                     QString("%1 KiB a slide since the first")
                         .arg((now.resident - first.resident) * 1024 / (told - 1), 0, 'f', 1));
            }
        }
        if (burst)
            std::printf("%d presses for %d slides\n", presses, slideCount() - 1);
        advance(500ms);
        return first;
    }

    /// What the slides hold, in MiB: their thumbnails packed, as they keep them, and their texts.
    double slidesHold() {
        qsizetype held = 0;
        for (const auto& slide : *panel()->slides())
            held += slide->bitmapBytes() + (slide->elementStates.size() + slide->cameraSettings.size() +
                                            slide->lplModelId.size() + slide->name().size()) *
                                               2;
        return double(held) / MiB;
    }

    /// What the slides need: their thumbnails, packed as they keep them and as pixels.
    void describeSlides() {
        qsizetype packed = 0, pixels = 0, texts = 0;
        for (const auto& slide : *panel()->slides()) {
            packed += slide->bitmapBytes();
            texts += (slide->elementStates.size() + slide->cameraSettings.size() + slide->lplModelId.size() +
                      slide->name().size()) *
                     2;
            const QImage picture = slide->bitmapData();
            pixels += picture.width() * picture.height() * 4;
        }
        const double count = double(slideCount());
        std::printf("the slides' thumbnails: %.1f MiB packed (%.1f KiB a slide), %.1f MiB as pixels (%.1f KiB a "
                    "slide); a capture of the window, %d x %d, is %.1f MiB as pixels\n",
                    double(packed) / MiB, double(packed) / 1024 / count, double(pixels) / MiB,
                    double(pixels) / 1024 / count, window().size().width(), window().size().height(),
                    window().size().width() * window().size().height() * 4 / MiB);
        std::printf("the slides' texts: %.1f KiB a slide\n", double(texts) / 1024 / count);
        const QByteArray png = codec::encodePng(panel()->slides()->back()->bitmapData());
        std::printf("a thumbnail packed again: %lld bytes, taking %lld\n", static_cast<long long>(png.size()),
                    static_cast<long long>(png.capacity()));
    }

    /// Deletes slides from the front, through the panel, until `left` remain.
    void deleteSlides(int left) {
        while (slideCount() > left) {
            panel()->deleteItemAt(0);
            advanceFrames(1);
        }
        advance(2s);
    }

    /// Saves as the file menu's save as does; the file's path, empty when it failed.
    QString saveAs(const QString& name) {
        test::fakeDesktop().choices = {runtime::desktopPath(name)};
        QString outcome;
        Memory::resetPeak();
        ProjectHandler::saveLocalAs(praxel().projectFile(), {Owner::none(), [&] { outcome = "saved"; }},
                                    {Owner::none(), [&] { outcome = "failed"; }},
                                    {Owner::none(), [&] { outcome = "cancelled"; }});
        EXPECT_TRUE(advanceUntil([&] { return !outcome.isEmpty(); }, 600s));
        advance(1s);
        const double peak = Memory::peak();
        line("saved (" + outcome + ")", Memory::now(), QString("peak %1 MiB").arg(peak, 0, 'f', 1));
        while (Modal::current() && test::findButton(stage(), "OK")) {
            click(*test::findButton(stage(), "OK"));
            advance(1s);
        }
        return outcome == "saved" ? praxel().projectFile()->localFilePath() : QString();
    }

    /// Opens the file in a new project, as the open flow does.
    void open(const QString& path) {
        ProjectHandler::newProject();
        player().reset();
        player().setDirty(false);
        advance(1s);
        line("a new project", Memory::now());
        Memory::resetPeak();
        bool ended = false;
        ProjectHandler::openFile(path, {Owner::none(), [&] { ended = true; }}, {Owner::none(), [&] { ended = true; }});
        ASSERT_TRUE(advanceUntil([&] { return ended && !BusyIndicator::isOpen(); }, 600s));
        advance(2s);
        line(QString("opened, %1 slides").arg(player().slides().size()), Memory::now(),
             QString("peak %1 MiB").arg(Memory::peak(), 0, 'f', 1));
    }

    /// Opens the slides panel over what was opened, and deletes every slide there.
    void deleteAll() {
        NotificationCenter::dispatchEvent({}, NotificationCenter::OPEN_SLIDES_PANEL, -1);
        ASSERT_TRUE(advanceUntil([&] { return bar() && panel() && slideCount() > 0; }, 10s));
        advance(1s);
        line("the panel open", Memory::now());
        deleteSlides(0);
        line("every slide deleted", Memory::now());
    }

    /// The file's size, and for a lesson the size of the record that it was packed from (a recording's is its
    /// slides' pictures as pixels and a little more).
    static void describeFile(const QString& path, bool recording) {
        const QByteArray file = runtime::readFile(path);
        std::printf("the file: %.1f MiB", double(file.size()) / MiB);
        if (!recording)
            std::printf(", its record %.1f MiB",
                        double(ProjectSerializer::deserialize(file)->projectFile->serialized->size()) / MiB);
        std::printf("\n");
    }

    /// A short take of the atom, saved by the recorder and opened again.
    void openShortTake() {
        recordShortTake("orbit.lpl");
        bool ended = false;
        ProjectHandler::openFile(runtime::desktopPath("orbit.lpl"), {Owner::none(), [&] { ended = true; }},
                                 {Owner::none(), [&] { ended = true; }});
        EXPECT_TRUE(advanceUntil([&] { return ended && !BusyIndicator::isOpen(); }, 60s));
        advance(2s);
    }

    void run(bool recording) {
        std::printf("%-28s %9s %9s\n", "", "RSS MiB", "heap MiB");
        addSlides(slidesToAdd());
        describeSlides();
        // A lesson's file holds no more.
        if (!recording && slideCount() > 1600) {
            deleteSlides(1600);
            line("deleted down to 1600", Memory::now());
        }
        const QString path = saveAs(recording ? "slides.lpl" : "slides");
        ASSERT_FALSE(path.isEmpty());
        open(path);
        deleteAll();
        describeFile(path, recording);
    }
};

/// Slides added in a burst over the recording: what stays beyond the start is what the slides hold, and little more.
void expectABurstGivesBack(SlidesMemory& test) {
    std::printf("%-28s %9s %9s\n", "", "RSS MiB", "heap MiB");
    const Memory first = test.addSlides(SlidesMemory::slidesToAdd(300), true);
    test.advance(2s);
    const Memory now = Memory::now();
    test.line("after the burst", now, QString("peak %1 MiB").arg(Memory::peak(), 0, 'f', 1));
    test.describeSlides();
    const double beyond = now.resident - first.resident - test.slidesHold();
    std::printf("beyond the first slide and what the slides hold: %.1f MiB (%.1f KiB a slide)\n", beyond,
                beyond * 1024 / (test.slideCount() - 1));
    EXPECT_LT(beyond, 50);
}

TEST_F(SlidesMemory, Lesson) {
    run(false);
}

/// A short take of the atom, saved by the recorder and opened again, which the slides are then added over.
TEST_F(SlidesMemory, Recording) {
    openShortTake();
    ASSERT_TRUE(praxel().isShowingRecording());
    run(true);
}

TEST_F(SlidesMemory, LessonBurst) {
    expectABurstGivesBack(*this);
}

TEST_F(SlidesMemory, RecordingBurst) {
    openShortTake();
    ASSERT_TRUE(praxel().isShowingRecording());
    expectABurstGivesBack(*this);
}

} // namespace
} // namespace lm::lessons
