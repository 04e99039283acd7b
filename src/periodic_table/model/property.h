#pragma once

#include "periodic_table/model/basic_data_list.h"
#include "platform/core/numbers.h"

#include <optional>

namespace lm::kelvorn {

struct ElementData;

/// The least and greatest value that any element has on a scale, in one unit.
struct PropertyRange {
    QString base;
    double min = Infinity;
    double max = -Infinity;
};

/// Something that is told about each element, such as its melting point.
struct Property {
    Property(QString key, QString name) : key(std::move(key)), name(std::move(name)) {}

    /// Makes it a scale, with an empty range.
    void setScaleBase(const QString& base);

    QString key;
    QString name;
    /// The unit whose value is shown and scaled; empty for an element's first value.
    QString defaultBase;
    /// Only scales have one.
    std::optional<PropertyRange> range;
};

/// One section of the information panel.
struct PropertyGroup {
    QString name;
    std::vector<Ref<Property>> properties;
};

class PropertyList : public BasicDataList<Property> {
public:
    /// A key that is named in two groups is one property, with the later name.
    void addProperty(const QString& groupName, const QString& key, const QString& name);
    /// An unknown key becomes a property that is named by it.
    void addScale(const QString& key, const QString& base);
    /// Widens every scale's range to take in the element's value.
    void setElementScaleValue(const ElementData& element);
    /// By name, in the module's language.
    void sortScales();

    const Items& getScales() const { return _scales; }
    const std::vector<PropertyGroup>& getGroupedProperties() const { return _groups; }

private:
    Ref<Property> ensure(const QString& key);

    Items _scales;
    std::vector<PropertyGroup> _groups;
};

} // namespace lm::kelvorn
