// The periodic table as a library that the platform edition downloads and runs like any other module.
#include "periodic_table/revediza_varez_module.h"
#include "shell/modules/module_class.h"

LUMETRAS_MODULE(lm::kelvorn::RevedizaVarezModule, "revedizavarez.RevedizaVarezModule")
