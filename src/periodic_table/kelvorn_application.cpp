#include "periodic_table/kelvorn_application.h"

#include "model/config/config.h"
#include "model/records/user.h"
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/control/app_controller.h"
#include "periodic_table/control/scene_controller.h"
#include "periodic_table/lang/locale.h"
#include "periodic_table/view/main_ui.h"
#include "platform/runtime/device.h"
#include "services/lang/language.h"
#include "shell/modules/ui_containers.h"
#include "shell/stage/deep_3d_view.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::kelvorn {

namespace {

/// The platform's user has chosen a language; a program on its own follows the system.
QString wantedLanguage() {
    const auto chosen = Config::IS_STANDALONE_APP() ? nullptr : User::getInstance().language();
    if (chosen && !chosen->abbreviation.isEmpty())
        return chosen->abbreviation;
    return runtime::device().language.section('-', 0, 0);
}

} // namespace

void KelvornApplication::init() {
    AppAssets::initBitmapFonts();
    Locale::setLang(wantedLanguage());
    view->setShowStats(false);

    _appCtrl = make<AppController>();
    _sceneCtrl = make<SceneController>(view);
    _appCtrl->attachSceneController(_sceneCtrl);
    _mainUI = ui->addChild(make<MainUI>(_appCtrl));
    _isReady = true;
}

void KelvornApplication::tick() {
    if (!_isReady)
        return;
    _sceneCtrl->render();
    View3DManager::render();
}

void KelvornApplication::restart() {
    // An open information panel has switched the camera's gestures off, and only closing it switches them on again.
    if (_isReady)
        _appCtrl->hideElementInfo();
    destroy();
    init();
}

void KelvornApplication::destroy() {
    // The animation clock is the whole program's: the table's own tweens end with the objects they move, while the
    // shell's (a banner's fade, a dialog's) must run on.
    release();
}

void KelvornApplication::release() {
    _isReady = false;
    disposeAndClear(_sceneCtrl);
    disposeAndClear(_mainUI);
    disposeAndClear(_appCtrl);
    AppAssets::disposeBitmapFonts();
}

void KelvornApplication::onDispose() {
    release();
    ApplicationModule::onDispose();
}

} // namespace lm::kelvorn
