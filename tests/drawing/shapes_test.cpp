/*
 * Tests shapes on a drawing canvas from the drag that makes them to the commands that change,
 * delete and restore them. Touches are played through the harness, then the shape, its memento and
 * the undo history are compared. A memento is the plain state of a shape, and commands carry it
 * for undo and for messages from outside. The rule that runs through the tests is that one gesture
 * is one undo step, however many changes were sent on the way. Undo and redo may build a new
 * object under the old id, so shapes are looked up again afterwards.
 */
#include "drawing_harness.h"

#include "drawing/toolbar/color_picker.h"
#include "platform/codec/amf3.h"

namespace lm::drawing {
namespace {

using drawcanvas::RemoteManager;
using testing::ElementsAre;

struct Shapes : test::DrawingHarness {
    int settingsCommands = 0;
    int undoableSettings = 0;
    // Starts the counting, so it is called after the shape is set up and the commands that made it
    // are left out.
    void countCommands() {
        // One count is of the transform notifications sent while a gesture runs, the other of the
        // entries added to the history. Their difference shows that the steps between are not
        // undoable on their own.
        NotificationCenter::addEventListener(drawcanvas::DrawCanvasNotificationType::ON_SHAPE_TRANFORM, canvas,
                                             [this] { ++settingsCommands; });
        history().on(HistoryEvent::ADDED, canvas, [this] { ++undoableSettings; });
    }
};

// The drag spans 60 by 300. The width is raised to 200, and both sides come out 4 larger than that
// box. The position is the middle of the enlarged box, 300 + 100 and 200 + 150, and not the middle
// of the drag.
TEST_F(Shapes, ARectangleDragIsEnlargedToItsMinimumAndCentredOnTheEnlargedBox) {
    dragShape<RectangleObject>({300, 200}, {360, 500});
    const auto rectangle = only<RectangleObject>();
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(rectangle->shapeWidth(), 204);
    EXPECT_EQ(rectangle->shapeHeight(), 304);
    EXPECT_EQ(rectangle->position(), QPointF(400, 350));
    EXPECT_EQ(rectangle->lineColor().rgb(), 0x00203Fu);
    EXPECT_EQ(rectangle->lineColor().alpha, 1);
    EXPECT_EQ(rectangle->fillColor().alpha, 0);
    EXPECT_EQ(history().countUndoables(), 1);

    // The clear fill still takes touches, well inside the border.
    const QPointF inside = rectangle->localToGlobal({30, 40});
    // The point is 30 right and 40 below the centre, far from any edge, so only the fill can be
    // what is hit.
    auto* hit = stage().hitTest(inside);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isWithin(rectangle.get()));
}

// Each drag sits exactly on the limit of 50: the rectangle is 50 wide, the ellipse 50 high, and
// the line, 30 across and 40 down, is 50 long. One long side does not make up for a short one.
TEST_F(Shapes, DragsAtOrBelowTheThresholdMakeNothing) {
    dragShape<RectangleObject>({300, 200}, {350, 500});
    dragShape<EllipseObject>({300, 200}, {600, 250});
    dragShape<LineObject>({300, 200}, {330, 240});
    EXPECT_TRUE(shapes().empty());
    EXPECT_EQ(history().countUndoables(), 0);
    // The previews are gone with their drags.
    EXPECT_EQ(canvas->numChildren(), 2);
}

// The drag spans 120 by 80. The width is kept, the height is raised to 200, and the centre follows
// from the new box: 300 + 60 and 200 + 100.
TEST_F(Shapes, AnEllipseDragKeepsItsWidthAndEnlargesItsHeight) {
    dragShape<EllipseObject>({300, 200}, {420, 280});
    const auto ellipse = only<EllipseObject>();
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->shapeWidth(), 120);
    EXPECT_EQ(ellipse->shapeHeight(), 200);
    EXPECT_EQ(ellipse->position(), QPointF(360, 300));
}

