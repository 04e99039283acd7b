/*
 * Maps category keys to fixed colours and keeps the categories with their singular and plural
 * names, sorted on request.
 */
#include "periodic_table/model/category.h"

#include "periodic_table/lang/locale.h"
#include "platform/core/object.h"
#include "platform/runtime/locale_formats.h"

namespace lm::kelvorn {

Rgb CategoryColors::getColor(const QString& key) {
    static const QHash<QString, Rgb> colors{
        {"actinide", 0x413B61},
        {"alkali_metal", 0x794318},
        {"alkaline_earth_metal", 0x59020A},
        {"halogen", 0x036D5E},
        {"lanthanide", 0x512965},
        {"metalloid", 0x344860},
        {"noble_gases", 0x174817},
        {"nonmetal", 0x288EAD},
        {"other_metal", 0x025C8D},
        {"post-transition_metal", 0x025C8D},
        {"transition_metal", 0x043667},
        {"unknown", 0x7B6C89},
    };
    return colors.value(key, DefaultCategoryColor);
}

void Category::setName(const QString& names) {
    const QStringList parts = names.split("//");
    name = parts.first();
    // "Halogen//Halogens" fills both names; a text without "//" has no second part and falls back
    // to the first.
    namePlural = parts.value(1, name);
}

void CategoryList::add(const QString& key, const QString& names) {
    // Renaming in place keeps the object that elements may already refer to, and keeps each key
    // single in the list.
    if (const auto known = getCategory(key))
        known->setName(names);
    else
        _items.push_back(make<Category>(key, names));
}

void CategoryList::sort() {
    // Reads the collator at the time of the call, so a later change of language does not reorder
    // the list.
    std::ranges::stable_sort(_items, Locale::collator(), &Category::name);
}

} // namespace lm::kelvorn
