/*
 * Checks the drawing and playback toolbars from the outside: which buttons stand where, what they
 * are called, and how they answer clicks, hovering, resizes and posted notifications. The fixture
 * sets the stage size, and its helper shows a drawing toolbar and opens it without a slide. A test
 * then acts on the toolbar by pointer, setter, memento or notification, and where something moves
 * it advances the clock and the frames by hand before reading the result. That order matters,
 * since a position or opacity read too early may still be the old one.
 */
#include "controls/widgets/ui_slider.h"
#include "drawing/drawings_toolbar.h"
#include "drawing/remote/remote_connector_panel.h"
#include "drawing/toolbar/brush_size_button.h"
#include "drawing/toolbar/color_picker.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/display/quad.h"
#include "platform/display/sliced_image.h"
#include "player/buttons/player_time_display.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "support/find.h"
#include "support/themed_harness.h"

namespace lm::drawing {
namespace {

struct Toolbars : lm::test::ThemedHarness {
    // Expected positions are computed from this size: the far group is measured from 1920, and the
    // hover test parks the pointer at the centre, (960, 540).
    Toolbars() { resize(1920, 1080); }

    // Lets 200 ms and some frames pass before opening, and more frames afterwards, so that callers
    // get a toolbar already in place. The 0 leaves no slide running; a test that needs one passes
    // its own duration.
    Ref<DrawingsToolbar> build(unsigned layout) {
        auto toolbar = show(make<DrawingsToolbar>(layout));
        advance(200ms);
        advanceFrames();
        toolbar->open(0);
        advanceFrames();
        return toolbar;
    }
};

TEST_F(Toolbars, EachLayoutShowsItsButtonsInItsOrder) {
    const auto toolbar = build(DrawingsToolbar::MODULE_DRAWING_TOOLS);
    auto& t = *toolbar;
    using List = std::vector<ToolbarButton*>;
    // Pointers are compared, so both the set of buttons and their order count. The extra
    // parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(t.shownButtons(), (List{&t.btnUndo(), &t.btnRedo(), &t.btnNew(), &t.btnShape(), &t.btnBrush(),
                                      &t.btnBrushSize(), &t.btnColorPicker()}));

    // The layout changes on the toolbar already shown, without building another. The clear button,
    // third before, is now the last one.
    t.setToolbarLayout(DrawingsToolbar::WHITEBOARD_DRAWING_TOOLS);
    advance(50ms);
    advanceFrames();
    EXPECT_TRUE(t.isHorizontal());
    EXPECT_EQ(t.shownButtons(), (List{&t.btnRecord(), &t.btnStop(), &t.btnUndo(), &t.btnRedo(), &t.btnColorPicker(),
                                      &t.btnBrushSize(), &t.btnBrush(), &t.btnShape(), &t.btnNew()}));
    EXPECT_EQ(t.btnRecord().label(), Word::RECORD_ANIMATION().toUpper());
    // The second group is packed against the far end; the first starts at the left.
    EXPECT_EQ(t.btnRecord().x(), 0);
    // The sum is the right edge of the last button's frame, which reaches 4 units past the stage:
    // 1924 on a width of 1920.
    EXPECT_EQ(t.btnNew().x() + t.btnNew().frameWidth(), 1920 + 4);
    // Labelled buttons widen their frames and share one line with the next.
    EXPECT_GT(t.btnRecord().frameWidth(), 100);
    // The overlap of 1 is the shared line: a record frame 200 wide would put the stop button at
    // 199.
    EXPECT_EQ(t.btnStop().x(), t.btnRecord().frameWidth() - 1);

    // This layout is the fullest one here, not an empty toolbar: ten buttons with the remote
    // switch in front, and a record button without a label.
    const auto all = build(DrawingsToolbar::NO_DRAWING_TOOLS);
    EXPECT_EQ(all->shownButtons().size(), 10u);
    EXPECT_EQ(all->shownButtons().front(), &all->btnRemote());
    EXPECT_TRUE(all->btnRecord().label().isEmpty());
}

TEST_F(Toolbars, EachButtonIsNamedForTheScreenReaderByTheToolItShows) {
    const auto toolbar = build(DrawingsToolbar::MODULE_DRAWING_TOOLS);
    QStringList names;
    for (const auto* button : toolbar->shownButtons())
        names << button->speech();
    EXPECT_EQ(names,
              (QStringList{term("DRAWING_UNDO"), term("DRAWING_REDO"), term("DRAWING_CLEAR"), term("DRAWING_LINE"),
                           term("DRAWING_PEN"), term("DRAWING_BRUSH_SIZE"), Word::COLOR()}));

    // Editing a memento and restoring it chooses a sub-tool without opening a menu. The spoken
    // name must follow the choice, so the same button reads as ellipse first and as rectangle
    // after the second restore.
    auto memento = toolbar->getMemento();
    memento->btnBrushId = "erase";
    memento->btnShapeId = "ellipse";
    toolbar->restoreFromMemento(memento);
    EXPECT_EQ(toolbar->btnBrush().speech(), term("DRAWING_ERASER"));
    EXPECT_EQ(toolbar->btnShape().speech(), term("DRAWING_ELLIPSE"));
    memento->btnShapeId = "rectangle";
    toolbar->restoreFromMemento(memento);
    EXPECT_EQ(toolbar->btnShape().speech(), term("DRAWING_RECTANGLE"));
}

