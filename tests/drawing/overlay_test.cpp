/*
 * Drives the whole drawing overlay, a CanvasPanel with its toolbars and canvas, through mouse,
 * touch, keyboard and notifications, and checks what it draws, stores, sends and shows. The
 * Overlay fixture opens and closes the panel. Peers adds a pipe whose messages are caught and can
 * be fed back in, and Recording adds control over the moment at which a recording may begin. Time
 * is moved by hand, so countdowns, fades and timers run just as far as a test advances them, and
 * many checks need both time and frames to pass first.
 */
#include "controls/focus/focus_policy.h"
#include "controls/widgets/ui_slider.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/feedback/count_down_timer.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/p2p/pipe.h"
#include "drawing/canvas_panel.h"
#include "drawing/drawings_toolbar.h"
#include "drawing/screen_blocker.h"
#include "drawing/shapes/shapes.h"
#include "drawing/toolbar/brush_size_button.h"
#include "drawing/toolbar/color_picker.h"
#include "drawing_harness.h"
#include "foundation/designpatterns/notification_center.h"
#include "input/accessibility/accessibility.h"
#include "model/records/user.h"
#include "platform/codec/json.h"
#include "platform/kit/base/focus_manager.h"
#include "player/buttons/player_time_display.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "support/fake_machine.h"
#include "support/find.h"
#include "support/themed_harness.h"
#include "theme/lumetra_theme.h"

namespace lm::drawing {
namespace {

using testing::ElementsAre;

struct Overlay : lm::test::ThemedHarness {
    Overlay() { resize(1920, 1080); }
    ~Overlay() override { close(); }

    CanvasPanel& open(unsigned layout = 0) {
        // An overlay that is still open is closed first, so a test may call open() repeatedly, as
        // the loops over touches and languages do. References taken from the earlier panel must
        // not be used after that.
        close();
        panel = show(make<CanvasPanel>(layout));
        // Time and frames pass in turn so that work put off to a later frame, and the movements it
        // starts, are done before a test touches the tools.
        advance(100ms);
        advanceFrames();
        advance(500ms);
        advanceFrames(2);
        return *panel;
    }
    void close() {
        // A test may have closed or disposed the panel already. Both cases are allowed for, since
        // the destructor calls this again.
        if (panel && !panel->isDisposed()) {
            panel->removeFromParent();
            panel->dispose();
        }
        panel = nullptr;
    }
    DrawingsToolbar& toolbar() { return panel->drawingToolbar(); }
    drawcanvas::DrawCanvas& canvas() { return panel->canvas(); }

    /// Taps a button of the strip where it stands.
    void tapButton(ToolbarButton& button) {
        click(button);
        advanceFrames();
    }
    std::vector<std::vector<double>> renderStateAlphas() {
        std::vector<std::vector<double>> found;
        // The cast is to a reference, so it throws if the canvas is not the vector one. Call this
        // before any switch to the bitmap canvas.
        auto& vector = dynamic_cast<drawcanvas::VectorRenderCanvas&>(*canvas().canvas());
        for (const auto& state : vector.renderStates().toVector())
            found.push_back({static_cast<double>(state.id), state.alpha});
        return found;
    }