TEST_F(Shapes, ALineStartsAtItsRightEndWhicheverWayItWasDrawn) {
    dragShape<LineObject>({500, 300}, {200, 360});
    dragShape<LineObject>({200, 360}, {500, 300});
    const auto all = shapes();
    ASSERT_EQ(all.size(), 2u);
    for (const auto& shape : all) {
        const auto line = as<LineObject>(shape);
        // The two drags are the same line drawn in opposite directions. In both, the end with the
        // larger x becomes the start, so the direction of drawing is not kept.
        EXPECT_EQ(line->from(), QPointF(500, 300));
        EXPECT_EQ(line->to(), QPointF(200, 360));
        EXPECT_EQ(line->lineColor().rgb(), 0x003569u);
    }
}

TEST_F(Shapes, AOneFingerDragIsOneUndoStepMadeOfSteps) {
    const auto rectangle = addRectangle({400, 300}, {300, 200});
    ASSERT_TRUE(rectangle);
    countCommands();
    drag({400, 300}, {500, 360}, 6);
    advanceFrames();
    EXPECT_EQ(rectangle->position(), QPointF(500, 360));
    // Six moves send at least six changes. The exact number is left open, but the history must
    // gain just one entry.
    EXPECT_GE(settingsCommands, 6);
    EXPECT_EQ(undoableSettings, 1);
    EXPECT_FALSE(rectangle->isEditMode());

    // One undo goes back to where the finger first touched and does not stop at a place in
    // between.
    canvas->action()->undo();
    EXPECT_EQ(rectangle->position(), QPointF(400, 300));
    canvas->action()->redo();
    EXPECT_EQ(rectangle->position(), QPointF(500, 360));
}

TEST_F(Shapes, ATapShowsTheControlsWithoutACommandAndATapElsewhereTakesThemAway) {
    const auto rectangle = addRectangle({400, 300}, {300, 200});
    countCommands();
    click({400, 300});
    advanceFrames();
    EXPECT_TRUE(rectangle->isEditMode());
    EXPECT_EQ(undoableSettings, 0);
    EXPECT_EQ(rectangle->btnRemove().parent(), rectangle.get());

    advance(40ms);
    click({900, 700});
    advanceFrames();
    EXPECT_FALSE(rectangle->isEditMode());
    // The remove button is a child of the shape only while the controls are shown, so its parent
    // tells whether they are really gone.
    EXPECT_FALSE(rectangle->btnRemove().parent());
}

TEST_F(Shapes, NewShapeUndoAndRedoKeepItsIdAndState) {
    const auto rectangle = addRectangle({400, 300}, {300, 200}, "RectangleObject_7");
    // Taken before the undo, which removes the shape and frees its id.
    const auto state = rectangle->shapeMemento();
    canvas->action()->undo();
    EXPECT_TRUE(shapes().empty());
    EXPECT_FALSE(RemoteManager::getRemoteObjectById("RectangleObject_7"));
    canvas->action()->redo();
    const auto again = only<RectangleObject>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id(), "RectangleObject_7");
    EXPECT_TRUE(again->shapeMemento()->equals(*state));
}

TEST_F(Shapes, ADeletedShapeComesBackInItsOwnContainer) {
    const auto rectangle = addRectangle({400, 300}, {300, 200});
    rectangle->deleteMe();
    EXPECT_TRUE(shapes().empty());
    // The old object stays disposed after the undo. A new one takes its place, which is why it is
    // fetched again below instead of reading this reference.
    EXPECT_TRUE(rectangle->isDisposed());
    canvas->action()->undo();
    const auto again = only<RectangleObject>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->position(), QPointF(400, 300));
    EXPECT_TRUE(as<drawcanvas::ShapeContainer>(ref(again->parent())));
}