TEST_F(Toolbars, AResizeDuringASlideEndsItWhereTheNewSizePutsTheStrip) {
    // The whiteboard's strip stands along the bottom.
    const auto toolbar = build(DrawingsToolbar::WHITEBOARD_DRAWING_TOOLS);
    ASSERT_TRUE(toolbar->isHorizontal());
    const double height = toolbar->frame().height();
    int closed = 0;
    // The duration must not be 0 here: three frames later the slide has to be still under way, so
    // that the resize falls into the middle of it.
    toolbar->close(0.4, {Owner::none(), [&] { ++closed; }});
    advanceFrames(3);
    resize(1024, 700);
    advance(1s);
    // The target comes from the new stage height, not from the 1080 the slide began with. A strip
    // 60 high would rest at 761, just below the stage of 700.
    EXPECT_EQ(toolbar->y(), 700 + height + 1);
    // The resize must neither swallow the callback of the interrupted slide nor run it twice.
    EXPECT_EQ(closed, 1);
    toolbar->open(0.4);
    advanceFrames(3);
    resize(1600, 1000);
    advance(1s);
    // Open, the strip stands its own height above the bottom edge, less 1: with a height of 60
    // that is 941 on a stage of 1000.
    EXPECT_EQ(toolbar->y(), 1000 - height + 1);
}

TEST_F(Toolbars, TheToolButtonsAreOneRadioPairAndTheMementoNamesTheirChoices) {
    const auto toolbar = build(DrawingsToolbar::MODULE_DRAWING_TOOLS);
    int brushChanges = 0;
    // Clicking the shape button changes the brush button too, because the pair holds one
    // selection; the brush reports its loss of it exactly once.
    toolbar->btnBrush().on(kit::Control::CHANGE, toolbar, [&] { ++brushChanges; });
    click(toolbar->btnShape());
    advanceFrames();
    EXPECT_TRUE(toolbar->btnShape().isSelected());
    EXPECT_FALSE(toolbar->btnBrush().isSelected());
    EXPECT_EQ(brushChanges, 1);
    // Unselecting the selected member is refused.
    toolbar->btnShape().setIsSelected(false);
    EXPECT_TRUE(toolbar->btnShape().isSelected());

    auto memento = toolbar->getMemento();
    EXPECT_TRUE(memento->isBtnShapeSelected);
    // Both flags are set, because the memento stores the two halves of the pair separately and
    // should name one selected button.
    memento->isBtnShapeSelected = false;
    memento->isBtnBrushSelected = true;
    memento->btnBrushId = "erase";
    memento->btnShapeId = "ellipse";
    memento->color = Color(0x2AB500);
    toolbar->restoreFromMemento(memento);
    EXPECT_TRUE(toolbar->btnBrush().isSelected());
    EXPECT_EQ(toolbar->btnBrush().id(), "erase");
    EXPECT_EQ(toolbar->btnShape().id(), "ellipse");
    // The colour in the memento reaches the brush size button, which draws with it.
    EXPECT_EQ(toolbar->btnBrushSize().color().rgb(), 0x2AB500u);
    // A choice that no sub-button holds leaves the button as it is.
    memento->btnShapeId = "triangle";
    toolbar->restoreFromMemento(memento);
    EXPECT_EQ(toolbar->btnShape().id(), "ellipse");
}

