#pragma once

#include "foundation/react/abstract_promise.h"

namespace lm {

/// The answer to `Modal::confirm2`. Add the slots at once: one added after the answer never runs.
class ConfirmPromise final : public AbstractPromise {
public:
    enum class Answer { Confirmed, NotConfirmed, Cancelled, Escaped };

    /// These two may take the state of the check box; it is false without one.
    ConfirmPromise& onConfirm(const Callback<bool>& slot);
    ConfirmPromise& onNotConfirmed(const Callback<bool>& slot);
    ConfirmPromise& onCancel(const Callback<>& slot);
    /// Without such a slot Escape counts as cancel, and without a slot for that either, as no.
    ConfirmPromise& onEscapeKeyCancel(const Callback<>& slot);

    void resolve(Answer answer, bool option);
};

} // namespace lm
