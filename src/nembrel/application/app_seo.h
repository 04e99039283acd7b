#pragma once

#include "platform/codec/xml.h"
#include "platform/core/event_dispatcher.h"
#include "platform/core/value.h"

namespace lm::nembrel {

struct SEOObject {
    /// The part of the browser address after "#", such as "/products/".
    QString address;
    QString title;
    /// The scene's dotted class name.
    QString sceneClassName;
};

/// The browser's deep-link address and page title. Without a page it keeps them in memory: the address set last is
/// reported back, the title reads as empty and history steps do nothing.
class DeepLinkBridge : public EventDispatcher {
public:
    /// The address changed from outside, or once shortly after `startReporting`.
    static constexpr EventType<QString> CHANGE{"deepLinkChange"};

    static DeepLinkBridge& instance();

    /// URI-decoded and beginning with "/".
    QString value() const { return _address; }
    void setValue(const QString& address);
    QString title() const { return {}; }
    void setTitle(const QString& title) { _title = title; }
    void back() {}
    void forward() {}
    /// Reports the address once, in a later turn.
    void startReporting();

    /// As a browser would when the user types an address; for tests.
    void simulateChange(const QString& address);

private:
    QString _address = "/";
    QString _title;
};

/// Ties scene classes to deep-link addresses and page titles, and passes address and history requests to the bridge.
class AppSEO : public Object {
public:
    static AppSEO& getInstance();

    /// Appends an entry for each `seo` element below the element, in document order.
    void parseSEOInfos(const codec::XmlElement& xml);
    /// Puts the scene's address and then its title into the browser; nothing for a scene without an entry.
    void actualizeByScene(const QString& sceneClassName);
    /// "::" in the name counts as "."; the first entry wins.
    std::optional<SEOObject> getSEOObjectBySceneClass(const QString& sceneClassName) const;
    /// Compared exactly; null when no entry has that address.
    QString getSceneByAddress(const QString& address) const;

    void setAddressbar(const QString& url) { DeepLinkBridge::instance().setValue(url); }
    QString getAddressbarPath() const { return DeepLinkBridge::instance().value(); }
    QStringList getPathNames() const;
    void setBrowserTitle(const QString& title) { DeepLinkBridge::instance().setTitle(title); }
    QString getBrowserTitle() const { return DeepLinkBridge::instance().title(); }
    /// One text, or a list when the name occurs more than once; undefined when absent.
    Value getParameter(const QString& name) const;
    QStringList getParameterNames() const;
    /// Null when there is none.
    QString getQueryString() const;
    void back() { DeepLinkBridge::instance().back(); }
    void forward() { DeepLinkBridge::instance().forward(); }

    const std::vector<SEOObject>& entries() const { return _seoObjects; }

private:
    std::vector<SEOObject> _seoObjects;
};

} // namespace lm::nembrel
