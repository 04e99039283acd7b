/*
 * Marks a row's data invalid only when its owner, index or item really differs, so handing a
 * recycled row the same values again causes no new commit.
 */
#include "platform/kit/lists/list_row.h"

#include "platform/kit/lists/list.h"

namespace lm::kit {

void ListRow::setOwner(List* owner) {
    if (std::exchange(_owner, owner) != owner)
        control().invalidate(Invalid::Data);
}

void ListRow::setIndex(int index) {
    if (std::exchange(_index, index) != index)
        control().invalidate(Invalid::Data);
}

void ListRow::setData(const Item& data) {
    if (std::exchange(_data, data) != data)
        control().invalidate(Invalid::Data);
}

bool ListRow::isLast() const {
    return _owner && _index == _owner->itemCount() - 1;
}

void GroupItemRenderer::draw() {
    if (isInvalid(Invalid::Data))
        commitData();
    // The data is committed first so that this layout already measures the new item's content.
    LayoutGroup::draw();
    postLayout();
}

} // namespace lm::kit
