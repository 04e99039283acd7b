#pragma once

#include "platform/core/class_registry.h"

namespace lm::display {
class DisplayObject;
}

namespace lm::nembrel {

/// The bridge to the hosting page's script interface. Each call reads the page afresh.
struct JScript {
    static bool available();
    /// The page's address; null when there is no page, the text "null" when the page answers nothing.
    static QString url();
    /// Throws without a page.
    static QString getUserAgent();
    static Value execComplexFunction(const QString& expression);
    static void addCallBack(const QString& name, DynamicCall function);
    /// Some browsers open windows through the page itself; everything else goes through the system.
    static void openBrowserWindow(const QString& address, const QString& window = "_self");
    /// Any other page function: undefined without a page or when the page fails.
    static Value call(const QString& function, const std::vector<Value>& arguments = {});
};

/// Where the program was loaded from, read once from the load address.
struct DomainUtil {
    static QString getProtocol();
    static QString getDomainName();
    /// For a file address, the alternative instead when one is given.
    static QString getDomain(const std::optional<QString>& alternative = std::nullopt);
    static bool isLocalHost();
    static bool isOnline();
    static QString getPathForEmbeddingHTML();
    static QString getOrvixPath();
    /// For tests: forget what was read.
    static void reset();
};

struct ApplicationUtil {
    static bool isOnline() { return DomainUtil::isOnline(); }
    static QString getPathForEmbeddingHTML() { return DomainUtil::getPathForEmbeddingHTML(); }
    static QString getHTMLPath() { return DomainUtil::getOrvixPath(); }
    static bool hasClass(const QString& name);
    static Ref<display::DisplayObject> createDisplayObject(const QString& name);
    /// In the page when online, else on the debug output and in the message console window.
    static void browserAlert(const QString& message);
    static void openBrowserWindow(const QString& address, const QString& window = "_blank") {
        JScript::openBrowserWindow(address, window);
    }
};

} // namespace lm::nembrel
