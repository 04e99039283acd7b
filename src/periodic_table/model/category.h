#pragma once

#include "periodic_table/model/basic_data_list.h"
#include "platform/core/numbers.h"

namespace lm::kelvorn {

namespace CategoryColors {

inline constexpr Rgb DefaultCategoryColor = 0xEEEEEE;

/// The default for a key that has no colour.
Rgb getColor(const QString& key);

} // namespace CategoryColors

/// A family of elements, such as the halogens.
struct Category {
    Category(QString key, const QString& names) : key(std::move(key)) { setName(names); }

    /// Takes "singular//plural", or one name for both.
    void setName(const QString& names);
    Rgb color() const { return CategoryColors::getColor(key); }

    QString key;
    QString name;
    QString namePlural;
};

class CategoryList : public BasicDataList<Category> {
public:
    /// A known key is renamed.
    void add(const QString& key, const QString& names);
    /// By singular name, in the module's language.
    void sort();

    Ref<Category> getCategory(const QString& key) const { return findIn(_items, key); }
    const Items& getCategories() const { return _items; }
};

} // namespace lm::kelvorn
