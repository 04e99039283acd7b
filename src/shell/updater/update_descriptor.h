#pragma once

#include "platform/codec/xml.h"

namespace lm {

/// What the update service offers for one type of installer. `assets/service/updates/descriptor.xml` shows the format.
struct UpdateOffer {
    static constexpr auto NAMESPACE_1_0 = "https://lumetras.example/ns/update/1.0";
    static constexpr auto NAMESPACE_1_1 = "https://lumetras.example/ns/update/1.1";

    /// Empty for a descriptor in neither namespace, or without an entry for the type.
    static UpdateOffer read(const codec::XmlElement& descriptor, const QString& installerType);

    QString version;
    QString description;
    QString url;
    QString fileName;
    /// The user is not asked where to save the installer.
    bool isAutomatic = false;
};

/// Compares the first three parts of two dotted versions, each as the number with which it begins.
bool isNewerVersion(const QString& installed, const QString& offered);

} // namespace lm
