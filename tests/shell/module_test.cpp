/*
 * Takes sample modules through the shell from opening to leaving, and checks how input,
 * initializers, pictures, side panels and the recorder behave on the way. Modules and panels made
 * here write what reaches them to a shared journal; heard() returns those notes and empties it, so
 * a check covers what came since the last one. The Lessons fixture fills the shell's hooks with a
 * sidebar, a recorder and an HTML panel that answer at once or not at all, and its cases dispatch
 * the missing events by hand to set their order.
 */
#include "dialogs/feedback/busy_indicator.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "model/events/shell_events.h"
#include "model/records/project_file.h"
#include "platform/core/frames.h"
#include "platform/display/animation/animation_clock.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/engine/shared_context.h"
#include "shell/help/help_html.h"
#include "shell/hosting_harness.h"
#include "shell/modules/apps_handler.h"
#include "shell/modules/module_commands.h"
#include "shell/panels.h"
#include "shell/stage/gpu_stage_handler.h"

namespace lm::test {
namespace {

using namespace testing;
using display::MouseEvent;
using runtime::MouseButton;

using Module = HostingHarness;

constexpr QPointF Sky(640, 150);
constexpr Modifiers Control{.control = true};

TEST_F(Module, TenRunsLeaveNothingBehind) {
    engine::SharedContext& context = *GpuStageHandler::getInstance()->context();
    const auto runOnce = [&] {
        SampleModule& sample = open();
        click(sample.button);
        drag(Sky, Sky + QPointF(30, 0), 2);
        sample.pre_reset();
        EXPECT_EQ(sample.count, 0);
        capture();
        EXPECT_EQ(context.gpuTextureCount(), 2u) << "the sky and the green cube";
        open();
        click(bar().btnBack());
        // With the pointer gone and time for delayed work to end, whatever is still counted was
        // left behind by the run.
        mouseLeave();
        advance(1500ms);
        capture();
    };
    // A map by name, so a failed comparison tells which kind of thing has grown. Listeners are
    // added up over the places that outlive a module.
    const auto census = [&] {
        return std::map<std::string, std::size_t>{
            {"objects", Object::liveCount()},
            {"timers", Clock::pendingTimerCount()},
            {"animations", display::animationClock().count()},
            {"textures", context.gpuTextureCount()},
            {"3D nodes", Deep3DView::instance()->scene()->children().size()},
            {"listeners", nativeStage().listenerCount() + stage().listenerCount() + frames().listenerCount() +
                              NotificationCenter::bus().listenerCount() + Deep3DView::instance()->listenerCount() +
                              LumetraTabBar::getInstance()->listenerCount() + HelpHTML::getInstance().listenerCount()}};
    };
    // The first run sets up what lasts; whatever a run leaves behind shows in the count after a few more.
    runOnce();
    const auto before = census();
    for (int run = 0; run < 10; ++run)
        runOnce();
    // A single object left by each run would make the count ten higher here.
    EXPECT_EQ(census(), before);
    // Equality alone would accept what the first run left and later ones reused, hence the fixed
    // numbers: no 3D node, and one texture of the two seen while the module was open.
    EXPECT_THAT(before, IsSupersetOf({Pair("3D nodes", 0), Pair("textures", 1)}));
    EXPECT_EQ(window().title(), "Lumetras");
}

TEST_F(Module, TheUserSteersTheCameraExceptOverAControl) {
    SampleModule& sample = open();
    LMCameraController& camera = *sample.cameraController();
    const auto pose = [&] { return std::tuple(camera.panAngle(), camera.distance(), camera.interest()->position()); };

    const auto start = pose();
    const QPointF button = centreOf(*sample.button);
    // These gestures begin on the button, and the drags then go on for 200 pixels: the start
    // decides who gets a gesture.
    drag(button, button + QPointF(200, 0));
    drag(button, button + QPointF(200, 0), 10, MouseButton::Right);
    wheel(button, 3);
    pinch(button, 20, 200);
    EXPECT_EQ(pose(), start);

    drag(Sky, Sky + QPointF(60, 0));
    EXPECT_THAT(std::abs(camera.panAngle() - 180), AllOf(Ge(40), Le(60))) << "less the way before it counts as a drag";
    drag(Sky, Sky + QPointF(0, 60), 10, MouseButton::Right);
    const double raised = camera.interest()->position().y;
    EXPECT_GT(raised, 1);
    // Step 0 puts the fingers down, steps 1 to 10 move them. Finger 1 stays at x = 640 and finger
    // 2 at x = 720 while y goes from 150 to 230, so the distance of 80 never changes and the
    // gesture is a shift and not a pinch.
    for (int step = 0; step <= 10; ++step) {
        for (const int finger : {1, 2})
            (this->*(step == 0 ? &Harness::touchBegin : &Harness::touchMove))(finger,
                                                                              {560.0 + 80 * finger, 150.0 + 8 * step});
        advanceFrames();
    }
    touchEnd(1, {640, 230});
    touchEnd(2, {720, 230});
    EXPECT_GT(camera.interest()->position().y, raised + 1);

    pinch(Sky, 100, 200);
    EXPECT_LT(camera.distance(), 80);
    // Far more than needed in either direction, so the camera stops at its limits, 30 near and 400
    // far.
    wheel(Sky, 100);
    EXPECT_EQ(camera.distance(), 30);
    wheel(Sky, -200);
    EXPECT_EQ(camera.distance(), 400);
}

/// Notes the hooks that reach it.
class Witness final : public SampleModule {
    static void tell(const QString& text) { *journal << text; }
    // The cache holds what was typed since it was last emptied, by Enter or by a space: "abc",
    // Enter gives "enter abc", while "d", space, Enter gives "space" and an empty "enter ".
    void onKeyboardEnterCommand(KeyEvent, int) override { tell("enter " + keyboardInputCache); }
    // Control and Shift together give 3, one bit for each.
    void onKeyboardRightCommand(KeyEvent, int bits) override { tell("right " + QString::number(bits)); }
    void onKeyboardF2Command(KeyEvent, int) override { tell("F2"); }
    void onKeyboardSpaceCommand(KeyEvent, int) override { tell("space"); }
    void onKeyboardOpenCommand(KeyEvent, int) override { tell("open"); }
    void on3DLeftMouseButtonClick(const MouseEvent&) override { tell("click"); }
    void on3DLeftMouseButtonDoubleClick(const MouseEvent&) override { tell("double"); }
    void on3DLeftMouseButtonDown(const MouseEvent&) override { tell("down"); }
    void on3DLeftMouseButtonUp(const MouseEvent&) override { tell("up"); }
    void on3DRightMouseButtonClick(const MouseEvent&) override { tell("right click"); }
    void on3DRightMouseButtonDown(const MouseEvent&) override { tell("right down"); }
    void on3DRightMouseButtonUp(const MouseEvent&) override { tell("right up"); }
    void onCameraZoom(double, LMCameraController&) override { tell("zoom"); }
};

TEST_F(Module, KeysBecomeCommands) {
    Witness& witness = open<Witness>();
    type("abc\nd \n");
    press(Key::F2);
    press(Key::F2, Control);
    press(Key::Right, {.control = true, .shift = true});
    press(Key::O, {.control = true, .shift = true});
    EXPECT_THAT(heard(), ElementsAre("enter abc", "space", "enter ", "F2", "right 3"));

    // Alt's release goes to another program.
    keyDown(Key::Alt, {.alt = true});
    // No release of Alt has come, but this press carries no Alt flag, and the flag is what counts:
    // F2 and Ctrl+O must work as usual.
    press(Key::F2);
    press(Key::O, Control);
    EXPECT_THAT(heard(), ElementsAre("F2", "open"));

    // Ctrl+S saves as the menus' "save" does, with changes and without.
    press(Key::S, Control);
    EXPECT_THAT(saves, ElementsAre(Field(&Save::overwrite, false)));
    click(witness.button);
    // The click has given the button the focus, so Space presses it again and is not reported as a
    // command; the empty journal at the end of the test confirms it.
    press(Key::Space);
    EXPECT_EQ(witness.count, 2);
    press(Key::S, Control);
    press(Key::S, {.control = true, .shift = true});
    EXPECT_THAT(saves, SizeIs(2));

    Modal::blockAlert("Locked");
    press(Key::S, Control);
    press(Key::O, Control);
    EXPECT_THAT(saves, SizeIs(2));
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(Module, F8TurnsTheSceneOfThisModuleOnly) {
    const auto turnsByItself = [this] {
        advance(3s);
        const auto position = module().view3D()->camera()->position();
        advanceFrames(5);
        return module().view3D()->camera()->position() != position;
    };
    open();
    for (const bool turns : {true, false, true}) {
        press(Key::F8);
        EXPECT_EQ(turnsByItself(), turns);
    }
    // The last F8 left the old module turning, and the new one must start at rest.
    open();
    EXPECT_FALSE(turnsByItself());
}

TEST_F(Module, EachMouseActionOnTheSceneIsOneKindOfReport) {
    Witness& witness = open<Witness>();
    // The second at the end keeps two calls from making a double click, and gives a click time to
    // be reported: it is held back until no second one can follow.
    const auto hold = [this](QPointF point, MouseButton button, Millis duration) {
        mouseDown(point, button);
        advance(duration);
        mouseUp(point, button);
        advance(1s);
        return heard().join(", ");
    };
    EXPECT_EQ(hold(Sky, MouseButton::Left, 200ms), "click");
    EXPECT_EQ(hold(centreOf(*witness.button), MouseButton::Left, 300ms), "");
    // Between 200 and 300 ms a press turns from a click into a hold, which is told as a pair of
    // down and up instead.
    EXPECT_EQ(hold(Sky, MouseButton::Left, 300ms), "down, up");
    EXPECT_EQ(hold(Sky, MouseButton::Right, 100ms), "right click");
    EXPECT_EQ(hold(Sky, MouseButton::Right, 300ms), "right down, right up");
    click(Sky);
    // The click before it is not reported on its own: the journal holds one "double" and nothing
    // else.
    EXPECT_EQ(hold(Sky, MouseButton::Left, 50ms), "double");

    wheel(Sky, 1);
    EXPECT_THAT(heard(), Contains("zoom"));
    // Witness overrides onCameraZoom() without moving the camera, so the wheel is told but the
    // distance stays.
    EXPECT_EQ(witness.cameraController()->distance(), SampleModule::CameraDistance);
}

class FailingStep final : public ModuleInitializer {
public:
    FailingStep(const QString& name, void (Initializer::*end)(const QString&)) : ModuleInitializer(name), _end(end) {}

private:
    void init() override {
        *journal << name();
        setProgress(0.5);
        // Ends after init() has returned, so the steps behind it have to wait for it.
        after(10ms, [this] { (this->*_end)("failed"); });
    }

    void (Initializer::*_end)(const QString&);
};

// Varies how the second of three steps ends, so the third shows whether the chain went on.
template <void (Initializer::*SecondEnd)(const QString&)>
struct ThreeSteps final : SampleModule {
    ThreeSteps() {
        addInitializer(make<FailingStep>("first", &Initializer::completeWithError));
        addInitializer(make<FailingStep>("second", SecondEnd));
        addInitializer(make<FailingStep>("third", &Initializer::completeWithError));
    }

    void init() override { *journal << (BusyIndicator::isOpen() ? "init, busy" : "init"); }
};

TEST_F(Module, StartsDespiteFailedInitializersButIsLeftAfterACancelledOne) {
    open<ThreeSteps<&Initializer::completeWithError>>();
    EXPECT_THAT(heard(), ElementsAre("first", "second", "third", "init, busy"));
    EXPECT_FALSE(Modal::current());

    open<ThreeSteps<&Initializer::cancelWithError>>();
    // Cancelling skips the third step, yet init() still runs, and the module is left once the
    // dialog is answered.
    EXPECT_THAT(heard(), ElementsAre("first", "second", "init, busy"));
    EXPECT_THAT(dialogText().toStdString(), HasSubstr("could not be started"));
    answer("OK");
    EXPECT_EQ(shown(), "apps");
}

/// Reports half its work, then waits for good.
class EndlessStep final : public ModuleInitializer {
public:
    EndlessStep() : ModuleInitializer("endless") {}

private:
    void init() override { setProgress(0.5); }
};

struct NeverReady final : SampleModule {
    NeverReady() { addInitializer(make<EndlessStep>()); }
};

TEST_F(Module, LeftWhileItStartsItTakesTheBusyOverlayAlong) {
    make<CMDOpenModule>(describe(moduleClass<NeverReady>()))->execute();
    settle();
    // An ASSERT, as the last check would also pass if the overlay had never opened.
    ASSERT_TRUE(BusyIndicator::isOpen());
    goBack();
    EXPECT_EQ(shown(), "apps");
    EXPECT_FALSE(BusyIndicator::isOpen()) << "the overlay would take every touch for good";
}

struct WithAtlas final : SampleModule {
    void addAtlas() {
        // Two pictures of 8 by 8: "own" is a new name, "icon-check" one that the theme has as
        // well.
        setEmbeddedAssets(QImage(32, 32, QImage::Format_RGB32),
                          R"(<TextureAtlas><SubTexture name="own" x="0" y="0" width="8" height="8"/>
                             <SubTexture name="icon-check" x="8" y="0" width="8" height="8"/></TextureAtlas>)");
    }
};

TEST_F(Module, ItsOwnPicturesGoWithIt) {
    const auto themed = assets().getTexture("icon-check");
    open<WithAtlas>().addAtlas();
    EXPECT_THROW(module<WithAtlas>().addAtlas(), Error);
    EXPECT_EQ(assets().getTexture("own")->width(), 8);
    goBack();
    EXPECT_FALSE(assets().hasTexture("own"));
    EXPECT_EQ(assets().getTexture("icon-check"), themed);
}

TEST_F(Module, ShowingItsInterfaceCancelsARunningHide) {
    const auto ui = open().appUIContainer();
    module().hideUIContainers();
    settle();
    EXPECT_FALSE(ui->visible());
    module().showUIContainers();
    module().hideUIContainers();
    // Stops within the running hide. If its end were still to come, it would make the interface
    // invisible after the show.
    advance(200ms);
    module().showUIContainers();
    settle();
    EXPECT_TRUE(ui->visible() && ui->alpha() == 1);
}

struct Sidebar final : display::Sprite, ISidebar {
    DisplayObject& view() override { return *this; }
    void layOut() override { ++layouts; }
    void hide() override {}
    void removeFromStage() override { setVisible(false); }
    void backToStage() override { setVisible(true); }
    void setIsSaveButtonEnabled(bool isEnabled) override { canSave = isEnabled; }

    int layouts = 0;
    // Empty until the shell says something, which sets "not told" apart from a plain false.
    std::optional<bool> canSave;
};

struct Recorder final : ISceneRecorder {
    void tick() override { ++ticks; }
    void pauseRecord() override { dispatch(RECORD_PAUSED); }
    void save() override {}
    // Notes the wish and leaves it open; the test answers with CLOSED or CLOSE_CANCELED.
    void onCloseRequest() override { *journal << "asked to close"; }
    bool hasRecording() const override { return true; }
    void setCallbackOpened(Callback<> callback) override { callback(); }

    int ticks = 0;
};

struct Panel final : IHTMLPanel {
    void hide() override { moveEdge(0, COMPLETE); }
    void hideImmediately() override { edge = 0; }
    void show(bool) override { moveEdge(300, RESIZE); }
    void collapse() override {}
    void expand() override {}
    bool isHidden() const override { return edge == 0; }
    bool isHiding() const override { return false; }
    bool isCollapsed() const override { return false; }
    void setMarginBottom(double value) override { margin = value; }
    double right() const override { return edge; }
    void toggle() override {}
    void setContent(const QString& html) override { content = html; }
    QString getContent() const override { return content; }
    void getEditorsContent(ContentCallback callback) override { callback(content); }
    bool editable() const override { return true; }
    void setEditable(bool) override {}
    bool editMode() const override { return false; }
    void setEditMode(bool) override {}

    void moveEdge(double value, const EventType<>& event) {
        // The edge is set before the event goes out, as a listener may read right().
        edge = value;
        dispatch(event);
    }

    // Not 0, which would make a new panel count as hidden.
    double edge = 1;
    double margin = 0;
    QString content;
};

class Lesson final : public SampleModule {
    bool needsSidebar() const override { return true; }
    void onSidebarOpen() override { *journal << "sidebar"; }
    void recorderOpened() override { *journal << "opened"; }
    void onRecordingStart() override { *journal << "start"; }
    void onRecordingPause() override { *journal << "pause"; }
    void recorderClosed() override { *journal << "closed"; }
};

class Lessons : public HostingHarness {
public:
    void SetUp() override {
        HostingHarness::SetUp();
        shellHooks().createSidebar = [this](display::Container& page) {
            return sidebar = page.addChild(make<Sidebar>());
        };
        shellHooks().createRecorder = [this](auto&&...) { return recorder = make<Recorder>(); };
        shellHooks().createHtmlPanel = [this] { return panel = make<Panel>(); };
    }

    Ref<Sidebar> sidebar;
    Ref<Recorder> recorder;
    Ref<Panel> panel;
};

TEST_F(Lessons, ThePlayersSideBarSavesOnlyAStoredProject) {
    AppsHandler::init(
        codec::XmlElement::parse(R"(<modules><module id="p" extension="lpl" fileTypeId="7"/></modules>)"));
    Lesson& lesson = open<Lesson>();
    EXPECT_EQ(sidebar->canSave, false);
    // The button is switched when LOADED arrives, so the id must be set before it.
    lesson.projectFile()->id = LMFile::LocalId;
    lesson.dispatch(ProjectEvent::LOADED);
    EXPECT_EQ(sidebar->canSave, true);

    sidebar->dispatch(SidebarEvent::OPEN);
    EXPECT_THAT(heard(), ElementsAre("sidebar"));
    resize(1000, 700);
    EXPECT_EQ(sidebar->layouts, 2);
    screens().goBack();
    EXPECT_TRUE(sidebar->isDisposed());
}

TEST_F(Lessons, AnOpenRecorderHasTheLastWordOnLeaving) {
    Lesson& lesson = open<Lesson>();
    sidebar->dispatch(SidebarEvent::RECORD);
    // Just before the hiding ends: the interface is gone and Back is locked, but the recorder does
    // not exist yet.
    advance(490ms);
    EXPECT_FALSE(recorder || sidebar->visible() || lesson.appUIContainer()->visible() || bar().btnBack().isEnabled());
    settle();
    for (const auto& event : {Recorder::READY, Recorder::RECORDING})
        recorder->dispatch(event);
    EXPECT_TRUE(lesson.isRecording() && recorder->ticks > 0);
    recorder->dispatch(Recorder::STOPPED);

    click(bar().btnBack());
    // Cancelling withdraws the exit that Back asked for, so the CLOSED that follows ends the
    // recording but leaves the module open.
    recorder->dispatch(Recorder::CLOSE_CANCELED);
    recorder->dispatch(Recorder::CLOSED);
    EXPECT_THAT(heard(), ElementsAre("opened", "start", "pause", "asked to close", "closed"));
    EXPECT_EQ(shown(), "application");
    EXPECT_TRUE(sidebar->visible() && lesson.appUIContainer()->visible());

    lesson.startRecordModus();
    settle();
    screens().goBack();
    recorder->dispatch(Recorder::CLOSED);
    EXPECT_EQ(shown(), "apps");
    EXPECT_TRUE(bar().btnLogout().isEnabled());
}

TEST_F(Lessons, AnExitThatWasServedIsNotRepeatedWhenALaterRecorderCloses) {
    Lesson& lesson = open<Lesson>();
    lesson.countUp();
    const auto record = [&] {
        lesson.startRecordModus();
        settle();
    };
    record();
    screens().goBack();
    recorder->dispatch(Recorder::CLOSED);
    // The exit went on to the question about unsaved changes and was refused there, so it is used
    // up.
    answer("Cancel");
    record();
    recorder->dispatch(Recorder::CLOSED);
    EXPECT_FALSE(Modal::current());
}

TEST_F(Lessons, TheHtmlPanelPushesTheSceneAsideByThreeQuartersAtMost) {
    Lesson& lesson = open<Lesson>();
    const Deep3DView& view = *lesson.view3D();
    const double top = LumetraTabBar::HEIGHT();
    lesson.setBottomBarHeight(20);
    lesson.showHTMLPanel();
    EXPECT_EQ(panel->margin, 20);
    EXPECT_EQ(panel->parent()->childIndex(panel), 0);

    panel->moveEdge(1100, Panel::RESIZE);
    // The panel reaches to 1100, but the picture starts at 960, three quarters of 1280, leaving
    // 320. The content area does start at 1100 and keeps 1280 - 1100 = 180; its lower edge is 720
    // - 20 = 700, above the bottom bar.
    EXPECT_EQ(lesson.defaultPrintScreenBounds(), QRectF(960, 0, 320, 720));
    EXPECT_EQ(lesson.contentViewPort(), QRectF(1100, top, 180, 700 - top));
    lesson.pre_reset();
    EXPECT_FALSE(lesson.isHTMLPanelOpen());
    EXPECT_EQ(view.width(), 1280);

    lesson.showHTMLPanel();
    lesson.setView3DBounds({});
    // With empty bounds the picture area follows the panel's edge at 300: 1280 - 300 = 980 wide,
    // below the top bar and above the bottom bar, with the top bar's height turned into whole
    // pixels.
    EXPECT_EQ(lesson.defaultPrintScreenBounds(), QRectF(300, toInt(top), 980, 700 - toInt(top)));
    goBack();
    EXPECT_TRUE(panel->isDisposed());
    // The view outlives the module, so it must have its full width back for the next one.
    EXPECT_EQ(view.width(), 1280);
}

} // namespace
} // namespace lm::test