/// Plain forms come from peers and recordings: what they name is checked before anything is touched or made.
TEST_F(Shapes, CommandsFromOutsideTouchOnlyShapesAndMakeOnlyShapeKinds) {
    const auto rectangle = addRectangle({400, 300}, {300, 200}, "RectangleObject_a");
    // Makes a command from its type name and fills it from a plain form, without any of the checks
    // that a touch on the canvas would go through first.
    const auto read = [](const QString& type, const Value& form) {
        auto command = as<drawcanvas::ARemoteCommand>(RemoteManager::createRemoteInstance(type));
        command->deserialize(form);
        return command;
    };
    // A delete naming the canvas root leaves it alone.
    read("CMDDeleteShape",
         Value::map({{"shapeType", "RectangleObject"}, {"shapeId", "DrawCanvas_1"}, {"canvasId", "DrawCanvas_1"}}))
        ->execute();
    EXPECT_FALSE(canvas->isDisposed());
    EXPECT_EQ(RemoteManager::getRemoteObjectById("DrawCanvas_1").get(), canvas.get());

    // A new shape under the canvas's id, or of a kind that is not a shape, makes nothing and takes no id.
    const auto settings = rectangle->shapeMemento()->toObject();
    for (const auto& [type, id] : std::vector<std::pair<QString, QString>>{{"RectangleObject", "DrawCanvas_1"},
                                                                           {"RectangleObject", "mainBrush_1"},
                                                                           {"VectorRenderCanvas", "fresh"},
                                                                           {"CMDUndo", "fresh2"},
                                                                           {"Recording", "fresh3"}}) {
        // The form's own "id" names the inner canvas. It is there to show that a command read from
        // outside cannot take over an id that is already in use.
        read("CMDNewShape", Value::map({{"shapeType", type},
                                        {"shapeId", id},
                                        {"canvasId", "DrawCanvas_1"},
                                        {"settings", settings},
                                        {"id", "mainCanvas_1"}}))
            ->execute();
    }
    EXPECT_EQ(shapes().size(), 1u);
    EXPECT_EQ(RemoteManager::getRemoteObjectById("DrawCanvas_1").get(), canvas.get());
    // The cast brings the inner canvas to the same base type as the looked-up object, so that the
    // two pointers can be compared.
    EXPECT_EQ(RemoteManager::getRemoteObjectById("mainCanvas_1").get(), dynamic_cast<Object*>(canvas->canvas()));
    EXPECT_FALSE(RemoteManager::getRemoteObjectById("fresh"));

    // Settings for a stroke's or the canvas's id change nothing.
    read("CMDShapeSettings", Value::map({{"shapeType", "RectangleObject"},
                                         {"shapeId", "DrawCanvas_1"},
                                         {"settings", settings},
                                         {"isUndoable", true}}))
        ->execute();
    // The settings hold the rectangle's x of 400. Had they been applied to the canvas, it would
    // have moved there.
    EXPECT_EQ(canvas->x(), 0);

    // A well-formed one still works.
    auto moved = rectangle->shapeMemento();
    // Only x differs from the present state, 250 in place of 400, so the check below can pass only
    // if the command was carried out.
    as<RectangleMemento>(moved)->x = 250;
    read("CMDShapeSettings", Value::map({{"shapeType", "RectangleObject"},
                                         {"shapeId", "RectangleObject_a"},
                                         {"settings", moved->toObject()},
                                         {"isUndoable", false}}))
        ->execute();
    EXPECT_EQ(rectangle->x(), 250);
}

TEST_F(Shapes, ADeletionIsSentLikeEveryOtherShapeChange) {
    const auto rectangle = addRectangle({400, 300}, {300, 200});
    bool sent = false;
    // The command is looked at as it enters the history. Any other kind of command gives a null
    // cast and so leaves the flag false.
    history().on(HistoryEvent::ADDED, canvas, [&](const HistoryEventData& data) {
        sent = as<CMDDeleteShape>(data.command) && as<CMDDeleteShape>(data.command)->isSender();
    });
    rectangle->deleteMe();
    EXPECT_TRUE(sent);
}

TEST(ShapeMementos, CopiesCarryNoIdAndTypeAndEqualityIgnoresThem) {
    auto memento = make<EllipseMemento>();
    memento->id = "EllipseObject_1";
    memento->x = 10;
    memento->y = 20;
    memento->width = 300;
    memento->height = 200;
    memento->rotation = 0.5;
    memento->fillColor = 0x123456;
    memento->fillAlpha = 0.25;
    memento->strokeThickness = 4;
    memento->strokeColor = 0x654321;
    memento->strokeAlpha = 1;
    // The copy has lost its id and type while the original keeps its id, so their being equal
    // shows that these fields are not compared.
    const auto copy = memento->clone();
    EXPECT_TRUE(copy->id.isEmpty());
    EXPECT_TRUE(copy->type.isEmpty());
    EXPECT_TRUE(copy->equals(*memento));
    // A rectangle with the same numbers is another kind.
    auto rectangle = make<RectangleMemento>();
    // Filled from the ellipse's own plain form, so the numbers agree and the class is what sets
    // them apart.
    rectangle->restoreFromObject(memento->toObject());
    EXPECT_FALSE(rectangle->equals(*memento));

    // NaN is not equal to itself, so a memento with an unset rotation does not even equal itself.
    // Code that looks for changes by equality has to reckon with this.
    memento->rotation = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(memento->equals(*memento));
}

