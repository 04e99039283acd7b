/*
 * Reads the version from a module's class description and holds the one shared table of classes by
 * name.
 */
#include "shell/modules/module_class.h"

#include "platform/core/global.h"

namespace lm {

QString versionOf(const ModuleClass& type) {
    const auto* definition = type.target<ModuleDefinition>();
    return definition ? definition->version : "0.1";
}

ModuleClasses& builtInModuleClasses() {
    static Global<ModuleClasses> classes;
    return classes;
}

} // namespace lm
