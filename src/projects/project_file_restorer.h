#pragma once

#include "foundation/react/abstract_promise.h"
#include "model/records/project_file.h"

namespace lm {

/// The base of the object with which a module restores an opened project by itself, at once or over time. It remembers
/// its outcome, so a slot that is added afterwards still runs.
class AbstractProjectFileRestorer : public AbstractPromise {
public:
    AbstractProjectFileRestorer() { AbstractPromise::setRememberExecutedActions(true); }

    /// An override starts on `project->serialized`, and in the end calls `complete` or `error`.
    virtual AbstractProjectFileRestorer& restore(const Ref<ProjectFile>& /*project*/) { return *this; }

    void complete() { execCommand(ON_COMPLETE); }
    /// A message is shown to the user.
    void error(const QString& message = {}) { execCommand(ON_ERROR, message); }
    /// The project would take more than the program lets a file take: the user is told so, with the file's name.
    void refuseAsTooLarge() {
        _isTooLarge = true;
        execCommand(ON_ERROR, QString());
    }
    bool isTooLarge() const { return _isTooLarge; }

    AbstractProjectFileRestorer& onComplete(const Callback<>& slot) {
        storeSlot(ON_COMPLETE, slot);
        return *this;
    }
    AbstractProjectFileRestorer& onError(const Callback<QString>& slot) {
        storeSlot(ON_ERROR, slot);
        return *this;
    }

    void setRememberExecutedActions(bool) final {}

private:
    static constexpr Action<> ON_COMPLETE{"onComplete"};
    static constexpr Action<QString> ON_ERROR{"onError"};
    bool _isTooLarge = false;
};

} // namespace lm