    Ref<CanvasPanel> panel;
};

TEST_F(Overlay, TheShellsLayoutShowsSevenToolsOnTheLeftAndNoPlayback) {
    open(0);
    std::vector<ToolbarButton*> expected = {
        &toolbar().btnUndo(),  &toolbar().btnRedo(),      &toolbar().btnNew(),        &toolbar().btnShape(),
        &toolbar().btnBrush(), &toolbar().btnBrushSize(), &toolbar().btnColorPicker()};
    EXPECT_EQ(toolbar().shownButtons(), expected);
    // This starts far above the screen so that the first button passes the same test as the
    // others; from there on each must stand lower than the one before.
    double lastY = -1e9;
    for (auto* button : expected) {
        EXPECT_EQ(button->x(), 0);
        EXPECT_GT(button->y(), lastY);
        lastY = button->y();
    }
    EXPECT_FALSE(toolbar().btnUndo().isEnabled());
    EXPECT_FALSE(toolbar().btnRedo().isEnabled());
    EXPECT_FALSE(toolbar().timeDisplay().visible());
    EXPECT_TRUE(toolbar().isVertical());
    // Here -1 is the place of the open strip. Where it has slid away, the tests below ask for less
    // than -50 instead.
    EXPECT_EQ(toolbar().x(), -1);
    EXPECT_FALSE(panel->playbackToolbar().visible());
    EXPECT_EQ(canvas().background()->alpha(), 0);
    EXPECT_TRUE(toolbar().btnBrush().isSelected());
    EXPECT_EQ(toolbar().btnBrushSize().value(), 0.1);
    EXPECT_EQ(canvas().brushColor(), 0x003569u);
}

TEST_F(Overlay, AStrokeIsDrawnInTheDefaultBlueAndElevenStrokesAllowTenUndos) {
    open(0);
    stroke({400, 300}, {700, 300});
    EXPECT_EQ(lm::test::colorOf(capture(), 550, 300), 0x003569u);
    EXPECT_TRUE(toolbar().btnUndo().isEnabled());
    EXPECT_FALSE(panel->canvasIsEmpty());
    // The loop starts at 1 because the first stroke is already drawn. With it there are eleven, 30
    // apart from y = 300 to y = 600, one more than can be undone.
    for (int i = 1; i < 11; ++i)
        stroke({400, 300 + 30.0 * i}, {700, 300 + 30.0 * i});
    int undos = 0;
    // The cap of 20 makes a button that stays enabled fail the count below instead of looping for
    // ever.
    while (toolbar().btnUndo().isEnabled() && undos < 20) {
        tapButton(toolbar().btnUndo());
        ++undos;
    }
    EXPECT_EQ(undos, 10);
    EXPECT_TRUE(toolbar().btnRedo().isEnabled());
}

TEST_F(Overlay, TheBrushFollowsTheInterfaceScale) {
    // The scale is global and would leak into other tests, so it is put back at the end. A failed
    // EXPECT does not leave the test, so that line is still reached.
    const double before = globals().uiScale;
    globals().uiScale = 0.5;
    open(0);
    EXPECT_EQ(canvas().brushSize(), 3.5);
    close();
    globals().uiScale = before;
}

TEST_F(Overlay, PaletteAndSizeSurviveARestartWhileTheToolIsAlwaysThePen) {
    open(0);
    tapButton(toolbar().btnColorPicker());
    advance(500ms);
    advanceFrames();
    auto& picker = toolbar().btnColorPicker().picker();
    ASSERT_TRUE(picker.isOpen());
    // The palette's swatches are built column by column: row 6, column 1 is the sixth.
    click(*picker.palette().swatches()[5]);
    advanceFrames();
    EXPECT_EQ(canvas().brushColor(), 0xFB004Fu);
    EXPECT_EQ(toolbar().color().rgb(), 0xFB004Fu);
    toolbar().btnBrushSize().sliderComponent().setDirection("vertical");
    toolbar().btnBrushSize().sliderComponent().setValue(0.6);
    // The value is set by code, without a finger on the slider, so the end of the interaction is
    // dispatched by hand.
    toolbar().btnBrushSize().sliderComponent().dispatch(kit::Control::END_INTERACTION);
    EXPECT_EQ(toolbar().btnBrushSize().value(), 0.6);
    // The eraser is chosen on purpose before the restart. The colour and size must come back, but
    // the tool must be the brush again with the blend mode normal.
    toolbar().btnBrush().selectSubButton("erase");
    toolbar().btnBrush().dispatch(kit::Control::CHANGE);
    advance(20ms);

    close();
    // The panel is closed before the restart, and the new stage needs its theme before a panel is
    // opened on it.
    restart();
    make<LumetraTheme>(stage(), false);
    open(0);
    EXPECT_EQ(toolbar().color().rgb(), 0xFB004Fu);
    EXPECT_EQ(canvas().brushColor(), 0xFB004Fu);
    EXPECT_EQ(toolbar().btnBrushSize().value(), 0.6);
    EXPECT_EQ(toolbar().btnBrush().id(), "brush");
    EXPECT_TRUE(toolbar().btnBrush().isSelected());
    EXPECT_FALSE(toolbar().btnShape().isSelected());
    EXPECT_EQ(canvas().brush()->blendMode(), "normal");
}

TEST_F(Overlay, TheTouchThatClosesTheColourPickerDrawsNothing) {
    // Away from the picker, which takes much of the left of the screen.
    const std::vector<std::vector<QPointF>> touches = {{{1300, 300}},
                                                       {{1300, 300}, {1350, 320}, {1400, 340}, {1460, 360}}};
    for (const auto& points : touches) {
        SCOPED_TRACE(points.size());
        open(0);
        tapButton(toolbar().btnColorPicker());
        advance(500ms);
        advanceFrames();
        auto& picker = toolbar().btnColorPicker().picker();
        ASSERT_TRUE(picker.isOpen());
        if (points.size() == 1) {
            tap(points.front());
        } else {
            touchBegin(1, points.front());
            for (const QPointF& point : points)
                touchMove(1, point);
            touchEnd(1, points.back());
        }
        advanceFrames(20);
        EXPECT_FALSE(picker.isOpen());
        // Three things must hold after the closing touch: the picker is gone, no stroke exists,
        // and undo has nothing to take back. The last would catch a stroke too small to see.
        EXPECT_TRUE(panel->canvasIsEmpty());
        EXPECT_FALSE(toolbar().btnUndo().isEnabled());

        // The next touch draws.
        stroke({1300, 300}, {1600, 300});
        EXPECT_FALSE(panel->canvasIsEmpty());
    }
}

TEST_F(Overlay, TheColourPickerTakesTheKeyboardInSaysEachOfItsPartsByNameAndClosesOnEscape) {
    Language::load();
    installFocusPolicy();
    kit::FocusManager::enable(stage());
    lm::test::fakeProcesses();
    Accessibility::init();
    Accessibility::setSpeechEnabled(true);
    advance(3s);
    // This waits for the announcements to be made and then takes them. Calls whose result is
    // dropped clear out earlier speech, so that the next check sees just what its own key press
    // caused.
    const auto spoken = [this] {
        advance(1s);
        return lm::test::hearSpeech();
    };
    // Four swatch names for each language. The full set is not listed; its size and the difference
    // between the names are checked further down.
    const std::pair<const char*, QStringList> languages[] = {
        {"en", {"Yellow", "Lime green", "Navy blue", "Maroon"}},
        {"pt-br", {"Amarelo", "Verde-limão", "Azul-marinho", "Bordô"}},
        {"de", {"Gelb", "Limettengrün", "Marineblau", "Weinrot"}},
        {"es", {"Amarillo", "Verde lima", "Azul marino", "Granate"}},
    };
    for (const auto& [language, someSwatches] : languages) {
        SCOPED_TRACE(language);
        User::getInstance().setLanguageByAbbreviation(language);
        open(0);
        auto& button = toolbar().btnColorPicker();
        auto& picker = button.picker();
        // Focus is given as if by the keyboard, so that Space opens the picker and Escape has a
        // button to return the focus to.
        kit::FocusManager::active()->setFocus(&button, kit::FocusCause::Keyboard);
        const auto openByKeyboard = [&] {
            spoken();
            press(Key::Space);
            advance(500ms);
            advanceFrames(20);
            ASSERT_TRUE(picker.isOpen());
        };
        openByKeyboard();
        const QString wheel = term("DRAWING_COLOR_WHEEL");
        // Opening speaks one sentence group: the dialog's name and role, then the wheel, which
        // shows that the focus went into the picker and to its first part.
        EXPECT_THAT(spoken(), ElementsAre(Word::COLOR() + ", " + term("ROLE_DIALOG") + ". " + wheel));

        // The arrows move over the wheel and pick as they go; Escape closes the picker and gives the focus back.
        const Rgb before = button.color().rgb();
        press(Key::Left);
        press(Key::Down);
        EXPECT_NE(button.color().rgb(), before);
        spoken();
        press(Key::Escape);
        advance(500ms);
        advanceFrames(20);
        EXPECT_FALSE(picker.isOpen());
        EXPECT_EQ(kit::FocusManager::focusedControl(), &button);
        EXPECT_THAT(spoken(), ElementsAre(Word::COLOR() + ", " + term("ROLE_BUTTON")));

        // Tab goes round everything in it: the wheel, each swatch by its colour, the opacity slider.
        openByKeyboard();
        QStringList names;
        // The loop ends when the focus leaves the picker. The wheel, 24 swatches and the opacity
        // slider make 26, so the limit of 30 leaves room to notice parts too many.
        for (int tabs = 0; tabs < 30; ++tabs) {
            const kit::Control* focused = kit::FocusManager::focusedControl();
            if (!focused || !focused->isWithin(&picker))
                break;
            names << focused->speech();
            press(Key::Tab);
        }
        ASSERT_EQ(names.size(), 26) << names.join(", ").toStdString();
        EXPECT_EQ(names.front(), wheel);
        EXPECT_EQ(names.back(), term("DRAWING_OPACITY"));
        EXPECT_THAT(names, testing::IsSupersetOf(someSwatches));
        // The wheel and the slider are in the list as well, so a count that stays at 26 means that
        // no two parts share a name.
        names.removeDuplicates();
        EXPECT_EQ(names.size(), 26) << "every swatch has a name of its own";
        press(Key::Escape);
    }
}

/// Two overlays that mirror each other: what one sends through the pipe, the test hands to the other as text, as a
/// transport would. Both sides build their canvas alike, so one overlay plays both.
struct Peers : Overlay {
    Peers() {
        *drawcanvas::Pipe::sendCMD = [this](const Value& form) { sent.push_back(form); };
    }
    // The hook holds this fixture's address, so it is emptied first. Overlay's destructor closes
    // the panel after this one has run and the list of sent forms is gone, and anything sent then
    // must not reach it.
    ~Peers() override { *drawcanvas::Pipe::sendCMD = nullptr; }
    std::vector<Value> sentOf(const QString& type) const {
        std::vector<Value> found;
        std::ranges::copy_if(sent, std::back_inserter(found), [&](const Value& form) { return form["type"] == type; });
        return found;
    }
    // The form goes through JSON text and UTF-8 bytes, so a value that doesn't survive the
    // transport shows up here.
    static void receive(const Value& form) { drawcanvas::Pipe::receiveCommand(codec::jsonText(form).toUtf8()); }
    std::vector<Value> sent;
};

TEST_F(Peers, AControllerThatConnectsSendsItsBrushAndThePeerDrawsWithIt) {
    open(DrawingsToolbar::CONTROLLER_DRAWING_TOOLS);
    canvas().action()->setColor(0x3366CC, 0.5);
    // The brush is set before the connection is announced, since the sync carries what the brush
    // holds at that moment.
    canvas().setBrushSize(18);
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_SUCCESS);
    ASSERT_TRUE(panel->isConnectedToPeer());
    const auto syncs = sentOf("CMDSyncPeers");
    ASSERT_EQ(syncs.size(), 1u);
    const Value& form = syncs.front();
    EXPECT_EQ(form["canvasId"].toString(), canvas().remoteId());
    EXPECT_EQ(form["stageWidth"].toInt(), 1920);
    EXPECT_EQ(form["stageHeight"].toInt(), 1080);
    EXPECT_EQ(form["brushSettings"]["color"].toInt(), 0x3366CC);
    EXPECT_EQ(form["brushSettings"]["alpha"].toNumber(), 0.5);
    EXPECT_EQ(form["brushSettings"]["size"].toNumber(), 18);
    EXPECT_EQ(form["brushSettings"]["blendMode"].toString(), "normal");

