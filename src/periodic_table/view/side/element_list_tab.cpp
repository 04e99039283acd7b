/*
 * Turns the listed elements into rows of a grouped list, under coloured headings when they are
 * ordered by category. Each load rebuilds the groups together with a map from element to row,
 * which is how an element set from outside finds the row to mark. A row chosen by the user goes to
 * the controller, while a quiet flag holds back the changes that the tab's own updates cause. The
 * renderers read colour and scale from the element whenever they draw, so new scale values need no
 * new rows.
 */
#include "periodic_table/view/side/element_list_tab.h"

#include "periodic_table/control/app_controller.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/side/lm_picker_list.h"
#include "periodic_table/view/side/panel_controls.h"
#include "platform/display/quad.h"
#include "platform/kit/lists/default_item_renderer.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "theme/lumetras_fonts.h"

#include <QScopedValueRollback>

namespace lm::kelvorn {

namespace {

using display::Quad;

class CategoryHeader : public kit::ListEntry {
public:
    explicit CategoryHeader(const Category& category)
        : ListEntry(category.namePlural.toUpper()), color(category.color()) {}

    Rgb color;
};

class ElementListHeaderRenderer : public kit::DefaultHeaderRenderer {
public:
    ElementListHeaderRenderer() {
        setBackgroundSkin(_background);
        setPadding(kit::Insets::symmetric(px(16), px(20)));
    }

private:
    void draw() override {
        // The cast gives null when there is no category header to show, and the background then
        // keeps its last colour.
        if (const auto header = dataAs<CategoryHeader>()) {
            _background->setColor(header->color);
            labelRenderer().setFormat(fitted(LumetrasFonts::format(px(32), 0xFFFFFF), header->label,
                                             explicitWidth() - padding().horizontal()));
        }
        DefaultHeaderRenderer::draw();
    }

    Ref<Quad> _background = make<Quad>(1, 1, 0x919191);
};

class ElementListItemRenderer : public kit::DefaultItemRenderer {
public:
    ElementListItemRenderer()
        : _bar(addChild(make<Quad>(1, px(4)))), _separator(addChild(make<Quad>(1, std::max(px(2), 1.0), 0xCCCCCC))) {
        // Both skins get the element's colour in drawMarks, so only their opacity tells a marked
        // row from a plain one.
        _plain->setAlpha(0.1);
        _marked->setAlpha(0.3);
        editSkins() = {.normal = _plain, .down = _marked, .selected = _marked};
        accessoryLabel().setFormat(LumetrasFonts::format(px(32), TextColor, false, display::TextAlign::Right));
        accessoryLabel().setWidth(px(IdWidth));
        setAccessoryPosition(kit::Side::Left);
        setAccessoryGap(px(16));
        setItemHasIcon(false);
        setPadding(kit::Insets::symmetric(px(16), 0));
        setMinSize(px(78), px(78));
        setUseHandCursor(true);
    }

private:
    static constexpr Rgb TextColor = 0x484848;
    /// Room for three digits.
    static constexpr double IdWidth = 58;

    void draw() override {
        const auto row = dataAs<ElementListItemData>();
        // Fitting has to measure the text, so it is done only when the data or the size has
        // changed. The room is what the number column and its gap leave: at a scale of 1, a row
        // 460 wide without side padding has 460 - 58 - 16 = 386 for the name.
        if (row && isInvalid(kit::Invalid::Data | kit::Invalid::Size)) {
            const double room = explicitWidth() - padding().horizontal() - px(IdWidth) - px(16);
            editLabelFormats().normal = fitted(LumetrasFonts::format(px(40), TextColor), row->label, room);
        }
        DefaultItemRenderer::draw();
        if (row)
            drawMarks(*row->element);
    }

    void drawMarks(const Element& element) {
        for (const auto& quad : {_plain, _marked, _bar})
            quad->setColor(element.color());
        _separator->setY(actualHeight() - _separator->height());
        _separator->setWidth(actualWidth());
        _bar->setY(_separator->y() - _bar->height());
        // The bar never gets shorter than 10 design pixels, so the lowest values still show one.
        // At a scale of 1 and a width of 460, a value of 0.5 gives 230, while 0.01 would give 4.6
        // and is raised to 10.
        _bar->setWidth(std::max(actualWidth() * element.currentPropScale(), px(10)));
    }