TEST_F(Toolbars, TheHoverLayerFadesInUnderThePointerAndBackToWhereItRests) {
    const auto toolbar = build(DrawingsToolbar::MODULE_DRAWING_TOOLS);
    const auto hoverAfter = [&](QPointF point) {
        mouseMove(point);
        advanceFrames();
        advance(200ms);
        advanceFrames(2);
    };
    // Bounds taken relative to null are in the coordinates that the simulated pointer uses.
    const auto centre = [](ToolbarButton& button) { return button.boundsIn(nullptr).center(); };
    const QPointF away{960, 540};

    // A plain button rests at nothing; the selected one of the tool pair at a trace of the selection colour.
    auto& plain = toolbar->btnNew();
    auto& selected = toolbar->btnBrush();
    ASSERT_TRUE(selected.isSelected());
    struct Case {
        ToolbarButton* button;
        double resting;
    };
    // Both buttons reach the same 0.1 under the pointer; they differ only in where they return to,
    // 0 or 0.04.
    for (const Case& each : {Case{&plain, 0}, Case{&selected, 0.04}}) {
        hoverAfter(centre(*each.button));
        EXPECT_DOUBLE_EQ(each.button->hoverLayer().alpha(), 0.1);
        hoverAfter(away);
        EXPECT_DOUBLE_EQ(each.button->hoverLayer().alpha(), each.resting);
    }
    // It fades over a few frames, not at once.
    mouseMove(centre(plain));
    // No extra time is granted here, unlike in the helper above, so the layer is caught between 0
    // and its full 0.1.
    advanceFrames();
    EXPECT_GT(plain.hoverLayer().alpha(), 0);
    EXPECT_LT(plain.hoverLayer().alpha(), 0.09);
}

TEST_F(Toolbars, ACancelTurnsTheRemoteSwitchOffWithoutASecondCancel) {
    const auto toolbar = build(DrawingsToolbar::CONTROLLER_DRAWING_TOOLS);
    int cancels = 0;
    NotificationCenter::addEventListener(NotificationCenter::RC_CANCEL, toolbar, [&] { ++cancels; });
    // The qualified call runs the base class setter directly, passing by any override, so the
    // switch is on without the work of its own setter.
    toolbar->btnRemote().kit::Button::setIsSelected(true);
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_CANCEL);
    EXPECT_FALSE(toolbar->btnRemote().isSelected());
    // The one cancel counted is the test's own. A switch that answered it by posting another would
    // make this 2.
    EXPECT_EQ(cancels, 1);
}

TEST_F(Toolbars, TheRemoteSwitchsConnectorLastsNoLongerThanItsToolbar) {
    struct Case {
        const char* what;
        std::function<void(DrawingsToolbar&)> before;
        int cancels;
    };
    const Case cases[] = {
        {"the toolbar goes while it waits", [](DrawingsToolbar&) {}, 1},
        {"the switch is turned off", [](DrawingsToolbar& toolbar) { toolbar.btnRemote().setIsSelected(false); }, 1},
        {"the connection is made",
         [](DrawingsToolbar&) { NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_SUCCESS); },
         0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const auto toolbar = build(DrawingsToolbar::NO_DRAWING_TOOLS);
        int cancels = 0;
        // The listener is an object of its own because the toolbar is disposed within the loop,
        // and a cancel posted during that disposal must still be counted.
        const auto listener = make<Object>();
        NotificationCenter::addEventListener(NotificationCenter::RC_CANCEL, listener, [&] { ++cancels; });
        toolbar->btnRemote().setIsSelected(true);
        // The panel is looked for only after this wait; without the assertion that follows, its
        // absence at the end would prove nothing.
        advance(500ms);
        ASSERT_EQ(lm::test::findAll<RemoteConnectorPanel>(stage()).size(), 1u);
        // In the second case the cancel is posted here, and the disposal below must not add one.
        // In the third, the connection made here keeps the disposal from posting any.
        each.before(*toolbar);
        toolbar->removeFromParent();
        toolbar->dispose();
        advance(1s);
        // Neither a connector left waiting over the next overlay nor a made connection cancelled on the way out.
        EXPECT_THAT(lm::test::findAll<RemoteConnectorPanel>(stage()), testing::IsEmpty());
        EXPECT_EQ(cancels, each.cancels);
        // Ends the registration before the counter it refers to goes out of scope and the next
        // case posts again.
        listener->dispose();
    }
}

TEST_F(Toolbars, ThePlaybackToolbarsStatesAndSlider) {
    auto playback = show(make<CanvasAnimationPlaybackToolbar>("horizontal"));
    EXPECT_FALSE(playback->btnPause().isEnabled());
    playback->setPlayState();
    // Play, save and discard become available once playback is paused, while pause itself is
    // disabled again.
    playback->setPauseState();
    EXPECT_TRUE(playback->btnPlay().isEnabled());
    EXPECT_TRUE(playback->btnSave().isEnabled());
    EXPECT_TRUE(playback->btnDiscard().isEnabled());
    EXPECT_FALSE(playback->btnPause().isEnabled());
    playback->setTotalTime(90000);
    EXPECT_EQ(playback->slider().maximum(), 90000);
    EXPECT_TRUE(playback->slider().visible());

    auto vertical = show(make<CanvasAnimationPlaybackToolbar>("vertical"));
    // Only the horizontal toolbar shows its slider once a total time is set; the vertical one
    // keeps it hidden.
    vertical->setTotalTime(90000);
    EXPECT_FALSE(vertical->slider().visible());
}

