#pragma once

#include "periodic_table/model/property.h"
#include "platform/display/sprite.h"

namespace lm {
namespace display {
class Quad;
}
namespace kit {
class GroupedList;
}
} // namespace lm

namespace lm::kelvorn {

/// The scrolling list of an element's properties, group by group. A property without a value has no row.
class InfoPanel_PropertyListBox : public display::Sprite {
public:
    InfoPanel_PropertyListBox(QSizeF size, double localScale);

    void attachPropertyList(const PropertyList& propertyList) { _groups = propertyList.getGroupedProperties(); }
    void setData(const ElementData& data);
    void setColor(Rgb color);

    /// Whether the user is dragging the list.
    bool isInteracting() const { return _isInteracting; }
    kit::GroupedList& list() const { return *_list; }

private:
    std::vector<PropertyGroup> _groups;
    Ref<display::Quad> _background;
    Ref<kit::GroupedList> _list;
    bool _isInteracting = false;
};

} // namespace lm::kelvorn
