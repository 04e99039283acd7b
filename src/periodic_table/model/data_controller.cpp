/*
 * Turns the data file's XML into the lists that the table works from. The configuration fills the
 * orders, categories, layouts, properties and scales. The elements then look up their categories
 * in it and widen the ranges of its scales, so loading them first would leave them without either.
 */
#include "periodic_table/model/data_controller.h"

#include "platform/codec/xml.h"

namespace lm::kelvorn {

namespace {

using codec::XmlElement;

template <class List>
void loadAttributes(const XmlElement& node, List& list, const QString& prefix = {}) {
    for (const auto& [name, value] : node.attributes())
        list.addAttr(prefix + name, value);
}

// Serves any list that has `addAttr` and an `add` taking a key and a text.
template <class List>
void loadListXML(const XmlElement& node, List& list) {
    loadAttributes(node, list);
    for (const auto& value : node.children("value"))
        list.add(value.attribute("key"), value.text());
}

} // namespace

void DataController::loadConfigXML(const XmlElement& config) {
    loadListXML(config.child("ordination"), orderList);
    loadListXML(config.child("categories"), categoryList);
    loadListXML(config.child("layouts"), layoutList);

    const XmlElement properties = config.child("properties");
    loadAttributes(properties, propertyList);
    for (const auto& group : properties.children("group")) {
        for (const auto& value : group.children("value"))
            propertyList.addProperty(group.attribute("label"), value.attribute("key"), value.text());
    }

    const XmlElement scales = config.child("scales");
    // The scales' captions share one attribute map with those of the properties; the prefix stops
    // an attribute of the same name from overwriting the other, as "label" becomes "scales.label".
    loadAttributes(scales, propertyList, "scales.");
    for (const auto& value : scales.children("value"))
        propertyList.addScale(value.attribute("key"), value.attribute("base"));

    externalLink = config.child("link").text();
}

void DataController::loadElementsXML(const XmlElement& elements) {
    for (const auto& node : elements.children("element")) {
        if (!node.hasAttribute("id"))
            continue;
        ElementData data;
        data.loadElementXML(node, categoryList);
        // Has to come before the move below, which takes the values out of `data`.
        propertyList.setElementScaleValue(data);
        elementList.add(make<Element>(std::move(data)));
    }
    // The link records carry no atomic number, so it stays 0 and they sort ahead of hydrogen in
    // atomic order.
    elementList.addLinkElement(6, 3, ">", CategoryColors::getColor("lanthanide"), FUNC_LAYOUT_EXTENDED);
    elementList.addLinkElement(7, 3, ">", CategoryColors::getColor("actinide"), FUNC_LAYOUT_EXTENDED);
    elementList.addLinkElement(5, 3, "<", CategoryColors::DefaultCategoryColor, FUNC_LAYOUT_COMPACT);
}

void DataController::sortLists() {
    elementList.sort(orderList.getOrder(SortOrderList::SORTORDERKEY_ATOMIC));
    categoryList.sort();
    propertyList.sortScales();
}

void DataController::onDispose() {
    layoutList = {};
    elementList.destroy();
    Object::onDispose();
}

} // namespace lm::kelvorn
