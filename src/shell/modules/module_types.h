#pragma once

#include "platform/core/errors.h"
#include "platform/core/value.h"

namespace lm::display {
class DisplayObject;
}

namespace lm {

/// Raised on the running module after its project was saved.
struct SaveEvent {
    static constexpr EventType<> SAVED{"saved"};
};

/// What the starter of a module may leave for it. The shell neither fills nor reads it.
struct AppModuleInitParams {
    bool isSlaveModule = false;
    Value values = Value::map();
};

/// An entry of the file menu.
struct FileMenuItemData {
    QString id;
    QString label;
    Ref<display::DisplayObject> icon;
    Callback<> clickHandler;
    /// An entry that is not active is left out.
    bool isActive = true;
};

/// A required override is missing.
class NotImplementedError : public Error {
public:
    explicit NotImplementedError(const QString& message = {}, int id = 0) : Error(message, id) {}
};

/// An obsolete operation was called.
class DeprecatedError : public Error {
public:
    explicit DeprecatedError(const QString& message = {}, int id = 0) : Error(message, id) {}
};

} // namespace lm