    // The peer draws in red until the controller's brush arrives.
    canvas().action()->setColor(0xFF0000, 1);
    canvas().setBrushSize(4);
    // The panel now plays the other side. Its canvas has the id named in the form, so the
    // controller's own message is accepted and turns the red brush back to 0x3366CC at 0.5 and
    // size 18.
    receive(form);
    EXPECT_EQ(canvas().brushColor(), 0x3366CCu);
    EXPECT_EQ(canvas().brushAlpha(), 0.5);
    EXPECT_EQ(canvas().brushSize(), 18);
    EXPECT_EQ(sentOf("CMDSyncPeers").size(), 1u) << "a received sync is not sent back";

    // A form without a brush, or for another canvas, changes nothing.
    canvas().action()->setColor(0xFF0000, 1);
    Value bare = form;
    bare.set("brushSettings", nullptr);
    receive(bare);
    Value elsewhere = form;
    elsewhere.set("canvasId", "DrawCanvas_99");
    receive(elsewhere);
    EXPECT_EQ(canvas().brushColor(), 0xFF0000u);
}

TEST_F(Peers, OnlyThePeersReportOfItsSavingEndsTheControllersWait) {
    open(DrawingsToolbar::CONTROLLER_DRAWING_TOOLS);
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_SUCCESS);
    // The wait is seen from outside: it lasts as long as a ScreenBlocker stands on the stage.
    const auto isWaiting = [&] { return lm::test::find<ScreenBlocker>(stage()) != nullptr; };
    for (const char* report : {"onSavedLPL", "onLPLSaveError", "onCanceledSave"}) {
        SCOPED_TRACE(report);
        // Here reset() starts the wait and locks the panel into its playback state. It is called
        // anew for each report, since each of the three must end a wait by itself: saved, failed
        // or cancelled.
        panel->reset();
        advanceFrames(2);
        ASSERT_TRUE(isWaiting());
        ASSERT_TRUE(panel->playbackState());
        // Messages that are not reports, or not objects, leave it waiting.
        for (const Value& other : {Value::map({{"message", "onSomethingElse"}}), Value("onSavedLPL"), Value(nullptr)})
            receive(Value::map({{"type", "CMDCanvasMessage"}, {"id", "m0"}, {"message", other}}));
        advanceFrames(2);
        EXPECT_TRUE(isWaiting());
        receive(
            Value::map({{"type", "CMDCanvasMessage"}, {"id", "m1"}, {"message", Value::map({{"message", report}})}}));
        advanceFrames(20);
        EXPECT_FALSE(isWaiting());
        EXPECT_FALSE(panel->playbackState());
    }

