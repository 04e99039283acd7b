/*
 * Gives a promise four outcomes, each with a slot method that returns the promise for chaining and
 * a trigger that passes its arguments to the slots.
 */
#pragma once

#include "foundation/react/abstract_promise.h"

namespace lm {

/// The general promise. `Result` is what success and completion carry: `Promise<>`, `Promise<QByteArray>`.
///
///     promise->onSuccess({this, &View::show}).onFail({this, &View::showError});
template <class... Result>
class Promise : public AbstractPromise {
public:
    // The base keeps slots under these names, so they must stay distinct. `ON_COMPLETE` and
    // `ON_SUCCESS` carry the same types, so sharing a name would mix their slots without an error.
    static constexpr Action<double> ON_PROGRESS{"onProgress"};
    static constexpr Action<Result...> ON_COMPLETE{"onComplete"};
    static constexpr Action<Result...> ON_SUCCESS{"onSuccess"};
    static constexpr Action<QString> ON_FAIL{"onFail"};

    Promise& onProgress(const Callback<double>& slot) { return with(ON_PROGRESS, slot); }
    Promise& onComplete(const Callback<Result...>& slot) { return with(ON_COMPLETE, slot); }
    Promise& onSuccess(const Callback<Result...>& slot) { return with(ON_SUCCESS, slot); }
    Promise& onFail(const Callback<QString>& slot) { return with(ON_FAIL, slot); }

    // The triggers are independent: `succeed` does not fire `ON_COMPLETE`, and nothing here keeps
    // an action from firing twice.
    void progress(double fraction) { execCommand(ON_PROGRESS, fraction); }
    void complete(const Result&... result) { execCommand(ON_COMPLETE, result...); }
    void succeed(const Result&... result) { execCommand(ON_SUCCESS, result...); }
    void fail(const QString& message = {}) { execCommand(ON_FAIL, message); }

private:
    template <class... Args>
    Promise& with(const Action<Args...>& action, const Callback<Args...>& slot) {
        storeSlot(action, slot);
        return *this;
    }
};

} // namespace lm
