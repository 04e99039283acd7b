#pragma once

#include "platform/kit/buttons/button.h"
#include "platform/kit/lists/list_collection.h"

namespace lm::kit {

/// What one tab shows. Derive from it to carry more.
class TabItem : public Object {
public:
    QString label;
    Button::Pictures icons;
    /// What a screen reader says for the tab, where the label is empty or says too little.
    QString speech;
};

/// A row or column of toggle buttons, one for each `TabItem`, with at most one selected. The buttons are made when the
/// bar is drawn. New data starts with the first tab selected, which raises no CHANGE.
class TabBar : public Control {
public:
    static inline const QString TAB_STYLE = QStringLiteral("tab");

    /// The first and last fall back to `tab`, and that to a plain button.
    struct Factories {
        Factory<Button> tab;
        Factory<Button> first;
        Factory<Button> last;
    };

    TabBar();

    const Ref<ListCollection>& dataProvider() const { return _data; }
    void setDataProvider(Ref<ListCollection> data);
    void setFactories(Factories factories);
    /// The style name that each tab gets in place of `TAB_STYLE`; empty for none.
    void setTabStyleName(const QString& name) { _tabStyleName = name; }
    Direction direction() const { return _direction; }
    void setDirection(Direction direction) { update(_direction, direction, Invalid::Layout); }
    void setGap(double gap) { update(_gap, gap, Invalid::Layout); }

    int selectedIndex() const { return _selectedIndex; }
    /// -1 for none. A tap selects without passing through an override of this.
    virtual void setSelectedIndex(int index) { select(index); }
    template <class T = TabItem>
    Ref<T> selectedItem() const {
        return _data ? _data->itemAt<T>(_selectedIndex) : nullptr;
    }
    /// As last drawn.
    const std::vector<Ref<Button>>& tabs() const { return _tabs; }

protected:
    void draw() override;

private:
    void select(int index);
    void onDataChange(const ListCollection::Change& change);
    void rebuildTabs();
    void showSelection();

    Ref<ListCollection> _data;
    Factories _factories;
    QString _tabStyleName = TAB_STYLE;
    std::vector<Ref<Button>> _tabs;
    Ref<ToggleGroup> _group;
    Direction _direction = Direction::Horizontal;
    double _gap = 0;
    int _selectedIndex = -1;
    bool _isShowingSelection = false;
};

} // namespace lm::kit
