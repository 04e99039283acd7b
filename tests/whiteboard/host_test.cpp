#include "animator/records/assets.h"
#include "controls/widgets/ui_slider.h"
#include "dialogs/feedback/busy_indicator.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawing/annotations/annotations_layer.h"
#include "drawing/canvas_panel.h"
#include "drawing/drawings_toolbar.h"
#include "html_panel/editor_socket_server.h"
#include "html_panel/free_port.h"
#include "html_panel/html_editor.h"
#include "model/records/annotation.h"
#include "model/records/class_aliases.h"
#include "model/records/user.h"
#include "platform/runtime/window/application.h"
#include "services/lang/language.h"
#include "support/fake_machine.h"
#include "support/fake_sound.h"
#include "support/themed_harness.h"
#include "whiteboard/record_controller.h"
#include "whiteboard/whiteboard_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace lm::whiteboard {
namespace {

using drawing::CanvasPanel;
using drawing::CanvasPanelEvent;

// The web engine of the notes' editor needs this before Qt starts.
[[maybe_unused]] const bool isQtPrepared = (runtime::Application::prepareQt(), true);

/// The part of the window's web view that takes the keyboard; null while there is none. The harness's own keys reach
/// only the stage, so keys for the notes' editor page go here, as the keyboard gives them.
QWidget* webViewKeyboardTarget() {
    for (QWidget* widget : QApplication::allWidgets())
        if (QString(widget->metaObject()->className()) == "QWebEngineView" && widget->isVisible())
            return widget->focusProxy() ? widget->focusProxy() : widget;
    return nullptr;
}

void typeInto(QWidget* target, const QString& text) {
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(target, &focusIn);
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    }
}

/// What a module that offers the whiteboard builds: its notes over the recording overlay, and a recorder that takes
/// the voice from the microphone while the overlay records, and plays and seeks it with the overlay's playback.
struct WhiteboardHost {
    Ref<drawing::AnnotationsLayer> notes;
    Ref<CanvasPanel> overlay;
    Ref<RecordController> recorder = make<RecordController>();

    void open(display::Container& stage) {
        overlay = stage.addChild(make<CanvasPanel>(1));
        notes = stage.addChild(make<drawing::AnnotationsLayer>());
        const Owner owner = recorder;
        overlay->on(CanvasPanelEvent::PREPARE_FOR_RECORDING, owner, [this](const Callback<>& ready) {
            recorder->setSource(AudioSourceType::MICROPHONE);
            ready();
        });
        overlay->on(CanvasPanelEvent::START_RECORDING, owner, [this] { recorder->record(); });
        overlay->on(CanvasPanelEvent::STOP_RECORDING, owner, [this] { recorder->stop(); });
        overlay->on(CanvasPanelEvent::PLAY_RECORD, owner, [this] { recorder->play(); });
        overlay->on(CanvasPanelEvent::RESUME_PLAYBACK, owner, [this] { recorder->resume(); });
        overlay->on(CanvasPanelEvent::PAUSE_PLAYBACK, owner, [this] { recorder->pause(); });
        overlay->on(CanvasPanelEvent::SEEK, owner, [this](std::uint32_t time) { recorder->seek(time); });
    }
    void close() {
        for (const Ref<display::Sprite>& part : {Ref<display::Sprite>(notes), Ref<display::Sprite>(overlay)})
            if (part && !part->isDisposed()) {
                part->removeFromParent();
                part->dispose();
            }
        recorder->destroy();
    }
};

struct Host : lm::test::ThemedHarness, testing::WithParamInterface<const char*> {
    Host() {
        resize(1920, 1080);
        registerModelClassAliases();
        Language::load();
        // The user's language, which the note's editor page takes its own labels from.
        User::getInstance().setLanguageByAbbreviation(GetParam());
        EditorSocketServer::firstPort() = test::freePortRange();
        window().setVisible(true);
        host.open(stage());
        advance(700ms);
        advanceFrames(3);
    }
    ~Host() override { host.close(); }

    drawing::DrawingsToolbar& toolbar() { return host.overlay->drawingToolbar(); }
    void tapButton(const display::DisplayObject& button) {
        click(button);
        advanceFrames();
    }
    void wait(Millis time) {
        advance(time);
        advanceFrames(2);
    }
    bool inkAt(QPointF point) { return lm::test::colorOf(capture(), int(point.x()), int(point.y())) == 0x003569u; }
    QString shot(const QString& what) const { return QString("whiteboard-%1-%2").arg(GetParam(), what); }

    WhiteboardHost host;
};

