#pragma once

#include "platform/core/numbers.h"
#include "platform/core/owner.h"

#include <QHash>

#include <vector>

namespace lm::codec {
class XmlElement;
}

namespace lm::kelvorn {

struct Category;
class CategoryList;

/// One value of one element, as it is shown.
struct PropertyValue {
    /// The number with which the text begins, sign included and grouping commas aside; NaN when there is none.
    double numValue() const;

    QString key;
    /// The unit's key; may be empty.
    QString base;
    QString value;
    /// Where the value stands on its scale, from 0 to 1; worked out at first use.
    mutable double scaleFactor = Unset;
};

/// What the data file says of one element.
struct ElementData {
    void loadElementXML(const codec::XmlElement& node, const CategoryList& categories);
    /// Throws for a text that is neither empty nor JSON.
    void parseElectronConfig(const QString& json);
    void addPropertyValue(const QString& key, const QString& base, const QString& value);

    /// The first value in that unit, or with no unit the first of all; null when there is none.
    const PropertyValue* getPropertyValue(const QString& key, const QString& base = {}) const;
    /// Such as "[Ar] 3d⁶ 4s²".
    QString electronConfig() const;

    QString name;
    QString symbol;
    int atomic = 0;
    QString categoryKey;
    /// Null when the key names none.
    Ref<Category> category;
    /// 0 for the lanthanides and actinides.
    int group = 0;
    int period = 0;
    /// As shown: "55.845", "[209]".
    QString mass;
    QString link;
    QHash<QString, std::vector<PropertyValue>> properties;
    /// The electrons of each shell, innermost first, and of each of its subshells.
    std::vector<int> electronShell;
    std::vector<std::vector<int>> varnelElectronConfig;
};

} // namespace lm::kelvorn