    // What this side sends goes to the peer and is not taken as its own report.
    panel->reset();
    advanceFrames(2);
    // The text is one that would end the wait if it came from the peer. It must go out once and
    // leave this side waiting.
    panel->sendCanvasMessage(Value::map({{"message", "onSavedLPL"}}));
    const auto messages = sentOf("CMDCanvasMessage");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front()["message"]["message"].toString(), "onSavedLPL");
    EXPECT_TRUE(isWaiting());
    EXPECT_TRUE(panel->playbackState());
}

TEST_F(Overlay, TheShapeToolDrawsAShapeThatTheNewButtonRemoves) {
    open(0);
    tapButton(toolbar().btnShape());
    EXPECT_TRUE(toolbar().btnShape().isSelected());
    // The tools exclude each other: choosing the shape takes the selection from the brush.
    EXPECT_FALSE(toolbar().btnBrush().isSelected());
    toolbar().btnShape().selectSubButton("rectangle");
    drag({500, 300}, {800, 600}, 6);
    advanceFrames();
    ASSERT_EQ(panel->shapes().size(), 1u);
    EXPECT_TRUE(panel->canvasIsEmpty()); // shapes are not strokes
    // The outline is not the chosen colour itself but that colour darkened by 0.4.
    EXPECT_EQ(panel->shapes()[0]->lineColor().rgb(), Color(0x003569).darken(0.4).rgb());
    tapButton(toolbar().btnNew());
    EXPECT_TRUE(panel->shapes().empty());
}

