#pragma once

#include "foundation/designpatterns/cmd_generic.h"
#include "platform/core/global.h"
#include "platform/kit/navigation/screen_navigator.h"

namespace lm {

class ScreenManager;

/// The base of the shell's pages. A page is made each time it is shown and disposed when it has been left. Its hooks
/// run in this order: `init`, `onEnterBegin`, `onEnterEnd`, `onExitBegin`, `onExitEnd`, `destroy`.
class LumetraScreen : public kit::Screen {
public:
    /// Whether any page is entering or leaving.
    static bool IS_IN_TRANSITION();

    LumetraScreen();

    /// A page that answers false takes the decision over. Given a command, it keeps it and runs it once the user has
    /// agreed; otherwise it ends with the screen manager's `executePendingCommands` or `destroyPendingCommands`.
    virtual bool canExit(const Ref<CmdGeneric>& /*command*/ = nullptr) { return true; }
    /// From the end of its entering to the beginning of its leaving.
    bool entered() const { return _phase == Phase::Entered; }

protected:
    /// Builds the page, which is on the stage by now.
    virtual void init() {}
    virtual void onEnterBegin() {}
    virtual void onEnterEnd() {}
    virtual void onExitBegin() {}
    virtual void onExitEnd() {}
    /// After `onEnterBegin`, and before `onExitBegin`.
    virtual void onTransitionStart() {}
    /// Once, before `onEnterEnd`.
    virtual void onTransitionEnd() {}
    virtual void onStageResize() {}
    /// Once, when the page leaves the stage or is disposed on it.
    virtual void destroy() {}

    void initialize() override;
    void onDispose() override;

    ScreenManager& screenManager;
    /// Whether entering records a view of the screen.
    bool sendAnalyticsShowtracking = true;

private:
    enum class Phase { Created, Initialized, Entering, Entered, Exiting, Exited, Destroyed };

    void followTransitionStart();
    void followTransitionComplete();
    void leaveStage();

    Phase _phase = Phase::Created;
    Weak<kit::ScreenNavigator> _navigator;
    Weak<display::Stage> _stage;
};

/// A white page for a developer's test view.
class UnitTesting final : public LumetraScreen {
public:
    /// When it is filled at the start, this page is the first.
    static inline Global<kit::Factory<display::DisplayObject>> UNIT_TEST;

private:
    void init() override;
    void onStageResize() override;

    Ref<display::DisplayObject> _backdrop;
};

} // namespace lm
