/*
 * Flattens the groups into one sequence of rows and remembers which indices are headers, so that
 * the list can tell the two kinds of row apart.
 */
#include "platform/kit/lists/grouped_list.h"

#include "platform/kit/lists/default_item_renderer.h"

namespace lm::kit {

void GroupedList::setGroups(const std::vector<Group>& groups) {
    std::vector<Item> rows;
    _headers.clear();
    for (const Group& group : groups) {
        if (group.header) {
            // The index is noted before the header is appended: groups with 2 and 3 children have
            // headers at 0 and 3.
            _headers.insert(static_cast<int>(rows.size()));
            rows.push_back(group.header);
        }
        rows.insert(rows.end(), group.children.begin(), group.children.end());
    }
    // Comes last, because the list asks for the kinds of the new rows, which `_headers` must
    // already describe.
    setDataProvider(make<ListCollection>(rows));
}

void GroupedList::setHeaderRendererFactory(Factory<ListRow> factory) {
    _headerFactory = std::move(factory);
    resetRows();
}

Ref<ListRow> GroupedList::createRow(int kind) {
    if (kind == 0)
        return List::createRow(kind);
    return _headerFactory ? _headerFactory() : make<DefaultHeaderRenderer>();
}

} // namespace lm::kit
