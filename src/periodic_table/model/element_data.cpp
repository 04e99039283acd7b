/*
 * Reads one element's XML node into plain fields and a table of property values, and answers
 * lookups by property key and unit. Numbers are taken from the start of the displayed text, so the
 * text itself stays as the file has it.
 */
#include "periodic_table/model/element_data.h"

#include "periodic_table/model/category.h"
#include "periodic_table/model/utils.h"
#include "periodic_table/varnel/t_element.h"
#include "platform/codec/xml.h"

namespace lm::kelvorn {

double PropertyValue::numValue() const {
    // Accepts the hyphen and the typographic minus. The sign is captured apart from the digits and
    // applied afterwards: "−1,234.5 °C" yields "1,234.5", then 1234.5, then −1234.5.
    static const QRegularExpression leadingNumber(QStringLiteral(u"^([-−]?)([0-9.,]*)"));
    const auto match = leadingNumber.match(value);
    const double magnitude = parseLeadingNumber(match.captured(2).remove(','));
    return match.capturedLength(1) > 0 ? -magnitude : magnitude;
}

void ElementData::loadElementXML(const codec::XmlElement& node, const CategoryList& categories) {
    const auto text = [&](const char* child) { return node.child(child).text(); };
    const auto whole = [&](const char* child) { return toInt(parseLeadingNumber(text(child))); };

    categoryKey = text("category");
    // The category list must be filled already; a key it does not know leaves the category null.
    category = categories.getCategory(categoryKey);
    name = Utils::capitalize(text("name"));
    symbol = text("symbol");
    atomic = whole("atomicnumber");
    mass = text("standardatomicweight");
    group = whole("group");
    period = whole("period");
    link = text("link");
    parseElectronConfig(text("electronshell"));
    for (const auto& property : node.child("properties").children()) {
        // Takes only leaf nodes, whose tag name becomes the property key; a node with children of
        // its own is passed over.
        if (property.children().empty())
            addPropertyValue(property.name(), property.attribute("base"), property.text());
    }
}

void ElementData::parseElectronConfig(const QString& json) {
    // Both fields come from the same parse, so the shell totals match the subshells.
    varnelElectronConfig = varnel::TElement::parseElectronShell(json);
    electronShell = varnel::electronsPerShell(varnelElectronConfig);
}

void ElementData::addPropertyValue(const QString& key, const QString& base, const QString& value) {
    // One key may hold several values, usually in different units. They stay in file order, which
    // decides what a lookup without a unit returns.
    properties[key].push_back({key, base, value});
}

// The pointer leads into `properties` and is good only until that table changes.
const PropertyValue* ElementData::getPropertyValue(const QString& key, const QString& base) const {
    const auto values = properties.constFind(key);
    if (values == properties.cend())
        return nullptr;
    const auto found =
        std::ranges::find_if(*values, [&](const PropertyValue& value) { return base.isEmpty() || value.base == base; });
    return found == values->end() ? nullptr : &*found;
}

QString ElementData::electronConfig() const {
    const PropertyValue* value = getPropertyValue("electronconfiguration");
    return value ? value->value : QString();
}

} // namespace lm::kelvorn