TEST_F(Toolbars, TheBrushSizeButtonHoldsItsValueAndDrawsItsDiscFromIt) {
    auto button = show(make<ToolbarBrushSizeButton>());
    const double maximum = button->maximumRadius();
    EXPECT_EQ(maximum, 25);
    EXPECT_EQ(button->radius(), maximum / 2);
    button->setValue(0.5);
    // The radius runs from 2 to the maximum in step with the value: 2 + 0.5 * 23 = 13.5. The
    // initial 12.5 is half the maximum, so it belongs to a value slightly below 0.5.
    EXPECT_EQ(button->radius(), 2 + 0.5 * (maximum - 2));
    button->setValue(-1);
    EXPECT_EQ(button->value(), 0);
    EXPECT_EQ(button->radius(), 2);
    button->setValue(7);
    EXPECT_EQ(button->radius(), maximum);
    // NaN compares false with every bound, so it needs care of its own when a value is clamped;
    // here the value reads 1 afterwards, as it did after the 7.
    button->setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(button->value(), 1);
    // It follows a pick announced by the toolbar's picker.
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_PICKED_COLOR, Color(0xFB004F));
    EXPECT_EQ(button->color().rgb(), 0xFB004Fu);
}

TEST_F(Toolbars, ThePickerMeasuresItsRowsInCells) {
    auto picker = make<ToolbarColorPickerComponent>();
    Color color(0x003569);
    picker->setColor(color);
    show(picker);
    picker->layout();
    EXPECT_EQ(picker->frameWidth(), 688);
    EXPECT_EQ(picker->frameHeight(), 492);
    Color opaque(0x003569);
    // A negative alpha marks a colour without opacity: the picker takes its alpha slider out of
    // the tree and its frame shrinks from 492 to 394.
    opaque.alpha = -1;
    picker->setColor(opaque);
    picker->layout();
    EXPECT_EQ(picker->frameHeight(), 394);
    EXPECT_FALSE(picker->alphaSlider()->parent());
    EXPECT_EQ(ColorChooser().naturalSize(), QSizeF(372, 360));
    EXPECT_EQ(picker->palette().naturalSize(), QSizeF(228, 316));
    // The wheel's corners are clear but keep a colour, which picks read.
    const QImage& wheel = ToolbarColorPickerComponent::wheelPixels();
    EXPECT_EQ(qAlpha(wheel.pixel(0, 0)), 0);
    // The mask drops the alpha byte. A premultiplied image could not pass, as its colour is zero
    // wherever alpha is.
    EXPECT_NE(wheel.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(wheel.width(), 340);
}

/// The whiteboard's strips on a narrow screen in the language of the longest labels: the labelled buttons give up
/// their labels, the last first, before the time display or the far group would cover them; they come back with room.
TEST_F(Toolbars, OnANarrowScreenLabelsMakeWayForTheTimeAndTheFarGroup) {
    Language::load();
    Language::forAbbreviation("de")->activate();
    resize(1280, 800);
    const auto tools = build(DrawingsToolbar::WHITEBOARD_DRAWING_TOOLS);
    const auto playback = show(make<CanvasAnimationPlaybackToolbar>());
    playback->open(0);
    advance(50ms);
    advanceFrames(2);
    const auto right = [](const display::DisplayObject& object) { return object.boundsIn(nullptr).right(); };
    const auto left = [](const display::DisplayObject& object) { return object.boundsIn(nullptr).left(); };

    EXPECT_LE(right(tools->btnRecord()), left(tools->btnStop()) + 1);
    EXPECT_LE(right(tools->timeDisplay()), left(tools->btnUndo()));
    // The stop button is the last labelled one, so it is the first to lose its label; the pause
    // button is its counterpart on the playback strip.
    EXPECT_TRUE(tools->btnStop().isCompact());
    EXPECT_LE(right(playback->btnPause()), left(playback->timeDisplay()));
    EXPECT_LE(right(playback->timeDisplay()), left(playback->btnSave()));
    EXPECT_TRUE(playback->btnPause().isCompact());

    resize(1920, 1080);
    advance(50ms);
    advanceFrames(2);
    // Both strips are aligned explicitly once the wider stage has settled, before the labels are
    // expected back.
    tools->align();
    playback->align();
    advanceFrames();
    for (auto* button : {&tools->btnRecord(), &tools->btnStop(), &playback->btnPlay(), &playback->btnPause()})
        EXPECT_FALSE(button->isCompact());
    EXPECT_EQ(tools->btnStop().label(), Word::STOP_RECORDING().toUpper());
    EXPECT_LE(right(tools->timeDisplay()), left(tools->btnUndo()));
    EXPECT_LE(right(playback->timeDisplay()), left(playback->btnSave()));
}

} // namespace
} // namespace lm::drawing
