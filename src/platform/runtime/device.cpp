/*
 * Asks Qt, the environment and /proc what the program runs on. The constructor of Device gathers
 * system, language, screen and input in one go, and device() keeps that record for later callers.
 * hardwareAddresses looks in the record first, so a list set there stands in for the real
 * interfaces, while memory and program size are asked for anew at each call.
 */
#include "platform/runtime/device.h"

#include "platform/core/global.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDevice>
#include <QLocale>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScreen>

namespace lm::runtime {
namespace {

/// The system's description and its platform code.
std::pair<QString, QString> identifySystem() {
    const QString product = QSysInfo::productType();
    if (product == "windows")
        return {"Windows " + QSysInfo::productVersion(), "WIN"};
    if (product == "macos")
        return {"Mac OS " + QSysInfo::productVersion(), "MAC"};
    if (product == "ios")
        return {"iPhone OS " + QSysInfo::productVersion(), "IOS"};
    // On Linux the product type is the distribution's name, so it is not compared: whatever is
    // left lands here, described by its kernel version.
    return {"Linux " + QSysInfo::kernelVersion(), product == "android" ? "AND" : "LNX"};
}

QString localeName() {
    // The first variable that is not empty wins. LANGUAGE may hold a list in order of preference,
    // of which the first counts: "de_AT:en" gives "de_AT".
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty())
            return value.section(u':', 0, 0);
    return QLocale::system().name();
}

QString interfaceLanguage() {
    // Drops encoding and modifier: "pt_BR.UTF-8" becomes "pt-BR", and "C.UTF-8" becomes "C", which
    // names no language and so ends as "en".
    const QString tag = localeName().section(u'.', 0, 0).section(u'@', 0, 0).replace(u'_', u'-');
    return tag.isEmpty() || tag == "C" || tag == "POSIX" ? "en" : tag;
}

} // namespace

Device::Device() : language(interfaceLanguage()), cpuArchitecture(QSysInfo::currentCpuArchitecture()) {
    const auto [description, code] = identifySystem();
    os = description;
    version = code + u' ' + qVersion();
    // Without a primary screen the defaults from the declaration stay.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        screenResolution = screen->size();
        screenDpi = screen->logicalDotsPerInch();
    }
    hasTouchScreen = std::ranges::any_of(QInputDevice::devices(), [](const QInputDevice* input) {
        return input->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

Device& device() {
    static Global<Device> current;
    return current;
}

qint64 residentMemory() {
    static const QRegularExpression line(R"(VmRSS:\s*(\d+) kB)");
    QFile status("/proc/self/status");
    // The kernel counts in units of 1024 bytes: "VmRSS: 2048 kB" gives 2097152. Without a match
    // the captured text is empty and converts to 0.
    return status.open(QFile::ReadOnly) ? line.match(status.readAll()).captured(1).toLongLong() * 1024 : 0;
}

QStringList hardwareAddresses() {
    if (device().networkHardware)
        return *device().networkHardware;
    QStringList addresses;
    for (const QNetworkInterface& network : QNetworkInterface::allInterfaces())
        if (network.type() != QNetworkInterface::Loopback && !network.hardwareAddress().isEmpty())
            addresses << network.hardwareAddress();
    return addresses;
}

qint64 programSize() {
    return QFileInfo(QCoreApplication::applicationFilePath()).size();
}

} // namespace lm::runtime