TEST_F(Overlay, ASavedStateBringsBackStrokesAndShapesInOrder) {
    open(0);
    stroke({400, 300}, {700, 300});
    tapButton(toolbar().btnShape());
    toolbar().btnShape().selectSubButton("ellipse");
    drag({500, 400}, {800, 700}, 6);
    toolbar().btnShape().selectSubButton("line");
    drag({900, 400}, {1100, 500}, 6);
    advanceFrames();
    // The ellipse was drawn before the line, so the memento lists them in that order, and their
    // ids are kept to compare with the restored shapes.
    const auto memento = as<CanvasPanelMemento>(panel->getMemento());
    ASSERT_EQ(memento->shapes.size(), 2u);
    const QString first = memento->shapes[0]->id, second = memento->shapes[1]->id;
    // A stored form may name any type; only shape kinds are built.
    auto stray = make<RectangleMemento>();
    stray->type = "CMDUndo";
    stray->id = "stray";
    memento->shapes.push_back(stray);

    // The canvas is emptied first, so whatever is there after restoring can come from the memento
    // alone.
    tapButton(toolbar().btnNew());
    EXPECT_TRUE(panel->canvasIsEmpty());
    panel->restoreFromMemento(memento);
    const auto shapes = panel->shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->id(), first);
    EXPECT_EQ(shapes[1]->id(), second);
    EXPECT_FALSE(panel->canvasIsEmpty());
    // Counting the shapes would not be enough: the stray entry must not leave an object registered
    // under its id either.
    EXPECT_FALSE(drawcanvas::RemoteManager::getRemoteObjectById("stray"));
}

TEST_F(Overlay, StrokesFadeTheShapesWhileTheyAreDrawn) {
    open(0);
    tapButton(toolbar().btnShape());
    toolbar().btnShape().selectSubButton("rectangle");
    drag({500, 300}, {800, 600}, 6);
    tapButton(toolbar().btnBrush());
    mouseMove({100, 800});
    mouseDown({100, 800});
    advanceFrames();
    mouseMove({300, 800});
    advanceFrames();
    // The fade is on the container around the shape, not on the shape itself. It holds while the
    // button is down, 0.3, and ends with its release, 1.
    EXPECT_EQ(panel->shapes()[0]->parent()->alpha(), 0.3);
    mouseUp({300, 800});
    advanceFrames();
    EXPECT_EQ(panel->shapes()[0]->parent()->alpha(), 1);
}

TEST_F(Overlay, RemoteControlClearsAndLocksTheShellsOverlayUntilItIsCancelled) {
    open(0);
    stroke({400, 300}, {700, 300});
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_START_SERVER);
    advance(500ms);
    advanceFrames();
    EXPECT_TRUE(panel->canvasIsEmpty());
    EXPECT_TRUE(panel->isRemoteControlled());
    EXPECT_FALSE(canvas().isDrawEnabled());
    // The strip has slid out to the left, so drawing is locked and the tools can't be reached
    // while the peer is in control.
    EXPECT_LT(toolbar().x(), -50);
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_CANCEL);
    advance(500ms);
    advanceFrames();
    EXPECT_FALSE(panel->isRemoteControlled());
    EXPECT_TRUE(canvas().isDrawEnabled());
    EXPECT_EQ(toolbar().x(), -1);
    // Cancelling gives back the tools and the drawing, but not the stroke that was cleared when
    // the server started.
    EXPECT_TRUE(panel->canvasIsEmpty());
}

// Recording begins in two steps: the button arms the panel, which then hands out a callback and
// waits for it to be called. The fixture keeps that callback in ready, so a test decides when, or
// whether, the countdown starts. Open the panel before calling arm(), and call arm() before
// ready().
struct Recording : Overlay {
    Callback<> ready;
    void arm() {
        // The listener is added before the tap because the tap is what sends the event.
        panel->on(CanvasPanelEvent::PREPARE_FOR_RECORDING, panel.get(),
                  [this](const Callback<>& callback) { ready = callback; });
        tapButton(toolbar().btnRecord());
    }
};