TEST(ShapeMementos, ALineReadBackHoldsItsOwnPointsAndTravelsInAmf3) {
    // The aliases tie the class to its name in AMF3. They are registered before the round trip, so
    // that decoding can give back a LineMemento and not a plain object.
    registerShapeAliases();
    auto line = make<LineMemento>();
    line->id = "LineObject_1";
    line->from = QPointF(300, 40);
    line->to = QPointF(-20, 90);
    line->strokeColor = 0x003569;
    line->strokeAlpha = 0.5;
    line->strokeThickness = 4;
    auto back = make<LineMemento>();
    back->restoreFromObject(line->toObject());
    EXPECT_EQ(back->from, QPointF(300, 40));
    EXPECT_EQ(back->to, QPointF(-20, 90));
    EXPECT_FALSE(back->equals(*line)); // both rotations are unset
    // Both rotations get a real number, since the unset ones made the comparison fail although the
    // points agreed.
    back->rotation = line->rotation = 0.25;
    EXPECT_TRUE(back->equals(*line));

    const QByteArray bytes = codec::encodeAmf3(Value(Ref<Object>(line)));
    const auto stored = codec::decodeAmf3(bytes).asObject<LineMemento>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, "LineObject_1");
    // The test never sets a type, yet the stored memento names its shape kind.
    EXPECT_EQ(stored->type, "LineObject");
    EXPECT_EQ(stored->to, QPointF(-20, 90));
    EXPECT_TRUE(stored->equals(*line));
}

TEST_F(Shapes, AColourEditIsOneStepThatUndoesToTheStateBeforeIt) {
    // The larger window gives room for the colour callout and for the tap at (1400, 900) that
    // closes it.
    resize(1600, 1000);
    const auto rectangle = addRectangle({400, 300}, {300, 200});
    // This drag puts an earlier step in the history. The undo further down must take back the
    // colour and leave the shape at (500, 340).
    drag({400, 300}, {500, 340}, 6);
    advanceFrames();
    click({500, 340});
    advanceFrames();
    ASSERT_TRUE(rectangle->isEditMode());
    click(rectangle->btnBorderColor());
    advanceFrames();
    ASSERT_TRUE(ToolbarColorPickerComponent::isCalloutOpen());
    auto* picker = ToolbarColorPickerComponent::calloutPicker();
    click(*picker->palette().swatches()[5]);
    advanceFrames();
    EXPECT_EQ(rectangle->lineColor().rgb(), 0xFB004Fu);
    advance(100ms);
    // The touch that closes the callout keeps the controls.
    click({1400, 900});
    advanceFrames();
    EXPECT_FALSE(ToolbarColorPickerComponent::isCalloutOpen());
    EXPECT_TRUE(rectangle->isEditMode());

    canvas->action()->undo();
    // This is the colour the border had before the swatch was chosen. The closing of the callout
    // must not have added a step of its own, or one undo would not reach it.
    EXPECT_EQ(rectangle->lineColor().rgb(), 0x344A5Eu);
    EXPECT_EQ(rectangle->position(), QPointF(500, 340));
    canvas->action()->redo();
    EXPECT_EQ(rectangle->lineColor().rgb(), 0xFB004Fu);
}

