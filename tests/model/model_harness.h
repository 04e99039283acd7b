#pragma once

#include "model/hooks.h"
#include "model/records/module_info.h"
#include "platform/codec/json.h"
#include "support/harness.h"

namespace lm::test {

/// The harness, with a record of what the model asks of the dialogs and the web API.
struct ModelHarness : Harness {
    ModelHarness() {
        ModelHooks& hooks = modelHooks();
        hooks.alert = {Owner::none(), [this](const QString& text) { asked << "alert " + text; }};
        hooks.pushToast = [this](const QString& text) {
            asked << "toast " + text;
            return 7;
        };
        hooks.removeToast = {Owner::none(), [this](int id) { asked << "remove toast " + QString::number(id); }};
        hooks.showAuthenticationPanel = {Owner::none(), [this] { asked << "authenticate"; }};
        hooks.cancelLegacyRequests = {Owner::none(), [this] { asked << "cancel legacy"; }};
        hooks.postErrorReport = {Owner::none(), [this](const QString& title) { asked << "report " + title; }};
    }

    /// Makes this a single-module build.
    static Ref<ModuleInfo> buildInModule() {
        const auto module = make<ModuleInfo>();
        module->id = "org.example.table";
        module->type = [] { return nullptr; };
        return moduleCatalog().mainModule = module;
    }

    static Value json(const char* text) { return codec::parseJson(text); }

    QStringList asked;
};

} // namespace lm::test
