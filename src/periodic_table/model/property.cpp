/*
 * Keeps one shared object for each property key, which the panel's groups and the scales both
 * refer to, and gathers each scale's range as elements are loaded.
 */
#include "periodic_table/model/property.h"

#include "periodic_table/lang/locale.h"
#include "periodic_table/model/element_data.h"
#include "platform/core/object.h"
#include "platform/runtime/locale_formats.h"

namespace lm::kelvorn {

void Property::setScaleBase(const QString& base) {
    defaultBase = base;
    // Starts with the minimum above the maximum, so the first number becomes both ends.
    range = PropertyRange{base};
}

// Going through here is what makes a name set by `addProperty` show on the scale of the same key
// too.
Ref<Property> PropertyList::ensure(const QString& key) {
    const auto known = findIn(_items, key);
    return known ? known : _items.emplace_back(make<Property>(key, key));
}

void PropertyList::addProperty(const QString& groupName, const QString& key, const QString& name) {
    auto group = std::ranges::find(_groups, groupName, &PropertyGroup::name);
    // Groups keep the order in which they first appear; a repeated name adds to the existing
    // group.
    if (group == _groups.end())
        group = _groups.insert(group, {groupName, {}});
    group->properties.emplace_back(ensure(key))->name = name;
}

void PropertyList::addScale(const QString& key, const QString& base) {
    _scales.emplace_back(ensure(key))->setScaleBase(base);
}

void PropertyList::setElementScaleValue(const ElementData& element) {
    for (const auto& scale : _scales) {
        const PropertyValue* value = element.getPropertyValue(scale->key, scale->defaultBase);
        // A missing value or a text without a number leaves the range alone, as NaN must not enter
        // the comparisons.
        if (const double number = value ? value->numValue() : NaN; isSet(number)) {
            scale->range->min = std::min(scale->range->min, number);
            scale->range->max = std::max(scale->range->max, number);
        }
    }
}

void PropertyList::sortScales() {
    std::ranges::stable_sort(_scales, Locale::collator(), &Property::name);
}

} // namespace lm::kelvorn
