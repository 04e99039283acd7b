// Frames in which no 3D view changed: the periodic table stands still while something moves over it in 2D (a stroke
// drawn on the drawing canvas, a panel sliding in, typing in a note's title, a subtitle dragged along its track). The
// 3D layer's last picture is shown again in each of them; the same frames are measured once more with every frame
// drawn, as before that was done. Each is set against the floor of the same run (the backdrop alone, drawn in every
// frame), and tells how many times the 3D frame was drawn and how many times its picture was shown again, and in how
// many of those only where the 2D stages had painted over it the frame before.
//
// Release build, software OpenGL, 1920 × 1080, 4× multisampling: see bench/run.sh. Arguments: the repetitions, and a
// part of a row's name to measure only the rows that hold it.

#include "table_run.h"

#include "animator/lang/locale.h"
#include "animator/structure/elements.h"
#include "controls/text/editable_label.h"
#include "controls/text/lm_input.h"
#include "drawcanvas/actions/macro/draw_vector_macro.h"
#include "drawcanvas/canvas/base_render_canvas.h"
#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/mementos/events.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/engine/shared_context.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/graphics.h"
#include "player/panels/search/ui_search_panel.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitle_item.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"

#include <QFile>

namespace {

using namespace lm;
using namespace lm::bench;

constexpr int FRAMES = 150;
/// Before each row: the frames that settle what it shows, and the one that keeps the 3D picture.
constexpr int SETTLING = 5;

engine::SharedContext& context3D() {
    return *Deep3DView::instance()->context();
}

display::GpuStage& stage2D() {
    return *display::GpuStage::current();
}

/// One way of changing only the 2D stage, frame by frame.
struct Motion {
    const char* name;
    std::function<void()> begin;
    std::function<void(int)> step;
    std::function<void()> end;
};

/// A stroke of short segments across the screen, drawn through the commands that the brush makes.
Motion stroke() {
    struct State {
        Ref<drawcanvas::DrawCanvas> canvas;
        Ref<drawcanvas::DrawVectorMacro> macro;
        QPointF last;
    };
    auto state = std::make_shared<State>();
    return {"a stroke drawn over the table",
            [state] {
                state->canvas = stage2D().addChild(make<drawcanvas::DrawCanvas>(2048));
                // Clear, as the drawing overlay over a module has it: the table shows through.
                state->canvas->hideBackground();
                const auto start = make<drawcanvas::CMDStartDrawVectorMacro>();
                start->canvasId = state->canvas->canvas()->remoteId();
                start->brushControllerId = state->canvas->brush()->remoteId();
                start->setIsSender(true);
                state->last = {200, 300};
                start->setStartPosition(state->last);
                start->createMacro();
                drawcanvas::CanvasCommandManager::execute(start);
                state->macro = start->macro();
            },
            [state](int index) {
                const QPointF next{200.0 + 9 * index, 300.0 + 40 * std::sin(index / 6.0)};
                state->macro->drawFromTo(state->last, next);
                state->last = next;
            },
            [state] {
                const auto stop = make<drawcanvas::CMDStopDrawVectorMacro>();
                stop->macroId = state->macro->id();
                stop->setIsSender(true);
                drawcanvas::CanvasCommandManager::execute(stop);
                state->canvas->removeFromParent();
                state->canvas->dispose();
                NotificationCenter::dispatchEvent({}, drawcanvas::DrawCanvasNotificationType::DISPOSE_ALL);
            }};
}

/// The display tool's search panel with 300 names, sliding in from the left and out again.
Motion slidingPanel() {
    struct State {
        Ref<animator::ElementGroup> elements = make<animator::ElementGroup>("systems");
        Ref<player::UISearchPanel> panel;
    };
    auto state = std::make_shared<State>();
    return {"a panel sliding",
            [state] {
                animator::Locale::setLang("en");
                for (int i = static_cast<int>(state->elements->descendants().size()); i < 300; ++i) {
                    const QString key = "bench" + QString::number(i);
                    animator::Locale::add(key, "element " + QString::number(i), "en", "SCENEANIMATION");
                    state->elements->addChild(make<animator::Element>(key, key));
                }
                state->panel = stage2D().addChild(make<player::UISearchPanel>());
                state->panel->setSearchElements(&state->elements->descendants());
                state->panel->setGroups({});
                state->panel->setHeight(900);
                state->panel->setY(90);
                state->panel->setX(-400);
            },
            [state](int index) {
                const int phase = index % 60;
                state->panel->setX(-400 + 400 * (phase < 30 ? phase : 60 - phase) / 30.0);
            },
            [state] {
                state->panel->removeFromParent();
                state->panel->dispose();
            }};
}

/// A note's title being edited, a character a frame, through the window's text input.
Motion typing() {
    struct State {
        Ref<EditableLabel> title;
    };
    auto state = std::make_shared<State>();
    return {"typing in a note",
            [state] {
                state->title = stage2D().addChild(make<EditableLabel>(24, 0x202020));
                state->title->setText("Note");
                state->title->inputWidth = 900;
                state->title->setX(500);
                state->title->setY(200);
                state->title->edit();
            },
            [](int index) {
                const QString character = index % 12 == 11 ? QStringLiteral(" ") : QString(QChar('a' + index % 26));
                Bench::window().handleInput(runtime::TextInput{character});
            },
            [state] {
                if (!state->title->input() || state->title->input()->text().size() < FRAMES)
                    throw Error("still_views_bench: the note's title took no typing.");
                state->title->removeFromParent();
                state->title->dispose();
            }};
}

/// The recorder's timeline as the subtitle track needs it.
class Timeline : public Object, public player::IRecorderTimeline {
public:
    double timelineXPosition() const override { return 0; }
    double timelineWidth() const override { return 1920; }
    int playHead() const override { return head; }
    void setPlayHead(int frame) override { head = frame; }
    void announcePlayHead(int frame) override { head = frame; }
    void setNeedsSaving(bool) override {}
    void subtitlesChanged() override {}
    int head = 0;
};

/// One of 100 subtitles on the recorder's track, dragged back and forth within its gap.
Motion draggedSubtitle() {
    struct State {
        Ref<Timeline> recorder = make<Timeline>();
        Ref<display::Sprite> bar;
        Ref<player::SubtitlesTimeline> track;
        std::shared_ptr<player::SubtitleList> list = std::make_shared<player::SubtitleList>();
        player::SubtitleItem* item = nullptr;
        double home = 0;
    };
    auto state = std::make_shared<State>();
    return {"a subtitle dragged",
            [state] {
                player::SubtitlesTimeline::setTotalFrames(100 * 60);
                state->bar = stage2D().addChild(make<display::Sprite>());
                state->bar->setY(960);
                state->track = state->bar->addChild(
                    make<player::SubtitlesTimeline>(Weak<player::IRecorderTimeline>(state->recorder)));
                state->track->setWidth(1920);
                state->list->clear();
                for (int i = 0; i < 100; ++i)
                    state->list->push_back(make<animator::Subtitle>("words", i * 60, i * 60 + 20));
                state->track->setSubtitles(state->list);
            },
            [state](int index) {
                if (index == 0) {
                    state->item = state->track->itemOf((*state->list)[50].get());
                    state->item->onDragStart(*state->item->bar());
                    state->home = state->item->bar()->x();
                }
                state->item->bar()->setX(state->home + (index % 20 < 10 ? index % 10 : 10 - index % 10));
                state->item->onDrag(*state->item->bar());
            },
            [state] {
                state->item->onDragStop(*state->item->bar());
                state->bar->removeFromParent();
                state->bar->dispose();
            }};
}

/// The load average of the last minute, as the system counts it: other work on the machine stretches the frames.
double loadAverage() {
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : 0;
}

void measure(Bench& bench, const Motion& motion, bool reuses, double floorMedian, double floorHigh) {
    context3D().setReusesPicture(reuses);
    motion.begin();
    bench.frames(SETTLING, [&](int index) { motion.step(index); });
    const std::int64_t drawn = context3D().drawnFrameCount(), shown = context3D().shownAgainCount();
    const std::int64_t inPart = context3D().shownInPartCount();
    const auto samples = bench.frames(FRAMES, [&](int index) { motion.step(SETTLING + index); });
    const std::int64_t drawnNow = context3D().drawnFrameCount() - drawn;
    const std::int64_t shownNow = context3D().shownAgainCount() - shown;
    const std::int64_t inPartNow = context3D().shownInPartCount() - inPart;
    motion.end();
    bench.rest();
    context3D().setReusesPicture(true);
    const QByteArray name = QByteArray(motion.name) + (reuses ? "" : ", drawn");
    report(name.constData(), samples, floorMedian);
    std::vector<double> times;
    for (const Sample& sample : samples)
        times.push_back(sample.frame());
    std::printf("%-28s 3D drawn %lld times, shown again %lld times (%lld of them in part)   99th %4.2f × the floor's "
                "99th   load %.1f\n",
                "", static_cast<long long>(drawnNow), static_cast<long long>(shownNow),
                static_cast<long long>(inPartNow), percentile(times, 0.99) / floorHigh, loadAverage());
}

/// `only`, when given, keeps the rows whose name holds it.
void run(int repetitions, const QByteArray& only) {
    if (!runtime::graphicsInfo())
        throw Error("still_views_bench: this machine has no OpenGL 3.3.");
    Bench bench;
    bench.floorFrames(10); // uploads and compiles
    std::vector<Motion> motions{stroke(), slidingPanel(), typing(), draggedSubtitle()};
    std::erase_if(motions, [&](const Motion& motion) { return !QByteArray(motion.name).contains(only); });
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        const auto floor = bench.floorFrames(120);
        std::vector<double> floorTimes;
        for (const Sample& sample : floor)
            floorTimes.push_back(sample.frame());
        const double floorMedian = percentile(floorTimes, 0.5), floorHigh = percentile(floorTimes, 0.99);
        report("floor (backdrop only)", floor, floorMedian);
        std::printf("%-28s load %.1f\n", "", loadAverage());
        for (const Motion& motion : motions) {
            measure(bench, motion, true, floorMedian, floorHigh);
            measure(bench, motion, false, floorMedian, floorHigh);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const runtime::Application application(argc, argv);
    try {
        run(argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 1, argc > 2 ? QByteArray(argv[2]) : QByteArray());
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
