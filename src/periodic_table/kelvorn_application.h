#pragma once

#include "shell/modules/application_module.h"

namespace lm::kelvorn {

class AppController;
class MainUI;
class SceneController;

/// The periodic table as the shell sees it. It has no projects, so there is never anything to save.
class KelvornApplication : public ApplicationModule {
public:
    static inline const QString VERSION = QStringLiteral("1.1.012");

    /// All three are null before `init` and after `destroy`.
    const Ref<AppController>& appCtrl() const { return _appCtrl; }
    const Ref<SceneController>& sceneCtrl() const { return _sceneCtrl; }
    const Ref<MainUI>& mainUI() const { return _mainUI; }

    void tick() override;
    void restart() override;
    void destroy() override;
    bool needsSaveBeforeExit() const override { return false; }

protected:
    /// Chooses the language, which then stays, and builds everything.
    void init() override;
    void markAsSaved() override {}
    void onDispose() override;

private:
    void release();

    Ref<AppController> _appCtrl;
    Ref<SceneController> _sceneCtrl;
    Ref<MainUI> _mainUI;
    bool _isReady = false;
};

} // namespace lm::kelvorn
