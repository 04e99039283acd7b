#pragma once

#include "platform/core/object.h"

namespace lm {

class Event;
class NativeApplicationUpdater;

/// The update check as the user meets it: asks before anything is downloaded, shows the progress, reports failures.
class UpdateHandler final : public Object {
public:
    /// Replaces the check before it. A silent one speaks only when there is an update. Does nothing on Linux and mobile
    /// devices, before the user has accepted the legal texts, and while the developer switch is off.
    static void check(bool silent = false);
    /// Whether `check` would do anything, so that a menu need not offer a check that cannot run.
    static bool isPossible();
    /// That of the latest check, or null.
    static UpdateHandler* instance();

    /// Use `check`.
    explicit UpdateHandler(bool silent);

    /// Whatever is under way ends without effect.
    void destroy();
    NativeApplicationUpdater& updater() const { return *_updater; }

private:
    void onStatus(bool isAvailable, Event& event);
    void onDispose() override;

    Ref<NativeApplicationUpdater> _updater;
    bool _silentCheck;
};

} // namespace lm
