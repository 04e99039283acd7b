/*
 * Carries out the steps of the start-up. Each `init` starts its work and reports the end through
 * `completeWithSuccess`: at once, after a delay, or from a callback. Only the loading of languages
 * has a path that ends in an error.
 */
#include "shell/startup/app_initializers.h"

#include "foundation/util/log.h"
#include "input/accessibility/accessibility.h"
#include "input/virtual_mouse/virtual_mouse_controller.h"
#include "model/records/class_aliases.h"
#include "platform/runtime/window/graphics.h"
#include "shell/help/help.h"
#include "shell/hooks.h"
#include "shell/lumetra.h"
#include "shell/navigation/screen_manager.h"
#include "shell/startup/startup_commands.h"
#include "theme/lumetras_fonts.h"

namespace lm {

void ClassesAndClassAliases::init() {
    for (const auto& registration : shellHooks().registerAnimationAliases)
        registration();
    registerModelClassAliases();
    for (const auto& registration : shellHooks().registerLessonAliases)
        registration();
    setProgress(1);
    after(100ms, &Initializer::completeWithSuccess);
}

void FilesInitializer::init() {
    Lumetra::_debug("Copy files and folders...");
    // The command holds itself until it is done, so nothing here needs to keep it.
    make<CMDCopyFilesAndFolders>(Callback<>(this, &Initializer::completeWithSuccess),
                                 Callback<double>(this, &Initializer::setProgress))
        ->execute();
}

void LanguagesLoader::init() {
    Lumetra::_debug("Load Languages...");
    // This one finishes inside `execute`: one of the two handlers has been called by the time it
    // returns.
    make<CMDLoadLanguageFiles>(Callback<>(this, &Initializer::completeWithSuccess),
                               Callback<QString>(this, &LanguagesLoader::onLoadError))
        ->execute();
}

void LanguagesLoader::onLoadError(const QString& text) {
    completeWithError(text);
    Log::error("LanguagesLoader.onLoadError()", text);
    Lumetra::_debug("LanguagesLoader.onLoadError()");
}

void GpuStageInitializer::init() {
    Lumetra::_debug("Init the GPU stage...");
    // `STAGE` is dereferenced only when the timer fires, so it has to be filled by then, not when
    // `init` runs.
    after(2000ms, [this] {
        ScreenManager::init(**Lumetra::STAGE, {this, &GpuStageInitializer::onScreensReady},
                            {this, &Initializer::setProgress});
    });
    // What needs no stage is done during the wait.
    after(0ms, [] {
        runtime::graphicsInfo();
        LumetrasFonts::registerFonts();
    });
}

void GpuStageInitializer::onScreensReady() {
    setProgress(1);
    // Full progress is reported a second before the step ends.
    after(1000ms, &Initializer::completeWithSuccess);
}

// This step and the two below do all their work in the call, and so report success as soon as it
// returns.
void AccessibilityInitializer::init() {
    Accessibility::init();
    completeWithSuccess();
}

void VirtualMouseInitializer::init() {
    VirtualMouseController::init();
    completeWithSuccess();
}

void HelpInitializer::init() {
    Help::init();
    completeWithSuccess();
}

} // namespace lm
