/*
 * Hands callers one shared `Session` by reference, so what one writes the others read.
 */
#include "foundation/globals/session.h"

#include "platform/core/global.h"

namespace lm {

Session& session() {
    static Global<Session> current;
    return *current;
}

} // namespace lm
