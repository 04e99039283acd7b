/*
 * Sets up gesture recognition by handing the shared touch manager an input adapter, a hit tester
 * and the adapters that explain each kind of tree. The hit tester is kept in a global, which also
 * marks that one has been installed.
 */
#include "viewmanager/gestures/gesture_handler.h"

#include "platform/core/global.h"
#include "platform/gestures/touch_manager.h"
#include "viewmanager/gestures/display_list_adapters.h"
#include "viewmanager/gestures/hit_testers.h"
#include "viewmanager/gestures/native_input_adapter.h"

namespace lm {
namespace {

constexpr int HIT_TESTER_PRIORITY = 10;

Global<Ref<gestures::HitTester>> installedHitTester;

} // namespace

void GestureHandler::init(display::NativeStage& stage, display::GpuStage* stage2D, bool handleTouchEvents,
                          bool handleMouseEvents) {
    gestures::TouchManager& touches = gestures::touchManager();
    if (!touches.inputAdapter())
        touches.setInputAdapter(make<NativeInputAdapter>(stage, handleTouchEvents, handleMouseEvents));
    // Only the call that installs the hit tester looks at `stage2D`; a 2D stage passed later is
    // ignored.
    if (!hitTester()) {
        if (stage2D) {
            installedHitTester = make<StelkDeepTouchHitTester>(*stage2D);
            // The 2D interface has a tree of its own, which needs an adapter only when there is
            // such a stage.
            touches.addDisplayListAdapter(make<gestures::DisplayTreeAdapter>());
        } else {
            installedHitTester = make<Deep3DTouchHitTester>();
        }
        touches.addHitTester(hitTester(), HIT_TESTER_PRIORITY);
    }
    touches.addDisplayListAdapter(make<View3DDisplayListAdapter>());
    touches.addDisplayListAdapter(make<Deep3DDisplayListAdapter>());
}

const Ref<gestures::HitTester>& GestureHandler::hitTester() {
    return installedHitTester.get();
}

} // namespace lm