TEST_F(Recording, StartsAfterTheCountdownAndKeepsOneStatePerOpacity) {
    open(1);
    arm();
    EXPECT_TRUE(panel->isArmed());
    EXPECT_TRUE(toolbar().btnStop().isEnabled());
    EXPECT_FALSE(toolbar().btnRecord().isEnabled());
    ready();
    // The countdown takes three seconds from ready(): after 2.9 nothing is recorded, and 0.2 later
    // it is.
    advance(2900ms);
    advanceFrames();
    EXPECT_FALSE(panel->isRecording());
    advance(200ms);
    advanceFrames(2);
    ASSERT_TRUE(panel->isRecording());
    EXPECT_TRUE(toolbar().btnStop().isIconBlinking());
    // The countdown fades away before the canvas takes touches again.
    advance(1s);
    advanceFrames(2);

    stroke({400, 300}, {700, 300});
    canvas().action()->setColor(0x3366CC, 0.5);
    stroke({400, 400}, {700, 400});
    canvas().action()->setColor(0x3366CC, 1);
    stroke({400, 500}, {700, 500});
    // Full opacity is kept as 0.999. Going back to it after the stroke at 0.5 opens a third state
    // instead of returning to state 0, so the states stay in the order in which the strokes were
    // drawn.
    EXPECT_THAT(renderStateAlphas(), ElementsAre(ElementsAre(0, 0.999), ElementsAre(1, 0.5), ElementsAre(2, 0.999)));
}

TEST_F(Recording, LeftAloneItStopsAtTwoMinutesAfterTheLastTenSecondsCountDown) {
    open(1);
    arm();
    EXPECT_EQ(toolbar().timeDisplay().text(), "02:00");
    ready();
    advance(3000ms);
    advanceFrames();
    ASSERT_TRUE(panel->isRecording());
    // Counted from the start of the recording: at 108.5 s there is no clock yet, at 109.5 s it
    // stands, at 119.8 s recording goes on, and at 120 s it has stopped. The frames in between add
    // a little to these.
    advance(108500ms);
    advanceFrames();
    EXPECT_FALSE(panel->remainingTimeDisplay());
    advance(1000ms);
    advanceFrames();
    ASSERT_TRUE(panel->remainingTimeDisplay());
    // From its first frame on, the clock stands in the top right corner, below the menu bar.
    advanceFrames();
    const QRectF clock = panel->remainingTimeDisplay()->boundsIn(nullptr);
    EXPECT_NEAR(clock.right(), 1920 - 50, 1);
    EXPECT_GE(clock.width(), 200) << "a radius of 100";
    EXPECT_NEAR(clock.top(), LumetraTabBar::HEIGHT() + 50, 1);
    advance(10300ms);
    advanceFrames();
    EXPECT_TRUE(panel->isRecording());
    advance(200ms);
    advanceFrames();
    EXPECT_FALSE(panel->isRecording());
    // Running out of time leads to playback just as the stop button does, and the clock is removed
    // with it.
    EXPECT_TRUE(panel->playbackState());
    EXPECT_FALSE(panel->remainingTimeDisplay());
}

TEST_F(Recording, StopWhileArmedCancelsTheArmingAndTakesNoLock) {
    open(1);
    arm();
    tapButton(toolbar().btnStop());
    EXPECT_FALSE(panel->isArmed());
    EXPECT_FALSE(panel->playbackState());
    // Nothing was recorded, so there is nothing to finish. A lock taken here would leave the busy
    // indicator up with no one to release it.
    EXPECT_FALSE(BusyIndicator::hasLock("record_end"));
    EXPECT_TRUE(toolbar().btnRecord().isEnabled());
    EXPECT_FALSE(toolbar().btnStop().isEnabled());
    // A ready call that comes late starts nothing.
    ready();
    advance(4s);
    advanceFrames(2);
    EXPECT_FALSE(panel->isRecording());
}

TEST_F(Recording, DisposalLetsGoOfWhatTheStopTook) {
    open(1);
    arm();
    ready();
    advance(3100ms);
    advanceFrames(2);
    stroke({400, 300}, {700, 300});
    tapButton(toolbar().btnStop());
    EXPECT_TRUE(panel->playbackState());
    // The stop has taken a lock that is normally released when the recording is finished. The
    // panel is closed while it is still held, so disposal has to release it.
    EXPECT_TRUE(BusyIndicator::hasLock("record_end"));
    close();
    EXPECT_FALSE(BusyIndicator::hasLock("record_end"));
    EXPECT_FALSE(BusyIndicator::hasLock("recorder"));
    EXPECT_FALSE(CanvasPanel::instance());
}

TEST_F(Overlay, TheEraserIsChosenInTheBrushsFanOutAndThePenAgainLikewise) {
    open(0);
    tapButton(toolbar().btnBrush());
    EXPECT_TRUE(toolbar().btnBrush().isFanOutOpen());
    advance(500ms);
    advanceFrames();
    // The fan-out offers the tool that is not in use. Its first button is the eraser while the
    // brush is chosen and the brush once the eraser is, which is why the same expression serves
    // both times.
    auto& eraser = *toolbar().btnBrush().subButtons().front();
    // The button has to have moved out beside the strip before it can be tapped where it stands.
    EXPECT_GT(eraser.x(), 90);
    tapButton(eraser);
    EXPECT_EQ(toolbar().btnBrush().id(), "erase");
    EXPECT_FALSE(toolbar().btnBrush().isFanOutOpen());
    EXPECT_TRUE(toolbar().getMemento()->isBtnEraseSelected);
    EXPECT_EQ(canvas().brush()->blendMode(), "erase");
    tapButton(toolbar().btnBrush());
    advance(500ms);
    advanceFrames();
    tapButton(*toolbar().btnBrush().subButtons().front());
    EXPECT_EQ(toolbar().btnBrush().id(), "brush");
    EXPECT_EQ(canvas().brush()->blendMode(), "normal");
}

