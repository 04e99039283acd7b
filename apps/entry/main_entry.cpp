/*
 * Brings the program up in stages. The constructor fills the libraries' hooks, construct()
 * prepares the window and shows the splash, and 10 ms later startShell() adds the shell. Events
 * heard on the native stage then end the start-up, with or without a graphics context, through
 * endStartUp(), which fades the splash out once and lowers the frame rate from 60 to 30.
 */
#include "entry/main_entry.h"

#include "entry/wiring.h"
#include "foundation/tween/tween.h"
#include "foundation/util/system.h"
#include "model/config/config.h"
#include "platform/core/frames.h"
#include "platform/display/texture/texture.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"
#include "shell/lumetra.h"
#include "shell/modules/apps_handler.h"
#include "shell/startup/no_graphics_notice.h"
#include "shell/startup/splash.h"
#include "theme/palette.h"

namespace lm {

using display::nativeStage;

Main::Main() {
    wireLibraries();
}

void Main::setMainModuleInfo(Ref<ModuleInfo> module) {
    if (_mainModuleInfo)
        throw Error("Main ModuleInfo can be setted only once!");
    _mainModuleInfo = std::move(module);
}

void Main::construct() {
    Sprite::construct();
    nativeStage().setColor(palette::Navy);
    frames().setRate(60);

    // The splash shows the window at once, and it should not jump afterwards.
    runtime::Window& window = nativeStage().window();
    window.setIcon(display::Texture::fromFile(":/images/shell/lumetras-icon.svg")->toImage());
    if (!MobileUtil::isTablet())
        window.setBounds(Config::storedWindowBounds());

    // The folder is chosen here, so a subclass must have set its module by now: "splash" with a
    // module, "splash/platform" without.
    _splash = addChild(make<Splash>(runtime::installationPath(_mainModuleInfo ? "splash" : "splash/platform")));
    nativeStage().on(Lumetra::ON_APP_INIT, this, &Main::endStartUp);
    nativeStage().on(Lumetra::NO_GPU_CONTEXT, this, &Main::onNoGpuContext);
    // Progress may still arrive after the fade has cleared _splash, hence the null check.
    nativeStage().on(ProgressEvent::PROGRESS, this, [this](double fraction) {
        if (_splash)
            _splash->progressbar().setProgress(fraction);
    });
    // The listeners above are in place before the shell is created, so they can hear its first
    // events.
    after(10ms, &Main::startShell);
}

void Main::startShell() {
    if (_mainModuleInfo)
        AppsHandler::initStandaloneApplication(_mainModuleInfo);
    // Index 0 puts the shell beneath the splash, which keeps covering it until the fade ends.
    addChildAt(ref(&Lumetra::getInstance()), 0);
}

void Main::endStartUp() {
    nativeStage().window().activate();
    // A second call still activates the window but starts no second fade on a splash that may
    // already be null.
    if (std::exchange(_isFading, true))
        return;
    const Callback<> removeSplash(this, [this] {
        disposeAndClear(_splash);
        frames().setRate(30);
    });
    Tween::doTween(_splash, {.values = {{"alpha", 0}}, .onComplete = removeSplash}, 8);
}

void Main::onNoGpuContext() {
    addChildAt(make<NoGraphicsNotice>(), 0);
    endStartUp();
}

int runProgram(int& argc, char** argv, const std::function<Ref<Main>()>& makeEntry) {
    return runtime::Application(argc, argv).run([&] { nativeStage().addChild(makeEntry()); });
}

} // namespace lm
