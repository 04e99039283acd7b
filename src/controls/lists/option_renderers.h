#pragma once

#include "platform/kit/lists/default_item_renderer.h"
#include "platform/kit/lists/list.h"

namespace lm {

namespace display {
class Quad;
}

/// What an item may tell a `CalloutListItemRenderer` about an icon that is a texture. Any item can derive from it.
struct CalloutIconRules {
    /// When set, the icon is a selection mark that shows on the selected row only; the row keeps this up to date.
    std::optional<bool> active;
    std::optional<Rgb> iconColor;
    std::optional<Rgb> selectedIconColor;
    double iconMinWidth = 0;
};

/// A ready-made item for an option list.
class CalloutListItem : public kit::ListEntry, public CalloutIconRules {
public:
    using ListEntry::ListEntry;
};

/// A row of 88 design pixels with a line beneath it, unless it is the last.
class DividedItemRenderer : public kit::DefaultItemRenderer {
public:
    const display::Quad& divider() const { return *_divider; }

protected:
    DividedItemRenderer(double dividerThickness, Rgb dividerColor);
    void draw() override;

private:
    Ref<display::Quad> _divider;
};

/// The row of the option lists in callouts. It takes the keyboard focus, and Space selects it.
class CalloutListItemRenderer : public DividedItemRenderer {
public:
    CalloutListItemRenderer();

    void setIsSelected(bool isSelected) override;

protected:
    void commitData() override;

private:
    CalloutIconRules* rules() const;
    void applyIconRules();
};

/// A row for picker lists: upper-case text, and a check mark while it is selected.
class PickerListItemRenderer : public DividedItemRenderer {
public:
    PickerListItemRenderer();

    void setLabel(const QString& label) override { Button::setLabel(label.toUpper()); }
};

} // namespace lm