TEST_F(Overlay, AfterUndoAndRedoTheToolbarShowsWhatTheBrushHas) {
    open(0);
    stroke({400, 300}, {700, 300});
    // The brush changes under the toolbar, as a replayed or redone stroke changes it.
    canvas().setBrushColor(0x2AB500);
    canvas().setBrushSizeFactor(0.5);
    tapButton(toolbar().btnUndo());
    tapButton(toolbar().btnRedo());
    // The toolbar is compared with the canvas and not with the values set above, because the
    // redone stroke may bring its own brush with it.
    EXPECT_EQ(toolbar().color().rgb(), canvas().brushColor());
    EXPECT_EQ(toolbar().btnColorPicker().color().rgb(), canvas().brushColor());
    EXPECT_EQ(toolbar().btnBrushSize().value(), canvas().brushSizeFactor());
}

TEST_F(Recording, AStoredRecordingIsReadInStepsOfFiftyCommandsTenMillisecondsApart) {
    open(1);
    arm();
    ready();
    advance(4s);
    advanceFrames(2);
    stroke({400, 300}, {700, 300});
    tapButton(toolbar().btnStop());
    // The stop leaves work that holds the recorder lock, so the recording is serialized after that
    // lock is released.
    ASSERT_TRUE(advanceUntil([&] { return !BusyIndicator::hasLock("recorder"); }, 20s));
    const Value recorded = canvas().recorder()->actualRecording()->serialize();
    const auto commands = recorded["commands"].items();
    const auto stamps = recorded["timeStamps"].items();
    ASSERT_FALSE(commands.empty());

    // The recorded commands over and over, up to 120 of them.
    std::vector<Value> manyCommands;
    std::vector<Value> manyStamps;
    for (std::size_t i = 0; i < 120; ++i) {
        // The remainder walks through the recorded commands again from the start, and the time
        // stamps likewise, so both lists end with 120 entries.
        manyCommands.push_back(commands[i % commands.size()]);
        manyStamps.push_back(stamps[i % stamps.size()]);
    }
    const Value form = Value::map({{"id", "stored"},
                                   {"totalTime", recorded["totalTime"]},
                                   {"commands", Value::list(manyCommands)},
                                   {"timeStamps", Value::list(manyStamps)},
                                   {"brushSettings", recorded["brushSettings"]},
                                   {"mouseMemento", recorded["mouseMemento"]}});
    canvas().recorder()->load(form);
    auto& read = *canvas().recorder()->actualRecording();
    const QString analysing = term("ANALYZING_RECORD");
    const auto title = [&] { return lm::test::visibleTexts(stage()).filter(analysing).join("|"); };
    // The first 50 are read within load() itself, before any time has passed. The rest follow in
    // timed steps: 100 after 10 ms, and 120 after 20 ms, the last step being a short one of 20.
    EXPECT_EQ(read.commands().size(), 50u);
    EXPECT_EQ(title(), analysing + " 1/2");
    // Nine milliseconds and then one pin the step to exactly ten.
    advance(9ms);
    EXPECT_EQ(read.commands().size(), 50u);
    advance(1ms);
    EXPECT_EQ(read.commands().size(), 100u);
    EXPECT_EQ(title(), analysing + " 1/2");
    advance(10ms);
    EXPECT_EQ(read.commands().size(), 120u);
    EXPECT_EQ(title(), analysing + " 2/2");
    // Having all commands in the list is not the end of the analysis, so the test waits for it to
    // finish before it checks that the lock is gone and nothing was lost.
    ASSERT_TRUE(advanceUntil([&] { return !read.isAnalysing(); }, 20s));
    EXPECT_FALSE(BusyIndicator::hasLock("recorder"));
    EXPECT_EQ(read.serialize()["commands"].items().size(), 120u);
}