    Ref<Quad> _plain = make<Quad>(1, 1);
    Ref<Quad> _marked = make<Quad>(1, 1);
    Ref<Quad> _bar;
    Ref<Quad> _separator;
};

} // namespace

ElementListTab::ElementListTab()
    : _caption(addChild(make<PanelLabel>(Word::ORDINATION()))), _orderPicker(addChild(make<LMPickerList>())),
      _list(addChild(make<kit::GroupedList>())) {
    const auto layout = make<kit::VerticalLayout>(px(2));
    layout->setHorizontalAlign(kit::HAlign::Justify);
    _list->setLayout(layout);
    _list->setItemRendererType<ElementListItemRenderer>();
    _list->setSpeech(term("TAB_ELEMENTS"));
    _list->setHeaderRendererType<ElementListHeaderRenderer>();
    _list->on(CHANGE, this, &ElementListTab::onRowChosen);
    _orderPicker->setName(Word::ORDINATION());
}

void ElementListTab::loadOrdination(const SortOrderList& orderList) {
    _caption->setText(orderList.getAttr("label"));
    _orderPicker->setName(orderList.getAttr("label"));
    LMPickerList::Entries entries;
    for (const auto& order : orderList.getOrders()) {
        // The order is captured by value, so each entry keeps its own after the loop has moved on.
        const Callback<> sort{this, [order] { AppController::instance().setOrder(order); }};
        entries.push_back(make<LMPickerListItem>(order->label, sort));
    }
    _orderPicker->setEntries(entries);
}

void ElementListTab::loadElements(const ElementList& elementList) {
    const QString& order = elementList.currentSort()->key;
    const bool isGrouped = order == SortOrderList::SORTORDERKEY_CATEGORY;

    // The keys are plain pointers. They stay valid because each row in the map holds a reference
    // to its element, so keys and rows have to go together.
    _rows.clear();
    std::vector<kit::GroupedList::Group> groups;
    Ref<Category> category;
    for (const auto& element : elementList.list()) {
        if (!element->isListed())
            continue;
        // The category order keeps the members of a category together.
        const auto heading = isGrouped ? element->category() : nullptr;
        // A new group starts where the category differs from that of the element before: A, A, B
        // gives one group of two and one of one. In the other orders each heading is null, so only
        // the test for an empty list opens a group, a single one without a header.
        if (std::exchange(category, heading) != heading || groups.empty())
            groups.push_back({heading ? make<CategoryHeader>(*heading) : nullptr, {}});
        groups.back().children.push_back(createRow(element, order == SortOrderList::SORTORDERKEY_NAME));
    }

    // Replacing the groups can change the selection, which must not reach the controller as if the
    // user had chosen a row. The flag returns to its former value when the method ends.
    const QScopedValueRollback quiet(_isQuiet, true);
    _list->setGroups(groups);
}

// For oxygen the row reads "8" and "Oxygen  [O]", or "O" and "Oxygen  [8]" when the list is
// ordered by name. The row is also entered in the map, where setElement looks for it.
Ref<ElementListItemData> ElementListTab::createRow(const Ref<Element>& element, bool leadsWithSymbol) {
    const QString number = QString::number(element->atomic());
    const auto row = make<ElementListItemData>();
    row->element = element;
    row->accessory = leadsWithSymbol ? element->symbol() : number;
    row->label = QString("%1  [%2]").arg(element->name(), leadsWithSymbol ? number : element->symbol());
    return _rows[element.get()] = row;
}

void ElementListTab::setElement(const Ref<Element>& element) {
    const auto found = _rows.find(element.get());
    const auto row = found == _rows.end() ? nullptr : found->second;
    // Nothing scrolls if the row is already selected, so a row that the user has just tapped stays
    // where it is when its element is set here.
    if (row == _list->selectedItem())
        return;
    const QScopedValueRollback quiet(_isQuiet, true);
    _list->setSelectedItem(row);
    if (row)
        _list->scrollToDisplayIndex(_list->selectedIndex(), 2);
}

void ElementListTab::refreshElementScales() {
    _list->dataProvider()->updateAll();
}

void ElementListTab::onRowChosen() {
    // A cleared selection gives a null row and is ignored, so it does not deselect anything in the
    // controller.
    if (const auto row = _list->selectedItem<ElementListItemData>(); row && !_isQuiet)
        AppController::instance().selectElement(row->element);
}

void ElementListTab::draw() {
    const double width = actualWidth();
    // The inner call runs first and puts the caption at the top; its lower edge is where the
    // picker goes, and the list takes the height that remains.
    const double top = stack(*_orderPicker, stack(*_caption, 0, width), width) + px(10);
    kit::place(_list.get(), {0, top, width, std::max(0.0, actualHeight() - top)});
}

} // namespace lm::kelvorn
