/*
 * Answers questions about the device from what the runtime reports of it and from the size and
 * scale of the stage. MobileUtil reads the system name directly; System puts the simulateMobile
 * switch of the session first, so that its desktop tests fail and its isTablet holds while the
 * switch is on.
 */
#include "foundation/util/system.h"

#include "foundation/globals/globals.h"
#include "foundation/globals/session.h"
#include "platform/core/global.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/device.h"
#include "platform/runtime/window/window.h"

namespace lm {
namespace {

bool osContains(QStringView word) {
    return runtime::device().os.contains(word, Qt::CaseInsensitive);
}

bool osIsDesktopWindows() {
    return osContains(u"windows") && !osContains(u"windows mobile");
}

/// "iPad3" of "iPhone OS 9.2 iPad3,1".
QString deviceModel() {
    // A last word without a comma is no model, so a system such as "Windows 10" gives an empty
    // text.
    const QString lastWord = runtime::device().os.section(' ', -1);
    return lastWord.contains(',') ? lastWord.section(',', 0, 0) : QString();
}

} // namespace

bool MobileUtil::USE_MOBILE_LAYOUT() {
    return IS_MOBILE_WIDTH() || nativeStage().stageHeight() <= MAX_MOBILE_WIDTH;
}

bool MobileUtil::IS_MOBILE_WIDTH() {
    return nativeStage().stageWidth() <= MAX_MOBILE_WIDTH;
}

QString MobileUtil::os() {
    return runtime::device().version.left(3).toLower();
}

QString MobileUtil::formFactor() {
    return (diagonal() <= 7 || USE_MOBILE_LAYOUT() ? PHONE : TABLET).toString();
}

double MobileUtil::diagonal() {
    // Pixels by Pythagoras over pixels per inch: 1536 by 2048 at 320 DPI gives 2560 / 320, or 8
    // inches, and screenSize cuts 4.8 by 6.4 to 4 by 6.
    return std::hypot(screenResolution().width(), screenResolution().height()) / screenDPI();
}

double MobileUtil::displayDiagonal() {
    return diagonal() * nativeStage().contentsScaleFactor();
}

QRectF MobileUtil::screenSize() {
    const QSizeF inches = screenResolution().size() / screenDPI();
    return {0, 0, std::trunc(inches.width()), std::trunc(inches.height())};
}

QRectF MobileUtil::screenResolution() {
    return {QPointF(), QSizeF(runtime::device().screenResolution)};
}

QRectF MobileUtil::stageResolution() {
    return {QPointF(), nativeStage().stageSize()};
}

QRectF MobileUtil::stageFullScreenResolution() {
    return {QPointF(), QSizeF(nativeStage().window().screenBounds().size())};
}

double MobileUtil::screenDPI() {
    return runtime::device().screenDpi;
}

bool MobileUtil::isTablet() {
    // Android is asked for first because it runs on Linux, and its system name could otherwise
    // fail the "lin" test.
    return isAndroid() || !(osContains(u"mac") || osContains(u"lin") || osIsDesktopWindows());
}

double MobileUtil::resolutionFactor() {
    // Computed on first use and kept. A screen of 9 inches at 160 DPI and scale 1 gives 3 * 160 =
    // 480, the standard class.
    static const Global<double> factor{[] { return std::sqrt(displayDiagonal()) * screenDPI(); }};
    return factor;
}

bool MobileUtil::isRetina() {
    if (textureScale() == 2 || (nativeStage().contentsScaleFactor() == 2 && System::isDesktop()))
        return true;
    // Beyond the texture and stage scale only iPads count, by model first and then by a longer
    // side above 1024 pixels.
    const QString model = deviceModel();
    if (model == "iPad1" || model == "iPad2")
        return false;
    return model.contains("iPad") && std::max(screenResolution().width(), screenResolution().height()) > 1024;
}

bool MobileUtil::isMacRetina() {
    return isRetina() && System::isDesktop();
}

bool System::isMac() {
    return !session().simulateMobile && osContains(u"mac");
}

bool System::isWindows() {
    return !session().simulateMobile && osIsDesktopWindows();
}

bool System::isLinux() {
    return !session().simulateMobile && runtime::device().os.startsWith(u"linux", Qt::CaseInsensitive);
}

bool System::isTablet() {
    return session().simulateMobile || MobileUtil::isTablet();
}

bool System::isDesktop() {
    return isMac() || isWindows() || (isLinux() && !isAndroid());
}

bool System::isMobile() {
    return !isMac() && !isWindows() && isTablet();
}

QString System::OS() {
    // With the switch on, all three tests fail and the code comes from MobileUtil::os, which
    // ignores the switch.
    if (isMac())
        return "mac";
    if (isWindows())
        return "win";
    return isLinux() ? "lin" : MobileUtil::os();
}

} // namespace lm
