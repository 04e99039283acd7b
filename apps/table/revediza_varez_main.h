#pragma once

#include "entry/main_entry.h"
#include "model/records/screen_data.h"
#include "periodic_table/revediza_varez_module.h"
#include "shell/modules/module_class.h"
#include "shell/stage/gpu_stage_handler.h"

namespace lm {

/// The entry class of the periodic table as a program of its own: one built-in module, which has the whole window.
class RevedizaVarezMain final : public Main {
public:
    RevedizaVarezMain() {
        GpuStageHandler::GPU_STAGE_PROFILES = {"baselineConstrained"};
        ScreenData::APPLICATION()->menuItemsController = nullptr;

        const auto table = make<ModuleInfo>();
        table->type = moduleClass<kelvorn::RevedizaVarezModule>();
        table->id = "com.brannix.lumetras.RevedizaVarez";
        table->name = table->description = "RevedizaVarez";
        table->version = "1.2.01";
        table->extension = "";
        table->isDefaultApp = true;
        setMainModuleInfo(table);
    }
};

} // namespace lm
