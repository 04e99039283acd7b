// The periodic table as a library that the web service hands to the platform edition.

#include "periodic_table/revediza_varez_module.h"
#include "shell/modules/module_class.h"

LUMETRAS_MODULE(lm::kelvorn::RevedizaVarezModule, "com.brannix.lumetras.RevedizaVarez.Main")
