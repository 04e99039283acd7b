/*
 * Keeps one slot for each kind of answer and, when the dialog reports its answer, runs the
 * matching one and disposes itself.
 */
#include "dialogs/modals/confirm_promise.h"

namespace lm {
namespace {

constexpr Action<bool> ON_CONFIRM{"onConfirm"};
constexpr Action<bool> ON_NOT_CONFIRMED{"onNotConfirmed"};
constexpr Action<> ON_CANCEL{"onCancel"};
constexpr Action<> ON_ESCAPE_KEY_CANCEL{"onEscapeKeyCancel"};

} // namespace

ConfirmPromise& ConfirmPromise::onConfirm(const Callback<bool>& slot) {
    storeSlot(ON_CONFIRM, slot);
    return *this;
}

ConfirmPromise& ConfirmPromise::onNotConfirmed(const Callback<bool>& slot) {
    storeSlot(ON_NOT_CONFIRMED, slot);
    return *this;
}

ConfirmPromise& ConfirmPromise::onCancel(const Callback<>& slot) {
    storeSlot(ON_CANCEL, slot);
    return *this;
}

ConfirmPromise& ConfirmPromise::onEscapeKeyCancel(const Callback<>& slot) {
    storeSlot(ON_ESCAPE_KEY_CANCEL, slot);
    return *this;
}

// Escaped tries its own slot, then the cancel slot, then ends as a no with the option. Cancelled
// never falls through to no: it goes to the cancel slot alone. Disposing afterwards makes this
// good for one answer.
void ConfirmPromise::resolve(Answer answer, bool option) {
    const bool isEscape = answer == Answer::Escaped;
    if (isEscape && hasHandlerForAction(ON_ESCAPE_KEY_CANCEL))
        execCommand(ON_ESCAPE_KEY_CANCEL);
    else if (answer == Answer::Cancelled || (isEscape && hasHandlerForAction(ON_CANCEL)))
        execCommand(ON_CANCEL);
    else
        execCommand(answer == Answer::Confirmed ? ON_CONFIRM : ON_NOT_CONFIRMED, option);
    dispose();
}

} // namespace lm