TEST_P(Host, ANoteIsTypedInAndADrawingIsRecordedWithTheVoicePlayedBackAndSought) {
    // A note, and its title typed in after a double click on its header.
    auto record = make<Annotation>();
    record->x = 1050;
    record->y = 120;
    host.notes->add(record);
    wait(500ms);
    auto& note = *host.notes->getAnnotationViewAt(0);
    const QPointF header = note.header()->boundsIn(nullptr).center();
    click(header);
    click(header);
    advanceFrames();
    type("Ferro 26");
    press(Key::Enter);
    advanceFrames(2);
    EXPECT_EQ(record->title, "Ferro 26");

    // The body is the editor page over the window: once it has joined, what is typed into it is stored in the note.
    ASSERT_TRUE(waitUntil([&] { return note.editor().isReady(); }));
    note.editor().setFocus();
    QWidget* page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = webViewKeyboardTarget()) != nullptr; }));
    waitFor(300ms);
    typeInto(page, "Metal de transição");
    ASSERT_TRUE(waitUntil([&] { return record->text.contains("Metal de transição"); })) << record->text.toStdString();
    waitFor(500ms);
    saveShot(shot("note"));

    // Record, with the microphone speaking; the countdown runs before the canvas takes the drawing.
    tapButton(toolbar().btnRecord());
    EXPECT_EQ(host.recorder->source(), AudioSourceType::MICROPHONE);
    wait(3100ms);
    ASSERT_TRUE(host.overlay->isRecording());
    EXPECT_EQ(host.recorder->status(), WhiteboardState::RECORDING);
    wait(1s);
    const QPointF early{450, 320}, late{450, 520};
    stroke({300, 320}, {600, 320});
    wait(2s);
    stroke({300, 520}, {600, 520});
    saveShot(shot("recording"));
    wait(1s);
    tapButton(toolbar().btnStop());
    EXPECT_EQ(host.recorder->status(), WhiteboardState::STOPPED);
    EXPECT_TRUE(host.overlay->playbackState());

    // The take goes through the real encoder; the overlay waits for it and for the analysis of its drawing.
    ASSERT_TRUE(waitUntil([&] { return host.recorder->isAudioReady(); }));
    ASSERT_TRUE(advanceUntil([] { return !BusyIndicator::isOpen(); }, 20s));
    wait(700ms);
    EXPECT_FALSE(BusyIndicator::isLocked());
    EXPECT_TRUE(host.overlay->playbackToolbar().isOpen());
    const auto track = host.recorder->trackAsset();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->id, "MAIN");
    EXPECT_EQ(track->encoding, "MP3");
    const double length = host.recorder->audioPlayer().length();
    const auto total = host.overlay->canvasRecorder()->totalTime().count();
    EXPECT_NEAR(length, static_cast<double>(total), 300);
    EXPECT_EQ(host.overlay->playbackToolbar().totalTime(), total);

    // Playback: the drawing and its voice run together.
    saveShot(shot("stopped"));
    tapButton(host.overlay->playbackToolbar().btnPlay());
    wait(300ms);
    ASSERT_FALSE(test::fakeMedia().openedSounds.empty());
    const auto& sound = *test::fakeMedia().openedSounds.back();
    EXPECT_EQ(sound.mp3, track->data);
    ASSERT_FALSE(sound.playings.empty());
    EXPECT_TRUE(host.recorder->audioPlayer().playing());
    EXPECT_EQ(host.recorder->status(), WhiteboardState::PLAYING);
    ASSERT_TRUE(advanceUntil([&] { return inkAt(late); }, 10s));
    EXPECT_TRUE(inkAt(early));
    tapButton(host.overlay->playbackToolbar().btnPause());
    EXPECT_FALSE(host.recorder->audioPlayer().playing());

    // A press on the slider's track half way between the strokes shows the first alone.
    const double target = 2000;
    auto& slider = host.overlay->playbackToolbar().slider();
    const QRectF bar = slider.boundsIn(nullptr);
    click({bar.left() + bar.width() * target / static_cast<double>(total), bar.center().y()});
    wait(100ms);
    EXPECT_NEAR(host.overlay->canvas().position().count(), target, 100);
    EXPECT_TRUE(inkAt(early));
    EXPECT_FALSE(inkAt(late));
    saveShot(shot("sought"));

    // Playing on starts the voice where the drawing stands.
    tapButton(host.overlay->playbackToolbar().btnPlay());
    advanceFrames();
    EXPECT_TRUE(host.recorder->audioPlayer().playing());
    EXPECT_NEAR(host.recorder->audioPlayer().time(), target, 150);
    EXPECT_NEAR(sound.playings.back().startTime, target, 150);
}

INSTANTIATE_TEST_SUITE_P(Languages, Host, testing::Values("en", "pt-br", "de", "es"));

} // namespace
} // namespace lm::whiteboard

// The web engine deletes one of its own objects through a base class that has no virtual destructor.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
