#pragma once

#include "foundation/designpatterns/cmd_generic.h"
#include "model/records/screen_data.h"

namespace lm::display {
class NativeStage;
}

namespace lm {

class ApplicationModule;
class LumetraRoot;
class LumetraScreen;

/// The one way to change the screen. A change is pending until the running module, and then the user (when work would
/// be lost) or the screen on show, have agreed; a newer request replaces it.
class ScreenManager final : public Object {
public:
    /// Starts the GPU stage handler and registers the screens. Later calls do nothing.
    static void init(display::NativeStage& stage, Callback<> initCallback = {}, Callback<double> progressCallback = {});
    static ScreenManager& getInstance() { return singleton<ScreenManager>(); }
    /// Null before the first change.
    static Ref<ScreenData> actualScreen() { return ScreenData::actualScreen.get(); }
    static void setFirstScreen();

    /// Asking for the application screen while it shows loads its module anew.
    void setScreen(const Ref<ScreenData>& target);
    /// For a caller that has already had `activeScreenCanExit` answered: the screen is not asked again, and
    /// `beforeChange` runs only once nothing can stop the change any more.
    void leaveScreenFor(const Ref<ScreenData>& target, Callback<> beforeChange);
    /// With too short a history the screen stays.
    void goBack(int steps = 1);
    /// The screens that `goBack` leads through, oldest first.
    const std::vector<Ref<ScreenData>>& history() const { return _history; }

    /// For a screen that answered false to `canExit`, once it has decided.
    void executePendingCommands();
    void destroyPendingCommands();

    /// Null before the first screen.
    Ref<LumetraScreen> activeScreen() const;
    /// False without a screen.
    bool activeScreenCanExit(const Ref<CmdGeneric>& command = nullptr) const;

    void hideBackground(bool withTween = true);
    void showBackground();
    bool canShowHelpMode() const { return actualScreen() != ScreenData::LOGIN(); }

private:
    struct Change {
        Ref<ScreenData> target;
        Callback<> beforeChange;
        bool hasScreenAgreed = false;
    };

    /// The module on the page on show, which has a say in every change.
    ApplicationModule* hostedModule() const;
    void onRootReady(const Ref<LumetraRoot>& root);
    void request(std::optional<Change> change);
    void checkExit();
    void askToSave();
    void changeScreen(const Ref<ScreenData>& target);
    void setUpMenuBar(const ScreenData& target);
    void updateHistory(const Ref<ScreenData>& target, bool replacesLatest);

    bool _isInitialized = false;
    Callback<> _initCallback;
    Weak<LumetraRoot> _root;
    std::vector<Ref<ScreenData>> _history;
    std::optional<Change> _pending;
};

struct ScreenDataFactory {
    ScreenDataFactory() = delete;

    /// The screens of this build, in the order in which they are registered.
    static std::vector<Ref<ScreenData>> getScreenDatas();
};

} // namespace lm
