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

} // namespace
} // namespace lm::lessons
