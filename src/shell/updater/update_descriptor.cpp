/*
 * Turns an update descriptor into an `UpdateOffer` and compares dotted versions. The root's
 * namespace decides the layout: in 1.0 the root itself holds version and description and lists the
 * addresses by installer type under `urls`; otherwise the entry is the root's child named after
 * the installer type, with its own address, file name and automatic flag.
 */
#include "shell/updater/update_descriptor.h"

#include <QRegularExpression>

#include <array>

namespace lm {

using codec::XmlElement;

namespace {

// Walks up to the nearest scope that declares the element's prefix: `u:url` looks for `xmlns:u`,
// `url` for `xmlns`. Empty when no scope declares it.
QString namespaceOf(const XmlElement& element) {
    const QString name = element.name();
    const QString declaration = name.contains(u':') ? "xmlns:" + name.section(u':', 0, 0) : "xmlns";
    for (XmlElement scope = element; scope; scope = scope.parent())
        if (scope.hasAttribute(declaration))
            return scope.attribute(declaration);
    return {};
}

// A missing or non-numeric part counts as 0: "3.4b" gives 3, 4, 0.
std::array<double, 3> partsOf(const QString& version) {
    static const QRegularExpression digits("^[0-9]*");
    std::array<double, 3> parts{};
    for (int i = 0; i < 3; ++i)
        parts[i] = digits.match(version.section(u'.', i, i)).captured().toDouble();
    return parts;
}

} // namespace

UpdateOffer UpdateOffer::read(const XmlElement& descriptor, const QString& installerType) {
    const bool isFirstFormat = namespaceOf(descriptor) == NAMESPACE_1_0;
    const auto child = [uri = isFirstFormat ? NAMESPACE_1_0 : NAMESPACE_1_1](const XmlElement& parent,
                                                                             const QString& name) {
        // The first child that matches in both local name and namespace wins, whatever its prefix.
        for (const XmlElement& element : parent.children())
            if (element.name().section(u':', -1) == name && namespaceOf(element) == uri)
                return element;
        return XmlElement();
    };

    const XmlElement entry = isFirstFormat ? descriptor : child(descriptor, installerType);
    UpdateOffer offer{.version = child(entry, "version").text(), .description = child(entry, "description").text()};
    if (isFirstFormat) {
        offer.url = child(child(entry, "urls"), installerType).text();
    } else {
        offer.url = child(entry, "url").text();
        offer.fileName = child(entry, "fileName").text();
        offer.isAutomatic = child(entry, "autoUpdate").text() == "true";
    }
    return offer;
}

bool isNewerVersion(const QString& installed, const QString& offered) {
    // Arrays compare part by part as numbers, so 1.10.0 is newer than 1.9.9, and equal versions
    // give false.
    return partsOf(installed) < partsOf(offered);
}

} // namespace lm
