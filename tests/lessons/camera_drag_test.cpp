#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "platform/engine/view.h"
#include "praxel_program.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::lessons {
namespace {

struct CameraDrag : PraxelProgram<> {
    engine::Vector3 cameraPosition() { return View3DManager::rootLayer()->camera()->position(); }
    /// How far the camera went during a drag across the atom, from beside its nucleus as a hand drags.
    double dragAcrossTheAtom() {
        const engine::Vector3 before = cameraPosition();
        drag({560, 300}, {700, 330}, 12);
        advance(1s);
        return glm::distance(cameraPosition(), before);
    }
    IPlayerRecorderController& player() { return *module<PraxelModule>().mainUI()->player(); }
};

TEST_F(CameraDrag, ADragOverTheLessonTurnsTheCameraUnlessThePlayerLocksIt) {
    ASSERT_TRUE(module<PraxelModule>().appController()->lplController()->currentAni()->labels())
        << "the labels are shown, with their own drag over the whole view";
    player().lockCamera();
    EXPECT_LT(dragAcrossTheAtom(), 1e-3) << "a locked camera stays";

    player().unlockCamera();
    EXPECT_GT(dragAcrossTheAtom(), 5) << "the same drag turns it once it is let go";
    EXPECT_GT(dragAcrossTheAtom(), 5) << "and the next one too";
}

/// The teacher turns the view, locks the camera on the lesson's and lets it go: the view given back is the one that
/// the next drag turns, a little for a little drag, and the first render after the unlock already shows it.
TEST_F(CameraDrag, AfterAnUnlockADragTurnsTheViewShownWithoutAJump) {
    const engine::Vector3 turned = (dragAcrossTheAtom(), dragAcrossTheAtom(), cameraPosition());
    player().callbackCameraLock(true);
    advance(1s);
    player().callbackCameraLock(false);
    const engine::Vector3 givenBack = cameraPosition();
    ASSERT_GT(glm::distance(givenBack, turned), 5) << "the unlock gives back the lesson's first view";
    advance(1s);
    EXPECT_LT(glm::distance(cameraPosition(), givenBack), 1e-3) << "nothing moves the camera after the unlock";

    drag({560, 300}, {590, 302}, 6);
    advance(1s);
    const double moved = glm::distance(cameraPosition(), givenBack);
    EXPECT_GT(moved, 0.1) << "the drag turns the camera";
    EXPECT_LT(moved, glm::distance(givenBack, turned) / 4) << "from the view shown, not from the one before the lock";
}

} // namespace
} // namespace lm::lessons
