#pragma once

#include "platform/kit/layout/layout_group.h"

namespace lm {

/// A row or column whose controls show exactly while they are included in the layout; so does the group itself.
class UILayoutGroup : public kit::LayoutGroup {
public:
    /// Items are centred across the direction. Without a direction the owner sets a layout.
    explicit UILayoutGroup(std::optional<kit::Direction> direction = {}, double gap = 0, double paddingLeft = 0,
                           double paddingRight = 0, double paddingTop = 0, double paddingBottom = 0);

    /// Shows and hides the controls now, instead of at the next draw.
    void refresh() { validateChildren(); }
    void setIncludeInLayout(bool include) override;

protected:
    void validateChildren() override;
};

} // namespace lm
