#pragma once

#include "platform/core/event.h"
#include "platform/core/owner.h"

namespace lm {

class Language;

/// Raised by the user record once the new texts are in place.
struct LanguageEvent {
    static constexpr EventType<Ref<Language>> LANGUAGE_CHANGED{"language_changed"};
};

/// Raised on the 2D stage.
struct ModalEvent {
    static constexpr EventType<> MODAL_OPENED{"modal_opened"};
    static constexpr EventType<> MODAL_CLOSED{"modal_closed"};
};

/// Raised on the running module after it was handed an opened project.
struct ProjectEvent {
    static constexpr EventType<> LOADED{"PROJECT_LOADED"};
};

struct SidebarEvent {
    static constexpr EventType<> OPEN{"sidebar-open"};
    static constexpr EventType<> CLOSE{"sidebar-close"};
    static constexpr EventType<> RECORD{"sidebar-record"};
};

/// Raised by `NetworkMonitor::getInstance()`.
struct NetworkEvent {
    static constexpr EventType<> OFFLINE{"network-offline"};
    static constexpr EventType<> ONLINE{"network-online"};
};

} // namespace lm
