/*
 * Reads an installation's settings by name when a Settings object is built. lookUp finds the raw
 * text, and lookUpAddress and lookUpPort bring it into the form that the fields promise. A setting
 * found nowhere gives empty text, or the fallback for a port.
 */
#include "platform/runtime/settings.h"

#include "platform/core/global.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

namespace lm::runtime {
namespace {

QString lookUp(const QString& name) {
    const QByteArray variable = "LUMETRAS_" + name.toUpper().toLatin1();
    // A variable that is set but empty still wins, and so blanks a value from the files.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    // The first line with the name decides, even with nothing after its "=". Further "=" signs
    // belong to the value: "name=a=b" gives "a=b".
    for (const QString& file : {storagePath("settings.ini"), installationPath("settings.ini")})
        for (const QString& line : tryReadText(file).value_or(QString()).split(u'\n'))
            if (line.section(u'=', 0, 0).trimmed() == name)
                return line.section(u'=', 1).trimmed();
    return {};
}

QString lookUpAddress(const QString& name) {
    QString address = lookUp(name);
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

quint16 lookUpPort(const QString& name, quint16 fallback) {
    bool isNumber = false;
    const uint port = lookUp(name).toUInt(&isNumber);
    // Text such as "abc", "0" or "70000" gives the fallback.
    return isNumber && port > 0 && port <= 65535 ? quint16(port) : fallback;
}

} // namespace

Settings::Settings()
    : serviceUrl(lookUpAddress("service_url")), siteUrl(lookUpAddress("site_url")),
      analyticsUrl(lookUpAddress("analytics_url")), legacyLoginUrl(lookUpAddress("legacy_login_url")),
      storeKey(lookUp("store_key")), bugReportTo(lookUp("bug_report_to")), bugReportCc(lookUp("bug_report_cc")),
      logReceiverPort(lookUpPort("log_receiver_port", 1024)), logViewerPort(lookUpPort("log_viewer_port", 4444)) {}

Settings& settings() {
    static Global<Settings> current;
    return current;
}

} // namespace lm::runtime
