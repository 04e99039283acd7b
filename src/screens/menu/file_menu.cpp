/*
 * Builds the file menu from the state of the running module and carries out what the user picks.
 * Each time the main page is built, it lists the standard entries that apply, lets the module
 * change them and drops the inactive ones. A pick goes to the entry's own handler if it has one,
 * otherwise its id selects another page, a background switch or an action on the module. The open
 * callout is remembered for the whole program, so that opening a menu can close the one before it.
 */
#include "screens/menu/file_menu.h"

#include "controls/buttons/icon_buttons.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "model/records/module_info.h"
#include "model/records/project_file.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/popups/callout.h"
#include "projects/flows/open_commands.h"
#include "projects/flows/save_commands.h"
#include "projects/pictures/print_screen_handler.h"
#include "projects/project_details.h"
#include "screens/menu/interaction_mode.h"
#include "screens/menu/option_pages.h"
#include "services/lang/term.h"
#include "shell/modules/application_module.h"
#include "shell/modules/apps_handler.h"
#include "shell/stage/deep_3d_view.h"

namespace lm {

namespace {

// Weak, so that it does not keep a closed callout alive.
Global<Weak<kit::Callout>> openCallout;

// The entries in their order on the page. A running or unsaved recording takes away whatever would
// replace the project or start another recording; saving stays if the module offers it.
std::vector<FileMenuItemData> standardEntries(const ApplicationModule& module) {
    const ModuleInfo& info = *module.appInfo();
    const auto& project = module.projectFile();
    const bool isPlayer = info.fileTypeId == AppsHandler::PLAYER_ID();
    const bool isIdle = !module.isRecording() && !module.hasUnsavedRecording();
    // Also guards the uses of the project below: it is false when there is none.
    const bool isStored = project && info.createsProjects && project->isExistentFile();
    const bool saves = module.offersSave();
    // A template qualifies without being a stored file, while another project must be stored and
    // allow saving.
    const bool savesAs = isIdle && project && (project->isTemplate || (isStored && project->allowSaving()));
    // A module that offers neither way of saving gets no entries for new or other projects either.
    const bool opens = isIdle && (saves || savesAs);

    std::vector<FileMenuItemData> entries;
    const auto list = [&](bool isListed, const QString& id, const QString& label, const QString& icon) {
        if (isListed)
            entries.push_back({id, label, makeIcon(icon), {}});
    };
    list(opens && !isPlayer, "new", term("NEW"), "sb-new-up");
    list(opens, "open", term("OPEN") + "...", "sb-open-up");
    list(opens && info.hasTemplates(), "template", term("OPEN_TEMPLATE"), "sb-open-up");
    list(saves, "save", (isIdle ? term("SAVE") : term("SAVE_ANIMATION")) + "...", "sb-save-up");
    list(savesAs, "save-as", term("SAVE_AS"), "sb-save-up");
    list(isIdle && info.createsAnimations, "record", term("RECORD_ANIMATION") + "...", "sb-recorder-up");
    list(true, "screenshot", term("TAKE_SCREENSHOT"), "sb-screenshot-up");
    list(isStored, "info", term("PROJECT_DETAILS"), "sb-info-up");
    list(info.hasHelpURL(), "help", term("HELP"), "sb-help-up");
    list(true, "interaction-mode", term("INTERACTION_MODE"), InteractionMode::current().upIcon());
    list(true, "about", term("ABOUT"), "icon-info");
    return entries;
}

// Tells the user when it refuses. A true result also means that there is a project, which save
// relies on when it asks for the owner.
bool checkEditable(const ApplicationModule& module) {
    const bool isEditable = module.projectFile() && module.projectFile()->allowSaving();
    if (!isEditable)
        Modal::alert(term("FILE_IS_NOT_EDITABLE"));
    return isEditable;
}

void saveAs(ApplicationModule& module) {
    if (checkEditable(module))
        make<CMDSaveProjectAs>()->execute();
}

void save(ApplicationModule& module) {
    if (!checkEditable(module))
        return;
    // Ownership is decided first: another user's project goes to save-as, and only for the owner
    // does an unsaved recording come before the project itself.
    if (!module.projectFile()->loggedUserIsOwner())
        saveAs(module);
    else if (module.hasUnsavedRecording())
        module.saveRecording();
    else
        make<CMDSaveRunningProject>()->execute();
}

// Gives a command without arguments the signature that the table of actions needs; the module goes
// unused.
template <class Command>
void run(ApplicationModule&) {
    make<Command>()->execute();
}

/// What the entries do that close the menu.
void perform(const QString& id, ApplicationModule& module) {
    using Module = ApplicationModule&;
    // Plain function pointers, so the lambdas here cannot capture anything; what they need must
    // come through the module.
    static const std::map<QString, void (*)(Module)> actions{
        {"new", run<CMDCreateNewProject>},
        {"open", run<CMDOpenFileChooser>},
        {"template", run<CMDOpenTemplatesOrNewProject>},
        {"save", save},
        {"save-as", saveAs},
        {"record",
         [](Module m) { NotificationCenter::dispatchEvent(&m, NotificationCenter::START_ANIMATION_RECORDING); }},
        {"screenshot", [](Module) { PrintScreenHandler::makeScreenShot(); }},
        {"info", [](Module) { ProjectDetails::show(); }},
        {"help", [](Module m) { m.appInfo()->navigateToHelp(); }},
        {"about", [](Module m) { Modal::alert(m.appInfo()->name + ", v." + m.version() + "\n"); }},
    };
    // A module may add ids of its own. One without a handler that is not in the table does nothing
    // beyond closing the menu.
    if (const auto action = actions.find(id); action != actions.end())
        action->second(module);
}

} // namespace

void FileMenuCallout::show(const Ref<display::DisplayObject>& anchor, const Callback<>& onClosed) {
    if (!ApplicationModule::instance())
        return;
    // Must run before openCallout is overwritten, or the earlier menu could no longer be reached
    // from here.
    close();
    const auto pages = make<kit::ScreenNavigator>();
    // Both pages are registered before showMenu, which shows the main one at once.
    pages->addScreen<FileMenuScreen>(MenuPages::MAIN);
    pages->addScreen<InteractionModeOptionsListScreen>(MenuPages::INTERACTION_MODES);
    openCallout = showMenu(pages, *anchor, onClosed);
}

void FileMenuCallout::close() {
    if (const auto callout = openCallout.get().lock())
        callout->close();
}

FileMenuScreen::FileMenuScreen() {
    if (auto* module = ApplicationModule::instance()) {
        _entries = standardEntries(*module);
        module->openFileMenu(_entries);
        // Done after the module's turn, so it can hide a standard entry by making it inactive.
        std::erase_if(_entries, [](const FileMenuItemData& entry) { return !entry.isActive; });
    }
    OptionList::Options options;
    // One option per entry, in the same order: choose uses the list's index directly on _entries,
    // so the two must not drift apart.
    for (const auto& entry : _entries) {
        options.push_back(make<CalloutListItem>(entry.label));
        options.back()->iconObject = entry.icon;
    }
    setOptions(options);
    list().setMinSize(460 * uiScale(), 352 * uiScale());
}

void FileMenuScreen::choose(int index) {
    const FileMenuItemData& entry = _entries.at(index);
    // Clears the selection so that the same entry can be picked again while the menu stays open.
    // The change to -1 is not reported as a choice.
    list().setSelectedIndex(-1);
    if (entry.clickHandler) {
        FileMenuCallout::close();
        entry.clickHandler();
    } else if (entry.id == "interaction-mode") {
        showPage(MenuPages::INTERACTION_MODES);
    } else if (entry.id == "switch-background") {
        // Leaves the menu open, so backgrounds can be switched repeatedly; without a 3D view
        // nothing happens.
        if (auto* view = Deep3DView::instance())
            view->switchBackground();
    } else {
        FileMenuCallout::close();
        // The reference keeps the module alive while its action runs.
        if (const auto module = ref(ApplicationModule::instance()))
            perform(entry.id, *module);
    }
}

} // namespace lm
