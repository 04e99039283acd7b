#pragma once

#include "platform/runtime/sockets.h"

#include <QRandomGenerator>

namespace lm::test {

/// A port, below the range that the system hands out to outgoing connections, that is free now together with the two
/// after it, so that runs side by side seldom meet and a server that takes the next one finds it free.
inline quint16 freePortRange() {
    for (;;) {
        const auto port = quint16(QRandomGenerator::global()->bounded(20000, 30000));
        bool isFree = true;
        for (int i = 0; i < 3 && isFree; ++i)
            isFree = make<runtime::TcpListener>()->listen(quint16(port + i));
        if (isFree)
            return port;
    }
}

} // namespace lm::test
