#pragma once

#include <QSize>
#include <QStringList>

#include <optional>

namespace lm::runtime {

/// What the program runs on.
struct Device {
    /// Asks the system.
    Device();

    QString os; ///< the system's description, such as "Linux 6.1.0", "Windows 10" or "Mac OS 13.2"
    QString
        version; ///< a three-letter platform code ("LNX", "WIN", "MAC", "IOS", "AND"), a space, the toolkit's version
    QString language; ///< the language of the user's interface, such as "en" or "pt-BR"
    QString cpuArchitecture;
    QSize screenResolution{1920, 1080}; ///< of the primary screen, in the units of window bounds
    double screenDpi = 96;
    bool hasTouchScreen = false;

    /// The hardware addresses of the network interfaces; when unset, `hardwareAddresses` asks the system.
    std::optional<QStringList> networkHardware;
};

/// Probed on first use, and again after the globals are reset. Tests overwrite the fields to play another device.
Device& device();

/// The hardware addresses of the network interfaces that have one, in the system's order.
QStringList hardwareAddresses();

/// How many bytes of memory the program occupies; 0 where the system does not say.
qint64 residentMemory();

/// The size of the running program's executable, in bytes.
qint64 programSize();

} // namespace lm::runtime