TEST_F(Shapes, DotsResizeAndTurnAndEachDragIsOneStep) {
    resize(1600, 1000);
    const auto rectangle = addRectangle({600, 400}, {300, 200});
    click({600, 400});
    advanceFrames();
    ASSERT_TRUE(rectangle->isEditMode());
    const auto& dots = rectangle->dots();
    // Steps are counted from here, because building the shape has already added to the history.
    const int before = history().countUndoables();
    // The bottom right corner dragged out by (50, 30) grows the body symmetrically.
    const QPointF corner = dots[3]->localToGlobal({0, 0});
    // The dot sits on the corner of the body: 600 + 150 and 400 + 100, half of each side from the
    // centre.
    EXPECT_EQ(corner, QPointF(750, 500));
    drag(corner, corner + QPointF(50, 30), 5);
    advanceFrames();
    // The centre stays put, so each side grows by twice the drag: 300 + 2 × 50 and 200 + 2 × 30.
    EXPECT_EQ(rectangle->shapeWidth(), 400);
    EXPECT_EQ(rectangle->shapeHeight(), 260);
    EXPECT_EQ(history().countUndoables(), before + 1);
    // Inward past the minimum, the height stops while the width follows.
    const QPointF again = dots[3]->localToGlobal({0, 0});
    advance(100ms);
    drag(again, QPointF(700, 410), 5);
    advanceFrames();
    // The corner ends 100 right of the centre, which gives a width of 200. It is only 10 below it,
    // which would give a height of 20, so the height stops at its minimum.
    EXPECT_EQ(rectangle->shapeWidth(), 200);
    EXPECT_GE(rectangle->shapeHeight(), 100);
    // The rotation dot straight below the centre means no turn.
    advance(100ms);
    const QPointF rotation = dots[4]->localToGlobal({0, 0});
    // The end point has the centre's x of 600 and lies below it, which is the direction of the dot
    // at zero rotation.
    drag(rotation, QPointF(600, 700), 5);
    advanceFrames();
    EXPECT_NEAR(rectangle->shapeRotation(), 0, 1e-9);
    // That changed nothing, so it made no step: one undo takes back the inward drag.
    canvas->action()->undo();
    // The width returns from 200 to 400. If the turn to the same angle had been recorded, this
    // undo would have spent itself on that and left 200.
    EXPECT_EQ(rectangle->shapeWidth(), 400);
}

TEST_F(Shapes, TwoFingersMoveByTheirMidpointAndUndoPutsTheShapeBack) {
    resize(1600, 1000);
    // Builds the shape straight from a memento, without a drag, so its size and place are known
    // exactly. It is then fetched by its id.
    const auto ellipse = [&] {
        auto memento = make<EllipseMemento>();
        memento->x = 600;
        memento->y = 400;
        memento->width = 400;
        memento->height = 300;
        memento->rotation = 0;
        memento->fillAlpha = 0;
        memento->strokeThickness = 4;
        memento->strokeAlpha = 1;
        ShapeCommand::buildShape(ShapeTypes::ELLIPSE, "EllipseObject_1", canvas->remoteId(), memento);
        return as<EllipseObject>(ShapeCommand::shapeNamed("EllipseObject_1"));
    }();
    ASSERT_TRUE(ellipse);
    // The fingers land 50 to either side of the centre, so their midpoint starts on the shape's
    // position.
    touchBegin(1, {550, 400});
    touchBegin(2, {650, 400});
    for (int step = 1; step <= 4; ++step) {
        // Both fingers shift by (10, 5) at each step, one after the other. After four steps the
        // midpoint has gone from (600, 400) to (640, 420), and the shape with it.
        touchMove(1, QPointF(550 + 10 * step, 400 + 5 * step));
        touchMove(2, QPointF(650 + 10 * step, 400 + 5 * step));
        advanceFrames();
    }
    touchEnd(1, {590, 420});
    touchEnd(2, {690, 420});
    advanceFrames();
    EXPECT_EQ(ellipse->position(), QPointF(640, 420));
    // One finger at a time turns and scales a little and back; mementos keep whole widths.
    EXPECT_NEAR(ellipse->shapeWidth(), 400, 5);
    // Kept before the undo, which changes the shape's state back.
    const auto last = ellipse->shapeMemento();
    canvas->action()->undo();
    EXPECT_EQ(ellipse->position(), QPointF(600, 400));
    // The gesture's last state, given to a fresh shape, puts it exactly where the gesture left the first.
    const auto fresh = make<EllipseObject>();
    // The fresh ellipse is on no canvas and has had no touches, so its position can come from the
    // memento alone.
    fresh->restoreFromMemento(last);
    EXPECT_EQ(fresh->position(), QPointF(640, 420));
    fresh->dispose();
}

} // namespace
} // namespace lm::drawing
