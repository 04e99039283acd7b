/*
 * Reads the template lists of modules from XML in the storage folder and keeps them in one map,
 * keyed by language abbreviation and module id. Reading is started for a module first; until its
 * reads have finished, a lookup yields an empty list. A finished read replaces the whole entry for
 * its key, so reading a module again adds no duplicates.
 */
#include "shell/modules/module_templates.h"

#include "model/records/project_file.h"
#include "model/records/user.h"
#include "platform/codec/xml.h"
#include "platform/runtime/paths.h"
#include "services/io/text_file_handler.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/language.h"

namespace lm {
namespace {

using Templates = std::vector<Ref<TemplateFile>>;

/// By language and module id.
Global<std::map<std::pair<QString, QString>, Templates>> known;

Templates parse(const QString& text, const QString& folder, const ModuleInfo& module) {
    Templates templates;
    // An entry whose file `pathInside` does not resolve is left out; the others are still listed.
    for (const auto& entry : codec::XmlElement::parse(text.toUtf8()).select(".//template"))
        if (const auto file = runtime::pathInside(folder, entry.child("file").text()))
            templates.push_back(
                make<TemplateFile>(module, entry.child("title").text(), entry.child("description").text(), *file));
    return templates;
}

} // namespace

void ModuleTemplates::parseModuleTemplates(const Ref<ModuleInfo>& module) {
    for (const auto& language : Language::AVAILABLE_LANGUAGES()) {
        const std::pair key(language->abbreviation, module->id);
        const auto list = runtime::pathInside(FileHandler::applicationStorageDirectory("templates"),
                                              key.first + '/' + key.second + "/_templates.xml");
        if (!list || !FileHandler::fileExists(*list))
            continue;
        // The callback is tied to the module because it uses the raw `info` pointer after this
        // method has returned.
        TextFileHandler::readContentAsync(*list)->onSuccess(
            {module, [key, folder = runtime::parentPath(*list), info = module.get()](const QString& text) {
                 (*known)[key] = parse(text, folder, *info);
             }});
    }
}

Templates ModuleTemplates::getModuleTemplates(const ModuleInfo& module) {
    const auto& language = User::getInstance().language();
    // A user without a language is treated like a missing entry: both give `end()` and so an empty
    // list.
    const auto found = language ? known->find({language->abbreviation, module.id}) : known->end();
    return found == known->end() ? Templates() : found->second;
}

} // namespace lm
