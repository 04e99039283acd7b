/*
 * Turns the navigator's transition events into the page's hooks, steered by a phase that only
 * moves forward. Both pages of a transition hear the same events, and each picks its branch by its
 * own phase: the start that makes an initialized page enter makes an entered one leave. Leaving
 * the stage or being disposed leads to `destroy`, once, and only if the page was initialized.
 */
#include "shell/navigation/lumetra_screen.h"

#include "model/monitoring/tracking.h"
#include "platform/core/errors.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "shell/navigation/screen_manager.h"

namespace lm {
namespace {

Global<bool> isInTransition;

} // namespace

bool LumetraScreen::IS_IN_TRANSITION() {
    return isInTransition;
}

LumetraScreen::LumetraScreen() : screenManager(ScreenManager::getInstance()) {
    on(REMOVED_FROM_STAGE, this, &LumetraScreen::leaveStage);
}

void LumetraScreen::initialize() {
    Screen::initialize();
    _phase = Phase::Initialized;
    // Remembered, so that `leaveStage` can unsubscribe from the same stage later.
    _stage = stage();
    _stage->on(display::Stage::RESIZE, this, &LumetraScreen::onStageResize);
    init();
    _navigator = owner();
    if (_navigator) {
        _navigator->on(kit::ScreenNavigator::TRANSITION_START, this, &LumetraScreen::followTransitionStart);
        _navigator->on(kit::ScreenNavigator::TRANSITION_COMPLETE, this, &LumetraScreen::followTransitionComplete);
    }
}

// The hooks are guarded because the other page of the transition has yet to hear of it.
void LumetraScreen::followTransitionStart() {
    if (_phase == Phase::Initialized) {
        _phase = Phase::Entering;
        isInTransition = true;
        guarded([this] { onEnterBegin(); });
        guarded([this] { onTransitionStart(); });
    } else if (_phase == Phase::Entered) {
        // Runs while the phase is still `Entered`, so `entered()` is true in this hook and false
        // in `onExitBegin`.
        guarded([this] { onTransitionStart(); });
        _phase = Phase::Exiting;
        isInTransition = true;
        guarded([this] { onExitBegin(); });
    }
}

void LumetraScreen::followTransitionComplete() {
    if (_phase == Phase::Entering) {
        guarded([this] { onTransitionEnd(); });
        // Set before `onEnterEnd`, in which `entered()` must already be true.
        _phase = Phase::Entered;
        isInTransition = false;
        // Read before the hook, because `onEnterEnd` may move on to another screen, and the view
        // to record is that of this one.
        const auto shown = ScreenManager::actualScreen();
        guarded([this] { onEnterEnd(); });
        if (sendAnalyticsShowtracking && shown)
            trackView(shown->id());
    } else if (_phase == Phase::Exiting) {
        _phase = Phase::Exited;
        isInTransition = false;
        guarded([this] { onExitEnd(); });
    }
}

void LumetraScreen::leaveStage() {
    // The exchange marks the page before `destroy` runs, so the second call, from `onDispose`,
    // returns at once.
    if (_phase == Phase::Created || std::exchange(_phase, Phase::Destroyed) == Phase::Destroyed)
        return;
    if (_navigator)
        _navigator->offAll(this);
    if (_stage)
        _stage->off(display::Stage::RESIZE, this);
    guarded([this] { destroy(); });
}

void LumetraScreen::onDispose() {
    leaveStage();
    Screen::onDispose();
}

void UnitTesting::init() {
    _backdrop = addChild(make<display::Quad>(1, 1, 0xFFFFFF));
    // The backdrop is made 1 by 1 and gets its real size here.
    onStageResize();
    if (UNIT_TEST)
        addChild(UNIT_TEST.get()());
}

void UnitTesting::onStageResize() {
    _backdrop->setSize(stage()->stageWidth(), stage()->stageHeight());
}

} // namespace lm
