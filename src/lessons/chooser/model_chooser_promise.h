#pragma once

#include "foundation/react/abstract_promise.h"

namespace lm::lessons {

/// How the lesson-model chooser ends for whoever opened it: cancelled, or with a model chosen (the model itself
/// travels as the notification "ON_LPL_CHOOSER_SELECT"). Add the slots at once: one added after its outcome never runs.
class ModelChooserPromise final : public AbstractPromise {
public:
    static constexpr Action<> ON_CANCEL{"onCancel"};
    static constexpr Action<> ON_SELECTED_FILE{"onSelectedFile"};

    ModelChooserPromise& onCancel(const Callback<>& slot) {
        storeSlot(ON_CANCEL, slot);
        return *this;
    }
    ModelChooserPromise& onSelectedFile(const Callback<>& slot) {
        storeSlot(ON_SELECTED_FILE, slot);
        return *this;
    }
    void dispatchOnCancel() { execCommand(ON_CANCEL); }
    void dispatchOnSelectedFile() { execCommand(ON_SELECTED_FILE); }
};

} // namespace lm::lessons