TEST_F(Recording, ASeekTakesTheShapesAwayAndTheReplayBringsBackThoseMadeBefore) {
    open(1);
    arm();
    ready();
    advance(4s);
    advanceFrames(2);
    ASSERT_TRUE(panel->isRecording());
    // The shape must be made well after the 100 ms mark that is sought later, so that the mark
    // lies before it.
    advance(1s);
    tapButton(toolbar().btnShape());
    advance(600ms);
    advanceFrames();
    toolbar().btnShape().selectSubButton("rectangle");
    drag({500, 300}, {800, 600}, 6);
    advance(2s);
    advanceFrames();
    ASSERT_EQ(panel->shapes().size(), 1u);
    tapButton(toolbar().btnStop());
    ASSERT_TRUE(advanceUntil([&] { return !BusyIndicator::hasLock("recorder"); }, 20s));
    // The audio is reported by hand, as no real sound is made here.
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_GENERATED_AUDIO_DATA);
    advanceFrames();
    ASSERT_TRUE(panel->playbackState());
    const auto total = canvas().recorder()->totalTime();
    ASSERT_GT(total.count(), 2000);
    canvas().setPosition(total);
    advanceFrames();
    EXPECT_EQ(panel->shapes().size(), 1u);
    // Seeking back to 100 ms leaves out the shape, which was drawn more than a second later.
    // Seeking to the end again must rebuild it from the recording, once and not twice.
    canvas().setPosition(Millis(100));
    advanceFrames();
    EXPECT_EQ(panel->shapes().size(), 0u);
    canvas().setPosition(total);
    advanceFrames();
    EXPECT_EQ(panel->shapes().size(), 1u);
}

TEST_F(Overlay, PicturesAreOfTheAskedAreaAndNoneOnceTheOverlayIsGone) {
    open(0);
    stroke({400, 300}, {700, 300});
    EXPECT_EQ(panel->getBitmapData(true, QRectF(100, 100, 320, 200)).size(), QSize(320, 200));
    // The panel is held by a second reference because close() drops the fixture's own. It is
    // disposed but still there, and must answer with a null picture and an empty canvas.
    auto held = panel;
    close();
    EXPECT_TRUE(held->getBitmapData(true, {}).isNull());
    EXPECT_TRUE(held->canvasIsEmpty());
}

TEST_F(Overlay, WithTheBitmapCanvasOpenDialogsCountAndNeverBelowZero) {
    open(0);
    canvas().createCanvas(true);
    // Two closings without an opening must leave the count at 0. If it fell to -2, the callout
    // opened next would bring it to -1 and the keys would not be handed over.
    for (int i = 0; i < 2; ++i)
        NotificationCenter::dispatchEvent({}, NotificationCenter::ON_CLOSED_MODAL);
    EXPECT_EQ(panel->openOverlays(), 0);
    EXPECT_TRUE(panel->isKeyHandlerEnabled());
    // Modals and callouts share one count, and the canvas handles keys while that count is zero.
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_OPENED_CALLOUT);
    EXPECT_EQ(panel->openOverlays(), 1);
    EXPECT_FALSE(panel->isKeyHandlerEnabled());
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_CLOSED_CALLOUT);
    EXPECT_EQ(panel->openOverlays(), 0);
    EXPECT_TRUE(panel->isKeyHandlerEnabled());
}

TEST_F(Overlay, TheModuleLeavingClearsStrokesAndShapes) {
    open(0);
    stroke({400, 300}, {700, 300});
    tapButton(toolbar().btnShape());
    toolbar().btnShape().selectSubButton("rectangle");
    drag({500, 400}, {800, 700}, 6);
    ASSERT_EQ(panel->shapes().size(), 1u);
    NotificationCenter::dispatchEvent({}, NotificationCenter::APP_MODULE_WILL_EXIT);
    // Strokes and shapes are kept apart, and either could be left behind alone, so both are
    // checked.
    EXPECT_TRUE(panel->canvasIsEmpty());
    EXPECT_TRUE(panel->shapes().empty());
}

TEST_F(Overlay, TheShellsLayoutNeverShowsPlaybackAndPlayerModeStartsInIt) {
    open(0);
    panel->setPlaybackState(true);
    advance(500ms);
    advanceFrames();
    EXPECT_FALSE(panel->playbackToolbar().visible());
    // In this layout the playback state still hides the tools and locks drawing, though no
    // playback strip comes in their place.
    EXPECT_LT(toolbar().x(), -50);
    EXPECT_FALSE(canvas().isDrawEnabled());
    panel->setPlaybackState(false);
    advance(500ms);
    advanceFrames();
    EXPECT_EQ(toolbar().x(), -1);
    EXPECT_TRUE(canvas().isDrawEnabled());

    close();
    // The panel is made directly, since open() passes on just the layout and not the second
    // argument that asks for player mode.
    panel = show(make<CanvasPanel>(1, true));
    advance(700ms);
    advanceFrames(3);
    EXPECT_EQ(panel->activeToolbar(), &panel->playbackToolbar());
    EXPECT_TRUE(panel->playbackToolbar().isOpen());
    // In player mode the playback strip is open from the start without its save button, the
    // drawing tools stay shut and the canvas takes no strokes.
    EXPECT_FALSE(panel->playbackToolbar().btnSave().visible());
    EXPECT_FALSE(canvas().isDrawEnabled());
    EXPECT_FALSE(toolbar().isOpen());
}

} // namespace
} // namespace lm::drawing
