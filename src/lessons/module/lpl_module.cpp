/*
 * Finds the running lesson module by casting across from the application module's instance.
 */
#include "lessons/module/lpl_module.h"

#include "shell/modules/application_module.h"

namespace lm::lessons {

ILPLModule* ILPLModule::running() {
    return dynamic_cast<ILPLModule*>(ApplicationModule::instance());
}

} // namespace lm::lessons
