#pragma once

#include "periodic_table/model/element.h"
#include "platform/kit/lists/grouped_list.h"
#include "platform/kit/navigation/screen_navigator.h"

namespace lm::kelvorn {

class ElementList;
class LMPickerList;
class PanelLabel;
class SortOrderList;

/// One row of the element list: `accessory` is the number or symbol at its left, `label` the rest.
class ElementListItemData : public kit::ListEntry {
public:
    Ref<Element> element;
};

/// Lists the elements that the filter lets through, in an order that the user chooses. A bar under each shows its value
/// on the property scale.
class ElementListTab : public kit::Screen {
public:
    ElementListTab();

    void loadOrdination(const SortOrderList& orderList);
    /// After every change of order or filter.
    void loadElements(const ElementList& elementList);
    /// Marks the element's row and scrolls to it, without telling the controller. Null, or an element that is not
    /// listed, clears the mark.
    void setElement(const Ref<Element>& element);
    void refreshElementScales();

    kit::GroupedList& list() const { return *_list; }

protected:
    void draw() override;

private:
    Ref<ElementListItemData> createRow(const Ref<Element>& element, bool leadsWithSymbol);
    void onRowChosen();

    Ref<PanelLabel> _caption;
    Ref<LMPickerList> _orderPicker;
    Ref<kit::GroupedList> _list;
    std::map<const Element*, Ref<ElementListItemData>> _rows;
    bool _isQuiet = false;
};

} // namespace lm::kelvorn
