#include "foundation/designpatterns/notification_center.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/controller/app_controller.h"
#include "lessons/module/praxel_module.h"
#include "lessons/view/main_ui.h"
#include "lessons/view/player_switch.h"
#include "model/events/lpl_event.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "support/shell/shell_harness.h"
#include "viewmanager/view_3d_manager.h"

#include <QDirIterator>

namespace lm::lessons {
namespace {

constexpr Notification ON_LPL_CHOOSER_SELECT{"ON_LPL_CHOOSER_SELECT"};

/// The sample module in the whole program, bars and labels and all, with the atom shown.
struct CameraDrag : test::ShellHarness {
    CameraDrag() {
        const QString root = SAMPLE_LESSONS "/resources";
        runtime::makeDirectory(storagePath("resources"));
        for (QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
            const QStringList parts = QDir(root).relativeFilePath(files.next()).split('/');
            const QStringList version = parts[2].split('.');
            runtime::writeFile(
                storagePath("resources/" + QStringList{parts[0], version[0], version[1], parts[1]}.join("$$")),
                runtime::readFile(files.filePath()));
        }
        auto info = describe(moduleClass<PraxelModule>());
        info->id = "praxel";
        start(info, true);
        LPLModelChooser::close();
        auto& praxel = module<PraxelModule>();
        bool loaded = false;
        praxel.on(LPLEvent::LPL_LOADED, Owner::none(), [&loaded] { loaded = true; });
        NotificationCenter::dispatchEvent(
            {}, ON_LPL_CHOOSER_SELECT,
            Ref<Object>(praxel.appController()->modelManager().getAsset("praxel.female.atom")));
        EXPECT_TRUE(advanceUntil([&] { return loaded; }, 20s));
        praxel.offAll(Owner::none());
        // The camera's fit to the new model runs to its end.
        advance(3s);
    }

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
