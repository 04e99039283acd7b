#include "model/hooks.h"

#include "platform/core/global.h"

namespace lm {

ModelHooks& modelHooks() {
    static Global<ModelHooks> hooks;
    return *hooks;
}

} // namespace lm
