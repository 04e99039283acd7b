#pragma once

#include <QString>
#include <QtGlobal>

namespace lm::runtime {

/// What an administrator sets for an installation. Each value comes from the first of: the environment variable,
/// "settings.ini" in the storage folder, "settings.ini" in the installation folder. The files hold `name=value` lines.
///
/// Addresses have no trailing "/". They are empty unless set, and nothing is sent to an empty address.
struct Settings {
    /// Reads the environment and the files.
    Settings();

    QString serviceUrl;     ///< LUMETRAS_SERVICE_URL, service_url: the web service
    QString siteUrl;        ///< LUMETRAS_SITE_URL, site_url: the public web site
    QString analyticsUrl;   ///< LUMETRAS_ANALYTICS_URL, analytics_url
    QString legacyLoginUrl; ///< LUMETRAS_LEGACY_LOGIN_URL, legacy_login_url: where it is not the web service itself
    QString storeKey;       ///< LUMETRAS_STORE_KEY, store_key: enciphers the local settings store; empty unless set
    QString bugReportTo;    ///< LUMETRAS_BUG_REPORT_TO, bug_report_to: the e-mail address of the issue tracker
    QString bugReportCc;    ///< LUMETRAS_BUG_REPORT_CC, bug_report_cc: addresses for copies, joined by commas
    /// The loopback ports of the general framework's log receivers: LUMETRAS_LOG_RECEIVER_PORT, log_receiver_port
    /// (1024 unless set) and LUMETRAS_LOG_VIEWER_PORT, log_viewer_port (4444 unless set).
    quint16 logReceiverPort;
    quint16 logViewerPort;
};

/// Read on first use, and again after the globals are reset. Tests overwrite the fields.
Settings& settings();

} // namespace lm::runtime
