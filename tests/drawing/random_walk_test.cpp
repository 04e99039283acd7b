#include "drawcanvas/commands/canvas_command_manager.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/mementos/events.h"
#include "drawing/annotations/annotations_layer.h"
#include "drawing/canvas_panel.h"
#include "drawing/cmd/shape_commands.h"
#include "drawing/shapes/shapes.h"
#include "drawing_harness.h"
#include "foundation/designpatterns/notification_center.h"
#include "model/records/annotation.h"
#include "model/records/class_aliases.h"
#include "support/shell/random_walk.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"

namespace lm::drawing {
namespace {

/// The drawing overlay over a running module and notes on its stage, with a shape on its canvas, in each of its
/// layouts by turns: in the hands of a user who does not know what they are doing.
struct OverlayUnderStress : lm::test::ShellHarness {
    OverlayUnderStress() {
        startWith<lm::test::SampleModule>();
        registerModelClassAliases();
        registerDrawingTypes();
        notes = show(make<AnnotationsLayer>());
    }
    ~OverlayUnderStress() override {
        close();
        notes->dispose();
    }

    void open() {
        close();
        panel = show(make<CanvasPanel>(_layouts++ % 4));
        advance(100ms);
        advanceFrames();
        advance(500ms);
        addShape();
        advanceFrames(2);
    }
    void close() {
        if (panel && !panel->isDisposed()) {
            panel->removeFromParent();
            panel->dispose();
        }
        panel = nullptr;
        NotificationCenter::dispatchEvent({}, drawcanvas::DrawCanvasNotificationType::DISPOSE_ALL);
    }
    bool isOpen() const { return panel && !panel->isDisposed() && panel->stage(); }

    /// A rectangle as a peer or a recording would bring it.
    void addShape() {
        test::sendRectangle(panel->canvas().remoteId(), {700, 400}, {300, 200},
                            QString("RectangleObject_%1").arg(_layouts), 0.3);
    }
    void addNote() {
        auto record = make<Annotation>();
        record->x = 200 + 100 * (notes->length() % 8);
        record->y = 150;
        record->title = "Note";
        notes->add(record);
    }

    Ref<AnnotationsLayer> notes;
    Ref<CanvasPanel> panel;
    int rests = 0;

private:
    unsigned _layouts = 0;
};

TEST_F(OverlayUnderStress, TheOverlayItsShapesAndTheNotesSurviveARandomWalk) {
    addNote();
    addNote();
    open();
    lm::test::RandomWalk(*this).run([this] {
        // The overlay again in its next layout once the walk has closed it, or now and then; a note while few are left.
        if (!isOpen() || ++rests % 4 == 0)
            open();
        if (notes->length() < 3)
            addNote();
    });
}

} // namespace
} // namespace lm::drawing
