#pragma once

#include "platform/kit/lists/list.h"

namespace lm::kit {

/// A list whose items stand in groups, each under a header. Headers and items form one sequence, in which indices count
/// and which is the `dataProvider()`; change it only through `setGroups`. Items are selected and scrolled to as in any
/// list (`setSelectedItem`, `scrollToDisplayIndex(selectedIndex())`), and headers cannot be selected.
class GroupedList : public List {
public:
    struct Group {
        /// Null for a group without a header row.
        Item header;
        std::vector<Item> children;
    };

    void setGroups(const std::vector<Group>& groups);
    bool isHeader(int index) const { return _headers.contains(index); }

    /// `DefaultHeaderRenderer` by default.
    void setHeaderRendererFactory(Factory<ListRow> factory);
    template <std::derived_from<ListRow> Row>
    void setHeaderRendererType() {
        setHeaderRendererFactory([] { return make<Row>(); });
    }

protected:
    int rowKind(int index) const override { return isHeader(index) ? 1 : 0; }
    Ref<ListRow> createRow(int kind) override;

private:
    std::set<int> _headers;
    Factory<ListRow> _headerFactory;
};

} // namespace lm::kit
