#pragma once

#include "periodic_table/model/element_list.h"
#include "periodic_table/model/property.h"
#include "periodic_table/model/sort_order.h"
#include "periodic_table/model/table_layout.h"

namespace lm::kelvorn {

/// Everything that the element data file holds, and its parser. Load the configuration, then the elements, then sort.
class DataController : public Object {
public:
    void loadConfigXML(const codec::XmlElement& config);
    /// Adds the link records too.
    void loadElementsXML(const codec::XmlElement& elements);
    /// The elements by atomic number, the categories and the scales by name.
    void sortLists();

    const Elements& elements() const { return elementList.list(); }
    const CategoryList::Items& categories() const { return categoryList.getCategories(); }

    ElementList elementList;
    CategoryList categoryList;
    PropertyList propertyList;
    SortOrderList orderList;
    TableLayoutList layoutList;
    /// The encyclopaedia's page on the table as a whole.
    QString externalLink;

protected:
    void onDispose() override;
};

} // namespace lm::kelvorn
