/*
 * Keeps the deep-link address in memory and maps it to scenes, titles and query parameters.
 * Entries read from the configuration are searched in order, by scene class when a scene starts or
 * by address. Path and query are worked out afresh from the bridge's current address on each call,
 * so they follow every change of it. Both singletons are made on first use.
 */
#include "nembrel/application/app_seo.h"

#include "platform/core/global.h"

#include <QUrl>

namespace lm::nembrel {
namespace {

Global<Ref<DeepLinkBridge>> bridge;
Global<Ref<AppSEO>> seo;

// Splits at the first "=" of each part: "a=1&b&c=x=y" gives a with "1", b with an empty text and c
// with "x=y". Empty parts between "&" signs are dropped.
std::vector<std::pair<QString, QString>> queryPairs(const QString& query) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString& part : query.split('&', Qt::SkipEmptyParts))
        pairs.emplace_back(part.section('=', 0, 0), part.section('=', 1));
    return pairs;
}

} // namespace

DeepLinkBridge& DeepLinkBridge::instance() {
    if (!*bridge)
        bridge = make<DeepLinkBridge>();
    return **bridge;
}

// Stores "products/" as "/products/". It raises no CHANGE, unlike simulateChange().
void DeepLinkBridge::setValue(const QString& address) {
    const QString decoded = QUrl::fromPercentEncoding(address.toUtf8());
    _address = decoded.startsWith('/') ? decoded : "/" + decoded;
}

void DeepLinkBridge::startReporting() {
    // The address is read when the posted call runs, so one set in the meantime is the one
    // reported.
    Clock::post({this, [this] { dispatch(CHANGE, _address); }});
}

void DeepLinkBridge::simulateChange(const QString& address) {
    setValue(address);
    dispatch(CHANGE, _address);
}

AppSEO& AppSEO::getInstance() {
    if (!*seo)
        seo = make<AppSEO>();
    return **seo;
}

void AppSEO::parseSEOInfos(const codec::XmlElement& xml) {
    // Entries are appended, so reading a second configuration keeps the earlier ones, which win in
    // the searches.
    for (const codec::XmlElement& entry : xml.select(".//seo"))
        _seoObjects.push_back({entry.attribute("seoUrl").isNull() ? QString("") : entry.attribute("seoUrl"),
                               entry.attribute("seoTitle").isNull() ? QString("") : entry.attribute("seoTitle"),
                               entry.attribute("scene").isNull() ? QString("") : entry.attribute("scene")});
}

void AppSEO::actualizeByScene(const QString& sceneClassName) {
    if (sceneClassName.isNull())
        return;
    if (const auto entry = getSEOObjectBySceneClass(sceneClassName)) {
        setAddressbar(entry->address);
        setBrowserTitle(entry->title);
    }
}

std::optional<SEOObject> AppSEO::getSEOObjectBySceneClass(const QString& sceneClassName) const {
    if (sceneClassName.isNull())
        return std::nullopt;
    // Only the requested name is converted: "app::Home" finds an entry written "app.Home", while
    // entries must be dotted already.
    const QString dotted = QString(sceneClassName).replace("::", ".");
    for (const SEOObject& entry : _seoObjects)
        if (entry.sceneClassName == dotted)
            return entry;
    return std::nullopt;
}

QString AppSEO::getSceneByAddress(const QString& address) const {
    for (const SEOObject& entry : _seoObjects)
        if (entry.address == address)
            return entry.sceneClassName;
    return {};
}

QStringList AppSEO::getPathNames() const {
    // The query is cut off first: "/products/shoes/?id=3" gives "products" and "shoes".
    return getAddressbarPath().section('?', 0, 0).split('/', Qt::SkipEmptyParts);
}

QString AppSEO::getQueryString() const {
    const QString path = getAddressbarPath();
    const qsizetype mark = path.indexOf('?');
    return mark < 0 ? QString() : path.mid(mark + 1);
}

Value AppSEO::getParameter(const QString& name) const {
    std::vector<Value> found;
    for (const auto& [key, value] : queryPairs(getQueryString()))
        if (key == name)
            found.emplace_back(value);
    if (found.empty())
        return {};
    return found.size() == 1 ? found.front() : Value::list(found);
}

QStringList AppSEO::getParameterNames() const {
    QStringList names;
    // A repeated name is listed as often as it occurs, in address order.
    for (const auto& pair : queryPairs(getQueryString()))
        names.append(pair.first);
    return names;
}

} // namespace lm::nembrel
