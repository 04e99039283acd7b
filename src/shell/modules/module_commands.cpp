/*
 * Opens a module on the application screen, leaves it again with an offer to save, and keeps the
 * file with which the system invoked the program. Both ways of leaving end in goBack(). The
 * waiting file lives in clickedFile until reset() clears it, so each further invocation tries it
 * again.
 */
#include "shell/modules/module_commands.h"

#include "dialogs/modals/modal.h"
#include "input/accessibility/accessibility.h"
#include "input/speech/text_to_speech.h"
#include "model/monitoring/tracking.h"
#include "services/kiln_zephyr_wrappers/app_invokation.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/lumetra.h"
#include "shell/modules/application_module.h"
#include "shell/navigation/application_screen.h"
#include "shell/navigation/screen_manager.h"

namespace lm {
namespace {

Global<QString> clickedFile;

void goBack() {
    ScreenManager::getInstance().goBack();
}

void saveAndGoBack() {
    ApplicationModule* module = ApplicationModule::instance();
    // Going back is handed to saveProject() as its callback, so that leaving waits for the save. A
    // module that creates no projects is left at once.
    if (module && module->appInfo()->createsProjects)
        module->saveProject(&goBack);
    else
        goBack();
}

void onInvocation(const QStringList& arguments) {
    // A new file replaces the waiting one only if it exists and no project is pending.
    if (!arguments.isEmpty() && FileHandler::fileExists(arguments.front()) && !shellHooks().hasPendingProject())
        clickedFile = arguments.front();
    // This also runs when the arguments held no usable file, which gives a file that was waiting
    // another chance.
    if (!clickedFile->isEmpty() && Lumetra::CAN_BE_INVOKED_BY_EXTERNAL_FILES())
        shellHooks().openProjectFile(ApplicationInvokation::CLICKED_FILE());
}

} // namespace

CMDOpenModule::CMDOpenModule(Ref<ModuleInfo> module, Value properties)
    : _module(std::move(module)), _properties(std::move(properties)) {}

void CMDOpenModule::execute() {
    const Ref<ModuleInfo> module = _module;
    if (!module)
        return;
    // The module and its properties are put in place first, because setScreen() brings up the
    // screen that uses them.
    ApplicationScreen::APP_INFO = module;
    Deep3DView::instance()->resetCameraController();
    ScreenData::APPLICATION()->screenProperties = Value::map({{"moduleProperties", _properties}});
    ScreenManager::getInstance().setScreen(ScreenData::APPLICATION());
    trackAction("open-module-" + module->id);
    if (Accessibility::SPEAK_ON_BUTTON_CLICK_FOCUS())
        speak(term("SPEECH::OPENING_MODULE_$", module->name));
    destroy();
}

void CMDOpenModule::onDispose() {
    // Without its module, a further execute() returns at once.
    _module = nullptr;
    CmdGeneric::onDispose();
}

void CMDExitApplicationModule::execute(Callback<>) {
    if (const ApplicationModule* module = ApplicationModule::instance(); module && !module->needsSaveBeforeExit())
        return goBack();
    Modal::confirm(Message::ASK_SAVE_BEFORE_CLOSING(), &saveAndGoBack, &goBack, {}, Word::YES().toUpper(),
                   Word::NO().toUpper());
}

void ApplicationInvokation::init() {
    AppInvokation::setInvokationHandler(&onInvocation);
}

QString ApplicationInvokation::CLICKED_FILE() {
    return *clickedFile;
}

void ApplicationInvokation::reset() {
    clickedFile->clear();
}

} // namespace lm
