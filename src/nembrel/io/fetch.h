#pragma once

#include "platform/core/callback.h"

#include <QByteArray>

namespace lm::nembrel {

/// Where an address of the framework leads: a file path (relative ones below the installation folder), a file URL,
/// or an HTTP(S) address. The answer always comes in a later turn; at most 64 MiB are read.
struct Fetch {
    static void bytes(const QString& address, Callback<QByteArray> done, Callback<QString> failed,
                      Callback<qint64, qint64> progress = {});
    /// The local file an address names, or an empty text for a web address.
    static QString localPath(const QString& address);
};

} // namespace lm::nembrel
