#pragma once

#include <QRectF>
#include <QString>

namespace lm {

/// What kind of device and screen the program runs on. Every answer is read afresh, so there is nothing to initialise.
struct MobileUtil {
    MobileUtil() = delete;

    static constexpr QStringView IOS = u"ios", AND = u"and", QNX = u"qnx", MAC = u"mac", WIN = u"win";
    static constexpr QStringView PHONE = u"phone", TABLET = u"tablet";
    static constexpr double MAX_MOBILE_WIDTH = 700;

    /// The stage is at most 700 pixels wide or high.
    static bool USE_MOBILE_LAYOUT();
    static bool IS_MOBILE_WIDTH();

    /// The three-letter platform code.
    static QString os();
    /// "phone" up to 7 inches and for the mobile layout, otherwise "tablet", on desktops too.
    static QString formFactor();
    /// In inches; `displayDiagonal` counts the pixel density in.
    static double diagonal();
    static double displayDiagonal();
    /// In whole inches.
    static QRectF screenSize();
    static QRectF screenResolution();
    static QRectF stageResolution();
    static QRectF stageFullScreenResolution();
    static double screenDPI();
    static double applicationDPI() { return screenDPI(); }
    static double padding() { return screenDPI() / 160 * 10; }

    /// Both mean a mobile device, whatever its size.
    static bool isTablet();
    static bool isPhone() { return isTablet(); }
    static bool isIOS() { return os() == IOS; }
    static bool isAndroid() { return os() == AND; }

    /// Exactly one holds, and it is the same for the whole run.
    static bool isLowResolution() { return resolutionFactor() <= 360; }
    static bool isStandardResolution() { return resolutionFactor() > 360 && resolutionFactor() <= 720; }
    static bool isHighResolution() { return resolutionFactor() > 720 && resolutionFactor() <= 1440; }
    static bool isUltraHighResolution() { return resolutionFactor() > 1440; }

    static bool isRetina();
    static bool isMacRetina();

private:
    static double resolutionFactor();
};

/// The operating-system tests. While the developer switch simulates a mobile device, a desktop answers as a tablet.
struct System {
    System() = delete;

    static bool isMac();
    static bool isWindows();
    /// Android too.
    static bool isLinux();
    static bool isTablet();
    static bool isPhone() { return MobileUtil::isPhone(); }
    static bool isIOS() { return MobileUtil::isIOS(); }
    static bool isAndroid() { return MobileUtil::isAndroid(); }
    /// macOS, Windows, or a Linux that is not Android.
    static bool isDesktop();
    static bool isMobile();

    /// "mac", "win", "lin", or else the platform code.
    static QString OS();
};

} // namespace lm
