#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/value.h"

namespace lm::engine {

/// Anything that a scene is made of. Assets are plain data that know nothing of the GPU, so a scene can be
/// walked, inspected and written to a file.
class Asset : public EventDispatcher {
public:
    Asset();

    /// One fixed text for each class of the engine.
    virtual QString kind() const = 0;

    /// Unique within a run unless it is set, as a loader does.
    const QString& id() const { return _id; }
    void setId(const QString& id) { _id = id; }
    const QString& name() const { return _name; }
    void setName(const QString& name) { _name = name; }

    /// Free for the program's own use.
    ValueMap extra;

private:
    QString _id;
    QString _name;
};

} // namespace lm::engine
