#pragma once

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/path.h"
#include "lists/apps_tile_list.h"
#include "lists/files_tile_list.h"
#include "lists/tiles/module_renderers.h"
#include "lists/tiles/tile_grid.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/lm_file.h"
#include "platform/codec/json.h"
#include "platform/runtime/files.h"
#include "platform/runtime/settings.h"
#include "screens/legal/tou.h"
#include "screens/login/login_view.h"
#include "screens/pages/files_header.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "shell/menubar/ui_main_menubar.h"
#include "shell/modules/application_module.h"
#include "shell/modules/apps_handler.h"
#include "shell/navigation/application_screen.h"
#include "shell/navigation/screen_manager.h"
#include "support/fake_machine.h"
#include "support/find.h"
#include "support/local_service.h"
#include "support/shell/shell_harness.h"

namespace lm::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The platform edition against the real service, which offers the sample module as a library. Everything goes in as
/// a user's clicks and keys.
class PlatformFixture : public ShellHarness {
public:
    PlatformFixture() {
        service.publish("modules/sample.json", codec::jsonText(sampleRecord()).toUtf8());
        service.publish("modules/sample.lib", sampleLibrary());
    }

    static Value sampleRecord() {
        return Value::map({{"id", 7},
                           {"name_identifier", "org.example.sample"},
                           {"name", "Sample"},
                           {"class_name", "sample.Main"},
                           {"extension", "smp"},
                           {"version", "2.0"},
                           {"status", "released"},
                           {"creates_projects", true},
                           {"has_templates", true}});
    }

    /// At the login page, with the service reachable. Unless it keeps watching, the network monitor stops there:
    /// virtual time runs ahead of the real service, so a ping could seem to go unanswered.
    void startOnline(bool keepsWatching = false) {
        runtime::settings().serviceUrl = service.url();
        Path::setDomainServices(service.url());
        startPlatform();
        ASSERT_TRUE(waitUntil(NetworkMonitor::available));
        if (!keepsWatching)
            NetworkMonitor::stop();
        settle();
    }

    /// Waits for the service's answer and the change of page that follows.
    [[nodiscard]] bool awaitPage(const QString& id) {
        const bool reached = waitUntil([&] { return shown() == id && !BusyIndicator::isOpen(); });
        settle();
        return reached && shown() == id;
    }
    [[nodiscard]] bool awaitAlert() {
        return waitUntil([] { return Modal::current() != nullptr; }) && (settle(), true);
    }

    void logIn(const QString& user, const QString& password) {
        LoginView& form = loginView();
        click(form.inputUser());
        press(Key::A, {.control = true});
        type(user);
        click(form.inputPassword());
        press(Key::A, {.control = true});
        type(password);
        press(Key::Enter);
    }
    /// Through the terms too, when they are due. Her profile may have given her another name to log in with.
    void logInAsAda(const QString& login = LocalService::User) {
        logIn(login, LocalService::Password);
        ASSERT_TRUE(waitUntil([] { return shown() != "login"; }));
        if (shown() == "tou")
            acceptTerms();
        ASSERT_TRUE(awaitPage("apps"));
    }
    /// Once the documents have arrived.
    void acceptTerms() {
        ASSERT_TRUE(waitUntil([this] { return find<TOU>(stage()) != nullptr; }));
        settle();
        const auto terms = find<TOU>(stage());
        click(find<kit::Check>(*terms));
        click(findButton(*terms, "OK"));
    }

    /// The tile of a listed module on the apps page.
    kit::Control& tile(const QString& moduleName) {
        const auto& modules = AppsHandler::modules();
        const auto listed = std::ranges::find(modules, moduleName, [](const auto& module) { return module->name; });
        const int index = static_cast<int>(listed - modules.begin());
        return find<AppsTileList>(stage())->list()->rendererAt(index)->control();
    }
    void openModuleByTile(const QString& moduleName = "Sample") {
        click(tile(moduleName));
        ASSERT_TRUE(waitUntil([] { return ApplicationModule::instance() && ApplicationScreen::IS_ACTIVE(); }));
        settle();
        ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen(); }));
        advance(1000ms);
    }

    void answer(const QString& label) {
        ASSERT_TRUE(Modal::current()) << "Nothing asks";
        click(findButton(*Modal::current(), label));
        settle();
    }

    /// Saves the running sample module's work to the service under that name.
    /// Saves the running module's project into that file, as the save dialog would be answered.
    void saveLocally(const QString& path) {
        fakeDesktop().choices = {path};
        press(Key::S, {.control = true});
        settle();
        answer(Word::SAVE_LOCAL());
        ASSERT_TRUE(waitUntil([&] { return runtime::exists(path); }));
    }

    void saveToCloud(const QString& name) {
        press(Key::S, {.control = true});
        settle();
        answer(Word::SAVE_TO_CLOUD());
        // A project that has been saved before is kept, and the work goes into a new one.
        if (dialogText().find(Message::OVERWRITE_FILE_OR_NOT().toStdString()) != std::string::npos)
            answer(Word::NO());
        advance(500ms);
        type(name);
        press(Key::Enter);
        advance(1s);
        ASSERT_TRUE(waitUntil([] { return !BusyIndicator::isOpen() && !Modal::current(); }));
        settle();
    }

    /// Picks a module in the files page's column.
    void chooseModule(const QString& name) {
        for (const auto& row : findAll<ModulesListItemRenderer>(stage()))
            if (row->speech() == name)
                return click(row);
        FAIL() << "No module " << name.toStdString();
    }

    /// The names on the files page, in the order shown.
    QStringList fileNames() {
        QStringList names;
        const auto grid = find<FilesTileList>(stage());
        for (int index = 0; grid && index < grid->list().itemCount(); ++index)
            names << grid->list().dataProvider()->itemAt<LMFile>(index)->name();
        return names;
    }
    kit::Control& fileTile(int index) { return find<FilesTileList>(stage())->list().rendererAt(index)->control(); }
    FilesHeader& filesHeader() { return *find<FilesHeader>(stage()); }
    /// Waits for the files page's list to settle.
    [[nodiscard]] bool awaitFiles(qsizetype count) {
        const bool listed = waitUntil([&] { return fileNames().size() == count && !BusyIndicator::isOpen(); });
        advance(1s);
        return listed;
    }

    LoginView& loginView() { return *find<LoginView>(stage()); }
    static std::string dialogText() {
        return Modal::current() ? visibleTexts(*Modal::current()).join(' ').toStdString() : std::string();
    }
    static QString shown() { return ScreenManager::actualScreen() ? ScreenManager::actualScreen()->id() : QString(); }
    static UIMainMenubar& bar() { return LumetraTabBar::getInstance()->menubar(); }

    LocalService service;
};

} // namespace lm::test
