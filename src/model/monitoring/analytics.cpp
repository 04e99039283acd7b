#include "model/monitoring/analytics.h"

#include "foundation/util/string_util.h"
#include "foundation/util/system.h"
#include "model/config/config.h"
#include "model/monitoring/network_monitor.h"
#include "model/monitoring/piwik_tracker.h"
#include "model/records/module_info.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/runtime/settings.h"
#include "services/lang/language.h"

namespace lm {
namespace {

const Global<PiwikTracker> tracker{[] {
    const QString service = runtime::settings().analyticsUrl + '/';
    return Config::IS_DEVELOPER_MODUS() ? PiwikTracker(service, 2, "http://dev.app.lumetras.example/")
                                        : PiwikTracker(service, 3, "http://app.lumetras.example/");
}};

/// Null unless the application screen shows a module.
Ref<ModuleInfo> moduleOnShow() {
    return *ScreenData::actualScreen == ScreenData::APPLICATION() ? moduleCatalog().running : nullptr;
}

PiwikTracker& preparedTracker() {
    const User& user = User::getInstance();
    const bool isUserKnown = user.language() && (user.id() != 0 || user.institution().id != 0);
    if (Config::IS_ONLINE_VERSION() && isUserKnown) {
        tracker->setCustomVariableVisit({
            {"Institution", user.institutionName()},
            {"User Type", user.roleName()},
            {"Language", user.language()->nameCapitalized()},
            {"Lumetras Platform", System::isDesktop() ? "Desktop" : "Mobile"},
            {"Lumetras Version", Config::VERSION},
        });
        if (!user.hash().isEmpty())
            tracker->setUser(user.hash().mid(10, 12));
    }
    return *tracker;
}

bool maySend() {
    return NetworkMonitor::available() && !Config::IS_STANDALONE_APP() && !runtime::settings().analyticsUrl.isEmpty();
}

void sendEvent(const QString& action, const QString& name, const QString& category) {
    PiwikTracker& prepared = preparedTracker();
    if (maySend())
        prepared.trackEvent(Analytics::scope(), category, action, name);
}

} // namespace

void Analytics::view(const QString& value) {
    PiwikTracker& prepared = preparedTracker();
    const auto module = moduleOnShow();
    if (module)
        prepared.setCustomVariablePage({{module->name + " Version", module->version}});
    const QString name = StringUtil::capitalize(value);
    if (maySend())
        prepared.trackView(scope(), name == scope() ? QString() : name, module != nullptr);
}

void Analytics::click(const QString& value, const QString& category) {
    sendEvent("click", value, category);
}

void Analytics::action(const QString& value, const QString& category) {
    sendEvent("action", value, category);
}

QString Analytics::scope() {
    if (const auto module = moduleOnShow())
        return module->name;
    return ScreenData::actualScreen ? StringUtil::capitalize(ScreenData::actualScreen->id()) : "Lumetras";
}

} // namespace lm
