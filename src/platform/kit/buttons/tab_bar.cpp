/*
 * Keeps toggle buttons in step with a collection. A data change adjusts the selected index at once
 * but leaves the buttons to the next draw, which rebuilds them. The index held here is pushed into
 * the toggle group, and a tap comes back from the group through select.
 */
#include "platform/kit/buttons/tab_bar.h"

#include "platform/kit/buttons/toggles.h"

#include <QScopedValueRollback>

namespace lm::kit {

TabBar::TabBar() : _group(make<ToggleGroup>()) {
    followChildren();
    // Otherwise the first tab to join during a rebuild would be selected, and the group's CHANGE
    // would overwrite the index kept here.
    _group->setIsSelectionRequired(false);
    _group->on(ToggleGroup::CHANGE, this, [this] {
        if (!_isShowingSelection)
            select(_group->selectedIndex());
    });
}

void TabBar::setDataProvider(Ref<ListCollection> data) {
    if (replaceCollection(_data, std::move(data), this, &TabBar::onDataChange))
        onDataChange({ListCollection::Change::Kind::Reset});
}

void TabBar::setFactories(Factories factories) {
    _factories = std::move(factories);
    invalidate(Invalid::Data);
}

void TabBar::onDataChange(const ListCollection::Change& change) {
    invalidate(Invalid::Data);
    // Written directly rather than through select, so no CHANGE is raised; the rebuild then shows
    // it.
    if (change.kind == ListCollection::Change::Kind::Reset)
        _selectedIndex = _data && _data->length() > 0 ? 0 : -1;
    else
        select(indexAfter(change, _selectedIndex));
}

void TabBar::select(int index) {
    if (!_data || !_data->itemAt(index))
        index = -1;
    if (std::exchange(_selectedIndex, index) == index)
        return;
    showSelection();
    dispatch(CHANGE);
}

void TabBar::showSelection() {
    // Until the next draw the group may hold fewer tabs than the data has items. Asking it for
    // index 5 of 3 clears its selection, and without the guard its CHANGE would reset the index to
    // -1.
    const QScopedValueRollback guard(_isShowingSelection, true);
    _group->setSelectedIndex(_selectedIndex);
}

void TabBar::rebuildTabs() {
    for (const auto& tab : std::exchange(_tabs, {})) {
        // The icons belong to the items and are needed again by the next tabs, so they must come
        // out before the button disposes what it holds.
        tab->releaseIcons();
        tab->dispose();
    }
    const int count = _data ? _data->length() : 0;
    for (int index = 0; index < count; ++index) {
        const auto& factory = index == 0 && _factories.first          ? _factories.first
                              : index == count - 1 && _factories.last ? _factories.last
                                                                      : _factories.tab;
        const auto tab = factory ? factory() : make<Button>();
        tab->addStyleName(_tabStyleName);
        tab->setIsToggle(true);
        tab->setToggleGroup(_group);
        if (const auto item = _data->itemAt<TabItem>(index)) {
            tab->setLabel(item->label);
            tab->editIcons() = item->icons;
            tab->setSpeech(item->speech);
        }
        _tabs.push_back(addChild(tab));
    }
    showSelection();
}

void TabBar::draw() {
    const bool isRebuilt = isInvalid(Invalid::Data);
    if (isRebuilt)
        rebuildTabs();
    const Axis axis{_direction};
    // A bar with a length of its own shares it out.
    const double share = (axis.along(sizeBounds().fixed) + _gap) / std::max<double>(1, _tabs.size()) - _gap;
    double offset = 0;
    double thickness = 0;
    for (const auto& tab : _tabs) {
        if (isRebuilt || isInvalid(Invalid::State))
            tab->setIsEnabled(isEnabled());
        // A fixed length of 320 with a gap of 10 and three tabs gives each (320 + 10) / 3 - 10 =
        // 100.
        const QSizeF imposed = axis.size(share, axis.across(sizeBounds().fixed));
        tab->setSize(valueOr(imposed.width(), tab->explicitWidth()), valueOr(imposed.height(), tab->explicitHeight()));
        const QSizeF size = measure(tab.get());
        tab->setPosition(axis.point(offset, 0));
        offset += axis.along(size) + _gap;
        thickness = std::max(thickness, axis.across(size));
    }
    setMeasuredSize(axis.size(std::max(0.0, offset - _gap), thickness));
}

} // namespace lm::kit
