/*
 * Shows a collection through rows that, with a virtual layout, exist just for the items near the
 * view. Changes to data, layout or factories mark the list invalid, and `layOutContent` then
 * estimates sizes, arranges them, fills the view with rows and corrects the estimates by what the
 * rows measure. Rows that leave the view become spares and serve other items of the same kind.
 * `_sizes` must have one entry for each item, invalid until known. The selection belongs to the
 * list; rows are told of it, and `_isUpdatingRows` marks such writes so that they are not taken
 * for the user's.
 */
#include "platform/kit/lists/list.h"

#include "platform/kit/lists/default_item_renderer.h"

#include <QScopedValueRollback>

namespace lm::kit {
namespace {

using Kind = ListCollection::Change::Kind;

/// Measuring rows moves others into view, which are measured in turn; it settles within a few passes.
constexpr int MostPasses = 10;

/// Passes its rows' changes on to the list.
class RowHolder final : public Control {
public:
    RowHolder() { followChildren(); }
};

/// The scroll position, along one axis, that shows the stretch from `start` to `end`.
double positionShowing(double start, double end, double position, double view) {
    // The least move that shows the whole stretch, or its start if it is longer than the view. For
    // 500 to 540 in a view of 100, position 400 becomes 440.
    const double nearest = std::min(std::max(position, end - view), start);
    const bool isFar = std::abs(nearest - position) > 2 * (end - start);
    // A move of more than twice the stretch's length centres it instead: from position 0, the same
    // stretch is shown at 470. The start remains the upper limit, for stretches longer than the
    // view.
    return isFar ? std::min(start, (start + end - view) / 2) : nearest;
}

} // namespace

List::List() : Scroller(make<RowHolder>()) {
    setIsFocusEnabled(true);
    const auto column = make<VerticalLayout>();
    column->setHorizontalAlign(HAlign::Justify);
    setLayout(column);
}

void List::setDataProvider(Ref<ListCollection> data) {
    if (replaceCollection(_data, std::move(data), this, &List::onDataChange))
        onDataChange({Kind::Reset});
}

void List::setLayout(Ref<FlowLayout> layout) {
    // Null is refused because the other methods use `_layout` without a check.
    if (!layout || layout == _layout)
        return;
    if (_layout)
        _layout->offAll(this);
    _layout = std::move(layout);
    _layout->on(Layout::CHANGE, this, [this] {
        // A changed setting keeps the known sizes as estimates, whereas another layout discards
        // them together with the rows.
        _needsArranging = true;
        invalidate(Invalid::Layout);
    });
    resetRows();
}

void List::setItemRendererFactory(Factory<ListRow> factory) {
    _rowFactory = std::move(factory);
    resetRows();
}

ItemLook List::describe(const Item& item) const {
    // The describer may decline an item by answering nothing; the item's own entry is then used,
    // if it is one.
    if (auto look = item && _describer ? _describer(*item) : std::nullopt)
        return *look;
    const auto entry = as<ListEntry>(item);
    return entry ? ItemLook(*entry) : ItemLook{};
}

bool List::canSelect(int index) const {
    return _isSelectable && index >= 0 && index < itemCount() && rowKind(index) == 0;
}

void List::setSelectedIndices(std::set<int> indices) {
    // Drops headers and indices out of range, including the negative ones that stand for removed
    // items.
    std::erase_if(indices, [this](int index) { return !canSelect(index); });
    if (!update(_selection, indices, Invalid::Selection))
        return;
    // The rows are brought in line before CHANGE is raised, so that listeners find them matching
    // the selection.
    showSelection();
    dispatch(CHANGE);
}

void List::setIsSelectable(bool isSelectable) {
    _isSelectable = isSelectable;
    // Passes the present selection through the filter again, which empties it once nothing can be
    // selected.
    setSelectedIndices(_selection);
}

void List::showSelection() {
    const QScopedValueRollback guard(_isUpdatingRows, true);
    // Loops over a copy, since a row's setters may run code that changes `_rows`.
    for (const auto& [index, active] : std::map(_rows))
        active.row->setIsSelected(_selection.contains(index));
}

void List::onRowChange(ListRow& row) {
    const int index = row.index();
    // Ignores the list's own writes, spare rows that no longer stand for their index, and rows
    // that already agree with the selection.
    if (_isUpdatingRows || rendererAt(index) != &row || row.isSelected() == _selection.contains(index))
        return;
    if (!canSelect(index) || !isEnabled())
        return showSelection();
    if (_allowMultipleSelection) {
        std::set<int> indices = _selection;
        if (!indices.erase(index))
            indices.insert(index);
        setSelectedIndices(std::move(indices));
    } else {
        setSelectedIndex(row.isSelected() ? index : -1);
    }
    // Needed even if the selection came out unchanged, in which case `setSelectedIndices` returns
    // before it updates the rows.
    showSelection();
}

void List::onDataChange(const ListCollection::Change& change) {
    if (change.kind == Kind::Updated) {
        if (change.index < 0)
            refreshRows();
        else if (auto* row = rendererAt(change.index))
            row->control().invalidate(Invalid::Data);
        return;
    }
    if (change.kind == Kind::Added) {
        // An invalid size marks the new item for `estimateSizes`.
        _sizes.insert(_sizes.begin() + change.index, QSizeF());
    } else if (change.kind == Kind::Removed) {
        _sizes.erase(_sizes.begin() + change.index);
    } else {
        _sizes.assign(itemCount(), QSizeF());
        axis(Direction::Horizontal).jumpTo(0);
        axis(Direction::Vertical).jumpTo(0);
    }
    // The index that the journey leads to may now belong to another item.
    _journey.reset();
    _needsArranging = true;
    invalidate(Invalid::Data);

    // The map is emptied first, so that rows can be entered under new indices without meeting old
    // ones: after an insertion at 2, rows 2 and 3 become 3 and 4.
    for (const auto& [index, active] : std::exchange(_rows, {})) {
        const int moved = indexAfter(change, index);
        if (moved < 0) {
            release(active);
        } else {
            _rows.emplace(moved, active);
            active.row->setIndex(moved);
        }
    }
    refreshRows();
    std::set<int> selection;
    for (const int index : _selection)
        selection.insert(indexAfter(change, index));
    // Indices that have merely shifted count as a change too: if the selected item moves from 3 to
    // 4, CHANGE is raised.
    setSelectedIndices(std::move(selection));
}

void List::refreshRows() {
    for (const auto& [index, active] : _rows)
        active.row->control().invalidate(Invalid::Data);
}

// Disposes of rows instead of sparing them, because they may come from a factory that no longer
// applies. The sizes measured with them are forgotten as well.
void List::resetRows() {
    for (const auto& [index, active] : std::exchange(_rows, {}))
        active.row->control().dispose();
    for (const auto& spare : std::exchange(_spareRows, {}))
        spare.row->control().dispose();
    _sizes.assign(itemCount(), QSizeF());
    _needsArranging = true;
    invalidate(Invalid::Data);
}

Ref<ListRow> List::createRow(int) {
    return _rowFactory ? _rowFactory() : make<DefaultItemRenderer>();
}

ListRow* List::rendererAt(int index) const {
    const auto found = _rows.find(index);
    return found == _rows.end() ? nullptr : found->second.row.get();
}

QRectF List::itemBounds(int index) const {
    // Checks against the arrangement and not the collection, since the two may differ in length
    // until the next layout.
    return index >= 0 && index < std::ssize(_arrangement.places) ? _arrangement.places[index] : QRectF();
}

ListRow& List::rowFor(int index) {
    if (auto* row = rendererAt(index))
        return *row;
    const int kind = rowKind(index);
    Ref<ListRow> row;
    // Only a spare of the same kind will do, as a header's row cannot show an item. A reused row
    // still has its listener, so one is added just to new rows.
    if (const auto spare = std::ranges::find(_spareRows, kind, &ActiveRow::kind); spare != _spareRows.end()) {
        row = spare->row;
        _spareRows.erase(spare);
    } else {
        row = createRow(kind);
        row->control().on(CHANGE, this, [this, &changed = *row] { onRowChange(changed); });
    }
    _rows.emplace(index, ActiveRow{row, kind});

    Control& control = row->control();
    // Setting the selected state raises the row's change event, which must not be taken for a
    // choice by the user.
    const QScopedValueRollback guard(_isUpdatingRows, true);
    row->setOwner(this);
    row->setIndex(index);
    // A row is initialised before it gets an item, so that its setters may rely on its parts.
    if (!control.parent())
        viewPort().addChild(ref(&control));
    row->setData(_data->itemAt(index));
    row->setIsSelected(_selection.contains(index));
    control.setIsEnabled(isEnabled());
    control.invalidate(Invalid::Data);
    return *row;
}

void List::release(const ActiveRow& active) {
    // The row keeps its parent until `parkSpareRows`, so that one reused within the same layout
    // need not be removed and added again.
    _spareRows.push_back(active);
    active.row->control().focusOut();
}

void List::parkSpareRows() {
    const QScopedValueRollback guard(_isUpdatingRows, true);
    for (const auto& spare : std::vector(_spareRows)) {
        // A spare without a parent has been parked before.
        if (!spare.row->control().parent())
            continue;
        spare.row->control().removeFromParent();
        spare.row->setData(nullptr);
        spare.row->setIndex(-1);
        spare.row->setOwner(nullptr);
    }
}

// The first item of each kind stands for all of that kind whose size is unknown: if the first row
// is 40 high, 1000 unmeasured rows are taken to be 40 each. This may create a row outside the
// view, which `fillView` later releases.
void List::estimateSizes(const SizeBounds& view) {
    std::map<int, QSizeF> typical;
    for (int index = 0; index < std::ssize(_sizes); ++index) {
        const auto [entry, isFirst] = typical.try_emplace(rowKind(index), _sizes[index]);
        if (isFirst && !entry->second.isValid())
            entry->second = _layout->measureItem(rowFor(index).control(), view);
        if (!_sizes[index].isValid())
            _sizes[index] = entry->second;
    }
}

void List::arrange(const SizeBounds& view) {
    _arrangement = _layout->arrange(_sizes, view);
    // Remembered so that a later layout with the same view and no other change can do without
    // arranging.
    _arrangedFor = view;
    _needsArranging = false;
    setExtent(_arrangement.contentSize, view.resolve(_arrangement.contentSize));
}

/// The first index, and the one after the last. Places advance with their indices, downward or to the right.
std::pair<int, int> List::indicesInView() const {
    // Both searches halve the range, which relies on the order of the places. A place that just
    // touches the view counts as in it: of rows 40 high, a view from 100 to 200 shows 2 to 5, so
    // the answer is 2 and 6.
    const auto& places = _arrangement.places;
    const QRectF area = visibleArea();
    const bool runsAcross = _layout->flowDirection() == Direction::Horizontal;
    const auto first = std::ranges::partition_point(places, [&](const QRectF& place) {
        return runsAcross ? place.right() < area.left() : place.bottom() < area.top();
    });
    const auto end = std::partition_point(first, places.end(), [&](const QRectF& place) {
        return runsAcross ? place.left() <= area.right() : place.top() <= area.bottom();
    });
    return {static_cast<int>(first - places.begin()), static_cast<int>(end - places.begin())};
}

/// Gives the items in view their rows, and answers whether any turned out to be of another size.
bool List::fillView(const SizeBounds& view) {
    auto [first, end] = _layout->useVirtualLayout() ? indicesInView() : std::pair(0, itemCount());
    // One more line on either side, so that the keyboard has a row to move to.
    const int line = std::min(itemCount(), _layout->itemsToALine());
    first = std::max(0, first - line);
    end = std::min(itemCount(), end + line);

    // Rows that leave are released before others are asked for, so that they can be reused at
    // once. The copy allows erasing within the loop.
    for (const auto& [index, active] : std::map(_rows)) {
        if (index >= first && index < end)
            continue;
        _rows.erase(index);
        release(active);
    }
    bool hasChanged = false;
    // The count is asked for again at each turn, because code run by a row may shorten the
    // collection.
    for (int index = first; index < std::min(end, itemCount()); ++index) {
        const QSizeF size = _layout->measureItem(rowFor(index).control(), view);
        // The new size is stored at every turn, even when an earlier row has already reported a
        // change.
        hasChanged |= std::exchange(_sizes[index], size) != size;
    }
    return hasChanged;
}

// Scrolls by as much as the item has moved, so that corrected sizes before it do not make the view
// jump: if it moves from 400 to 410, position 405 becomes 415. At either end of the range the
// position is not shifted.
void List::keepInPlace(int index, QPointF formerPlace) {
    const QPointF moved = itemBounds(index).topLeft() - formerPlace;
    for (const Direction direction : {Direction::Horizontal, Direction::Vertical}) {
        ScrollAxis& scroll = axis(direction);
        if (scroll.position() > 0 && scroll.position() < scroll.maximum())
            scroll.shift(Axis{direction}.along(moved));
        scroll.setMaximum(scroll.maximum());
    }
}

void List::scrollToDisplayIndex(int index, double seconds) {
    if (index < 0 || index >= itemCount())
        return;
    // Only notes the destination. The way there is worked out during layout, when the places are
    // known.
    _journey = Journey{index, seconds};
    invalidate(Invalid::Scroll);
}

/// Aims at the item again whenever the estimates before it have been corrected.
void List::travel() {
    if (!_journey)
        return;
    const bool isBeginning = !_journey->start;
    if (isBeginning)
        _journey->start = scrollPosition();
    const QRectF place = itemBounds(_journey->index);
    for (const Direction direction : {Direction::Horizontal, Direction::Vertical}) {
        const Axis line{direction};
        const double target = positionShowing(line.along(place.topLeft()), line.along(place.bottomRight()),
                                              line.along(*_journey->start), line.along(visibleArea().size()));
        // A running glide is given the new target. An axis that has already stopped is moved there
        // without a duration.
        if (axis(direction).isAnimating() && !isBeginning)
            axis(direction).retarget(target);
        else
            axis(direction).glideTo(target, isBeginning ? _journey->seconds : 0);
    }
}

QSizeF List::layOutContent(const SizeBounds& view) {
    // Estimates must precede arranging, which needs a valid size for every item.
    if (_needsArranging)
        estimateSizes(view);
    if (_needsArranging || view != _arrangedFor)
        arrange(view);
    // Each pass aims at the destination, notes the first item in view and measures the rows there.
    // If a size was wrong, everything after it moves, so the list is arranged again and that first
    // item kept in place; if none was, the layout has settled.
    for (int pass = 0; pass < MostPasses; ++pass) {
        travel();
        const int anchor = indicesInView().first;
        const QPointF anchorPlace = itemBounds(anchor).topLeft();
        if (!fillView(view))
            break;
        arrange(view);
        keepInPlace(anchor, anchorPlace);
    }
    // While an axis still moves, the journey is kept, so that later layouts can correct its
    // target.
    if (!axis(Direction::Horizontal).isAnimating() && !axis(Direction::Vertical).isAnimating())
        _journey.reset();

    // Waits until the passes are over, since a row released in one may be needed in the next.
    parkSpareRows();
    for (const auto& [index, active] : std::map(_rows)) {
        if (isInvalid(Invalid::State))
            active.row->control().setIsEnabled(isEnabled());
        _layout->placeItem(active.row->control(), itemBounds(index));
    }
    viewPort().setSize(_arrangement.contentSize.width(), _arrangement.contentSize.height());
    return _arrangement.contentSize;
}

void List::onKeyDown(display::KeyboardEvent& event) {
    int index = selectedIndex();
    int step = 1;
    switch (event.key) {
    case Key::Home: index = 0; break;
    case Key::Down: ++index; break;
    // Starts one past the last item, so that the step shared with Up lands on the last one.
    case Key::End: index = itemCount(); [[fallthrough]];
    case Key::Up:
        index = std::max(0, index - 1);
        step = -1;
        break;
    default: return Scroller::onKeyDown(event);
    }
    event.preventDefault();
    // Passes over headers in the direction of the key: with a header at 0, Home selects 1. Up from
    // 1 then runs out of the list, and the selection stays.
    while (index >= 0 && index < itemCount() && !canSelect(index))
        index += step;
    if (!canSelect(index))
        return;
    scrollToDisplayIndex(index);
    setSelectedIndex(index);
}

void List::onDispose() {
    resetRows();
    // The functions may hold references to other objects, so they are let go here and not when the
    // list is destroyed.
    _rowFactory = nullptr;
    _describer = nullptr;
    Scroller::onDispose();
}

} // namespace lm::kit
