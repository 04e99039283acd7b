#pragma once

#include "model/records/module_info.h"

namespace lm {

class TemplateFile;

/// The project templates of each listed module, by language. They are read from the storage folder in the background,
/// and so become known a little after the module list.
struct ModuleTemplates {
    ModuleTemplates() = delete;

    static void parseModuleTemplates(const Ref<ModuleInfo>& module);
    /// In the user's language.
    static std::vector<Ref<TemplateFile>> getModuleTemplates(const ModuleInfo& module);
    static bool hasModuleTemplates(const ModuleInfo& module) { return !getModuleTemplates(module).empty(); }
};

} // namespace lm
