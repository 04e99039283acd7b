/*
 * Drives the running program with simulated taps, presses and drags on a sample atom and checks
 * how its elements, labels and breadcrumbs react. Fixed scene points are projected to window
 * positions, so input enters at the window, and results are read back from the current animation.
 * After input, time is advanced before the outcome is read. The last test sets states and frames
 * directly instead.
 */
#include "animator/controller/scene_animation.h"
#include "animator/labels/label_controller.h"
#include "animator/structure/element_model.h"
#include "lessons/controller/lpl_controller.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "platform/engine/mouse_manager.h"
#include "platform/engine/view.h"
#include "player/panels/breadcrumbs/ui_breadcrumbs.h"
#include "praxel_program.h"
#include "viewmanager/view_3d_layer.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::lessons {
namespace {

using animator::ElementBase;

const QString ATOM = "praxel.female.atom";

/// Touches on the atom as the program shows it, labels and all.
struct LessonTouches : PraxelProgram<> {
    // Asked for anew on every call, since choosing a model again may replace the animation held
    // before.
    Ref<animator::SceneAnimation> atom() {
        return module<PraxelModule>().appController()->lplController()->currentAni();
    }
    Ref<animator::Element> element(const QString& id) {
        for (const auto& each : atom()->sceneElements()->model()->allElements())
            if (each->id == id)
                return each;
        return nullptr;
    }
    /// Where a point of the scene is on the window.
    QPointF onScreen(const engine::Vector3& scenePoint) {
        // Rendered before projecting, so that the point is worked out from the scene as it stands
        // now. The projection answers in the view's own coordinates, which localToGlobal turns
        // into window ones.
        const auto& view = View3DManager::rootLayer()->view();
        view->render();
        const auto point = view->project(scenePoint);
        return view->localToGlobal({point.x, point.y});
    }
    /// On the nucleus, clear of the electron in front of it and of the nucleus's own label.
    QPointF onNucleus() { return onScreen({-0.8, -0.9, -1.5}); }
    // One comparison of the map covers four parts at once, so a tap that wrongly changes a shell
    // or the bond fails too. Each id must exist in the model, as element() answers null for an
    // unknown one.
    std::map<QString, int> states() {
        std::map<QString, int> found;
        for (const QString id : {"Nucleus", "ShellInner", "ShellOuter", "Bond"})
            found[id] = element(id)->state();
        return found;
    }
    Ref<animator::Label3DBase> nucleusLabel() {
        for (const auto& label : atom()->labels()->labels())
            if (label->id() == "label_nucleus")
                return label;
        return nullptr;
    }
};

TEST_F(LessonTouches, WithLabelsShownATapSelectsTheElementUnderItAndATapOnAMarkerOnlyTogglesTheLabel) {
    ASSERT_TRUE(atom()->labels()->isVisible());
    // Settles the geometry first: if the point missed the nucleus, the taps below would fail for a
    // reason unrelated to selection.
    const auto under = atom()->sceneElements()->elementAt(onNucleus(), false);
    ASSERT_EQ(under, element("Nucleus")) << (under ? under->id.toStdString() : "nothing");

    tap(onNucleus());
    advance(300ms);
    EXPECT_EQ(states(), (std::map<QString, int>{{"Nucleus", ElementBase::STATE_SELECTED},
                                                {"ShellInner", ElementBase::STATE_UNSELECTED},
                                                {"ShellOuter", ElementBase::STATE_UNSELECTED},
                                                {"Bond", ElementBase::STATE_UNSELECTED}}));

    const auto label = nucleusLabel();
    ASSERT_TRUE(label);
    // Only the change is checked, so the test holds whether the label starts open or closed.
    const bool opened = label->isOpened();
    tap(onScreen(label->marker()->scenePosition()));
    advance(300ms);
    EXPECT_NE(label->isOpened(), opened) << "the marker's tap is the label's";
    EXPECT_EQ(element("Nucleus")->state(), ElementBase::STATE_SELECTED) << "and it selects nothing behind it";

    // A second tap on the selected nucleus clears the selection, and the other three parts return
    // to 0 with it.
    tap(onNucleus());
    advance(300ms);
    EXPECT_EQ(states(), (std::map<QString, int>{{"Nucleus", 0}, {"ShellInner", 0}, {"ShellOuter", 0}, {"Bond", 0}}));
}

/// The atom chosen again in the chooser while its nucleus is selected starts afresh, as after another model: nothing
/// selected and nothing faded, as the selection bar, gone, says; the next tap on the nucleus selects it again.
TEST_F(LessonTouches, TheModelChosenAgainWhileAPartIsSelectedShowsNothingSelected) {
    // Searches the stage on each call instead of keeping a reference, because the bar comes and
    // goes with the selection; null means there is none.
    const auto trail = [&]() -> Ref<player::UIBreadcrumbs> {
        const auto found = test::findAll<player::UIBreadcrumbs>(stage());
        return found.empty() ? nullptr : found.front();
    };
    tap(onNucleus());
    advance(300ms);
    ASSERT_EQ(element("Nucleus")->state(), ElementBase::STATE_SELECTED);
    ASSERT_TRUE(trail());
    EXPECT_THAT(trail()->crumbs(), testing::Contains(element("Nucleus")->name()));

    auto& praxel = module<PraxelModule>();
    bool loaded = false;
    // Subscribed before the choice is dispatched, so that a load ending at once is not missed.
    praxel.on(LPLEvent::LPL_LOADED, Owner::none(), [&loaded] { loaded = true; });
    NotificationCenter::dispatchEvent({}, ON_LPL_CHOOSER_SELECT,
                                      Ref<Object>(praxel.appController()->modelManager().getAsset(ATOM)));
    ASSERT_TRUE(advanceUntil([&] { return loaded; }, 20s));
    // The handler writes to the local variable loaded, so it must not outlive this test.
    praxel.offAll(Owner::none());
    advance(3s);
    EXPECT_EQ(states(), (std::map<QString, int>{{"Nucleus", 0}, {"ShellInner", 0}, {"ShellOuter", 0}, {"Bond", 0}}));
    EXPECT_FALSE(trail());

    tap(onNucleus());
    advance(300ms);
    EXPECT_EQ(element("Nucleus")->state(), ElementBase::STATE_SELECTED);
    ASSERT_TRUE(trail());
    EXPECT_THAT(trail()->crumbs(), testing::Contains(element("Nucleus")->name()));
}

TEST_F(LessonTouches, InLabelEditModeTheSceneTakesNoMouseAndADragMakesALabelWithoutSelecting) {
    const auto nucleus = element("Nucleus")->sceneObject();
    nucleus->setMouseEnabled(true);
    int mouseDowns = 0;
    nucleus->on(engine::MouseEvent3D::MOUSE_DOWN, Owner::none(), [&] { ++mouseDowns; });
    // Shows that a press at this point reaches the nucleus outside edit mode; without that, an
    // unchanged count after the drag would prove nothing.
    mouseDown(onNucleus());
    mouseUp(onNucleus());
    advance(300ms);
    ASSERT_EQ(mouseDowns, 1);
    // Clears what the press may have selected, so that the zeros expected later speak for the drag
    // alone.
    atom()->sceneElements()->select(nullptr);
    advance(300ms);

    const auto& labels = atom()->labels();
    labels->enableEditMode();
    EXPECT_FALSE(nucleus->mouseEnabled());
    const std::size_t before = labels->labels().size();
    drag(onNucleus(), onNucleus() + QPointF(80, -60), 12);
    advance(300ms);
    EXPECT_EQ(mouseDowns, 1) << "the nucleus heard nothing of the drag";
    EXPECT_EQ(labels->labels().size(), before + 1);
    EXPECT_EQ(states(), (std::map<QString, int>{{"Nucleus", 0}, {"ShellInner", 0}, {"ShellOuter", 0}, {"Bond", 0}}));

    labels->disableEditMode();
    EXPECT_TRUE(nucleus->mouseEnabled()) << "as it was before";
}

TEST_F(LessonTouches, TheHaloIsSeenOnlyWhileSelectedWhateverFrameIsShown) {
    const auto halo = element("Halo");
    ASSERT_TRUE(halo && halo->hideWhenNotSelected);
    EXPECT_FALSE(halo->sceneObject()->visible()) << "from the start";
    auto& player = *module<PraxelModule>().mainUI()->player();
    // Applying a frame sets visibility from what was recorded, which could bring the halo back.
    // Frame 12 is tried while unselected and frame 20 while selected, to check that the selection
    // decides both times.
    player.updatePlayhead(12, false);
    EXPECT_FALSE(halo->sceneObject()->visible()) << "a frame shows the objects it recorded, but not this one";

    halo->setState(ElementBase::STATE_SELECTED);
    EXPECT_TRUE(halo->sceneObject()->visible());
    player.updatePlayhead(20, false);
    EXPECT_TRUE(halo->sceneObject()->visible());
    halo->setState(ElementBase::STATE_NORMAL);
    EXPECT_FALSE(halo->sceneObject()->visible());
}

} // namespace
} // namespace lm::lessons
