#include "platform/core/global.h"

#include <vector>

namespace lm {
namespace {

/// In order of first use.
std::vector<const detail::GlobalBase*>& created() {
    static auto& globals = *new std::vector<const detail::GlobalBase*>;
    return globals;
}

} // namespace

void detail::GlobalBase::enlist() const {
    created().push_back(this);
}

void resetGlobals() {
    // Everything is disposed before anything is destroyed, because clean-up code reaches for other globals.
    // Either step may create globals again, hence the loops.
    auto& globals = created();
    while (!globals.empty()) {
        do {
            Object::disposeSelfHeld();
            for (auto i = globals.size(); i-- > 0;)
                globals[i]->dispose();
        } while (Object::disposeSelfHeld());

        for (auto i = globals.size(); i-- > 0;) {
            auto* global = globals[i];
            globals.erase(globals.begin() + static_cast<std::ptrdiff_t>(i));
            global->clear();
        }
    }
}

} // namespace lm
