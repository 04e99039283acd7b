#pragma once

#include "model/records/module_info.h"

#include <map>

namespace lm {

/// What is known of a module's class before there is an object of it.
struct ModuleDefinition {
    Ref<ApplicationModule> (*create)();
    QString version;

    Ref<ApplicationModule> operator()() const { return create(); }
};

/// For `ModuleInfo::type`. The class derives from `ApplicationModule` and has a static `VERSION` text.
template <class T>
ModuleClass moduleClass() {
    return ModuleDefinition{[]() -> Ref<ApplicationModule> { return make<T>(); }, T::VERSION};
}

/// "0.1" for no class, and for one that `moduleClass` did not describe.
QString versionOf(const ModuleClass& type);

/// Module classes by their fully qualified names, as module lists give them.
using ModuleClasses = std::map<QString, ModuleClass>;

/// Those that the program itself offers by name. Loaded code sees them too.
ModuleClasses& builtInModuleClasses();

} // namespace lm

/// The entry point of a module that is built as a loadable library (see `lumetras_module` in CMake). Write it once,
/// outside any namespace:
///
///     LUMETRAS_MODULE(Optics, "com.example.optics.Main")
#define LUMETRAS_MODULE(Class, className)                                                                              \
    extern "C" void lumetrasRegisterClasses(lm::ModuleClasses& classes) {                                              \
        classes[className] = lm::moduleClass<Class>();                                                                 \
    }
