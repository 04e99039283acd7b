#pragma once

#include "platform/core/errors.h"

#include <QObject>

namespace lm::runtime {

/// Carries Qt's signals over into the program: each arrives in a later turn of the loop, behind the error boundary and
/// with its owner held, so a handler may destroy the sender. Destroying the relay drops what is still on its way.
class QtRelay {
public:
    explicit QtRelay(Object* owner) : _owner(owner) {}

    template <class Sender, class Signal, class F>
    void connect(Sender* sender, Signal signal, F handler) {
        auto call = [owner = _owner, handler]<class... A>(const A&... args) -> decltype(handler(args...)) {
            if (const auto held = owner.lock(); held && !held->isDisposed())
                guarded([&] { handler(args...); });
        };
        QObject::connect(sender, signal, &_context, std::move(call), Qt::QueuedConnection);
    }

private:
    Weak<Object> _owner;
    QObject _context;
};

} // namespace lm::runtime
