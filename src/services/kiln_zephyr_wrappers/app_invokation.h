#pragma once

#include "platform/runtime/invocation.h"
#include "services/kiln_zephyr_wrappers/wrappers_info.h"

namespace lm {

struct AppInvokation {
    AppInvokation() = delete;

    /// The handler receives the arguments of the program's start, in a later turn, and those of every later invocation.
    /// The projector runtime never passes any.
    static void setInvokationHandler(Callback<QStringList> handler) {
        if (!KILN_ZEPHYR_WRAPPERS_INFO::USING_ZEPHYR())
            runtime::setInvocationHandler(std::move(handler));
    }
};

} // namespace lm
