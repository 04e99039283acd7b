/*
 * Builds three sections, each a caption above a picker, and fills them from the loaded data. A
 * chosen entry goes straight to the controller singleton, so this tab stores no selection of its
 * own. In the other direction, a layout key passed in makes the layout picker show the matching
 * entry.
 */
#include "periodic_table/view/side/table_properties_tab.h"

#include "periodic_table/control/app_controller.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/side/lm_picker_list.h"
#include "periodic_table/view/side/panel_controls.h"
#include "services/lang/word.h"

namespace lm::kelvorn {

namespace {

/// An entry that hands a value to one of the controller's commands.
template <class Parameter>
Ref<LMPickerListItem> entry(const QString& label, void (AppController::*command)(Parameter),
                            std::remove_cvref_t<Parameter> value, const QString& key = {}) {
    // The parameter type is deduced from the command alone, so callers may pass nullptr for the
    // value. The value is captured by copy and the controller is looked up only when the entry is
    // chosen.
    const Callback<> choose{Owner::none(), [command, value] { (AppController::instance().*command)(value); }};
    return make<LMPickerListItem>(label, choose, key);
}

} // namespace

TablePropertiesTab::TablePropertiesTab()
    : _layout(addSection(Word::LAYOUT())), _category(addSection(Word::CATEGORY())), _scale(addSection(Word::SCALE())) {}

TablePropertiesTab::Section TablePropertiesTab::addSection(const QString& caption) {
    // Braced initialisers run left to right, so the caption becomes a child before its picker.
    Section section{addChild(make<PanelLabel>(caption)), addChild(make<LMPickerList>())};
    section.setCaption(caption);
    return section;
}

void TablePropertiesTab::Section::setCaption(const QString& text) const {
    caption->setText(text);
    picker->setName(text);
}

void TablePropertiesTab::loadData(const DataController& dataCtrl) {
    loadLayouts(dataCtrl);
    loadCategories(dataCtrl);
    loadScales(dataCtrl);
}

void TablePropertiesTab::loadLayouts(const DataController& dataCtrl) {
    LMPickerList::Entries entries;
    // The key serves twice: as the command's argument, and as the entry's key, by which
    // `setTableLayout` finds it. Categories and scales get no key.
    for (const auto& layout : dataCtrl.layoutList.getLayouts())
        entries.push_back(entry(layout->name, &AppController::setTableLayout, layout->key, layout->key));
    _layout.setCaption(dataCtrl.layoutList.getAttr("label"));
    _layout.picker->setEntries(entries);
}

void TablePropertiesTab::loadCategories(const DataController& dataCtrl) {
    const CategoryList& list = dataCtrl.categoryList;
    // The first entry passes a null category, so the unfiltered choice is there even when the list
    // is empty.
    LMPickerList::Entries entries{entry(list.getAttr("all"), &AppController::setCategory, nullptr)};
    for (const auto& category : list.getCategories())
        entries.push_back(entry(category->namePlural, &AppController::setCategory, category));
    _category.setCaption(list.getAttr("label"));
    _category.picker->setEntries(entries);
}

void TablePropertiesTab::loadScales(const DataController& dataCtrl) {
    const PropertyList& list = dataCtrl.propertyList;
    LMPickerList::Entries entries{entry(list.getAttr("scales.none"), &AppController::setScaler, nullptr)};
    for (const auto& scale : list.getScales())
        entries.push_back(entry(scale->name, &AppController::setScaler, scale));
    _scale.setCaption(list.getAttr("scales.label"));
    _scale.picker->setEntries(entries);
}

void TablePropertiesTab::setTableLayout(const QString& key) {
    _layout.picker->showEntry(key);
}

void TablePropertiesTab::draw() {
    double y = 0;
    // The inner `stack` places the caption, and its result is the picker's top. If a picker ends
    // at 90, the next caption starts at 90 + px(10).
    for (const auto& [caption, picker] : {_layout, _category, _scale})
        y = stack(*picker, stack(*caption, y, actualWidth()), actualWidth()) + px(10);
}

} // namespace lm::kelvorn
