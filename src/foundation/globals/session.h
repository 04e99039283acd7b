#pragma once

#include <QString>

namespace lm {

/// The few facts of the running session that the libraries below the model need. The model's `User`, `Config` and
/// `NetworkMonitor` write them; code above the model goes through those classes.
struct Session {
    /// Empty while nobody is logged in.
    QString apiToken;
    /// The abbreviation of the user's language, such as "pt-br".
    QString languageTag;
    /// The result of the latest poll of the web service.
    bool serviceReachable = false;
    /// The user chose to go on without the network.
    bool runningOffline = false;
    /// The developer switch that makes a desktop pass for a tablet.
    bool simulateMobile = false;

    bool serviceAvailable() const { return serviceReachable && !runningOffline; }
};

Session& session();

} // namespace lm
