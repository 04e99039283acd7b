#pragma once

#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/remote/remote_object.h"

/// The small pieces of the commands' plain forms that the commands and the stroke commands beside the strokes share.
namespace lm::drawcanvas::forms {

inline Value millisValue(Millis time) {
    return double(time.count());
}

inline Ref<BrushSettings> settingsFrom(const Value& form) {
    if (!form.isMap() && !form.asObject())
        return nullptr;
    auto settings = make<BrushSettings>();
    settings->restoreFromObject(form);
    return settings;
}

inline void readId(ARemoteCommand& command, const Value& form) {
    const QString id = form["id"].toString();
    if (!id.isEmpty())
        command.setId(id);
}

} // namespace lm::drawcanvas::forms
