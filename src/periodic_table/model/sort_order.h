#pragma once

#include "periodic_table/model/basic_data_list.h"

namespace lm::kelvorn {

class Element;

struct SortOrder {
    /// Negative when the first comes first, positive when the second does.
    using Method = int (*)(const Element&, const Element&);

    QString key;
    Method method;
    QString label = {};
};

/// The three orders of the element list. All exist from the start; the data file says which are offered.
class SortOrderList : public BasicDataList<SortOrder> {
public:
    static inline const QString SORTORDERKEY_ATOMIC = QStringLiteral("atomic");
    static inline const QString SORTORDERKEY_NAME = QStringLiteral("name");
    static inline const QString SORTORDERKEY_CATEGORY = QStringLiteral("category");

    SortOrderList();

    /// Ignores any other key.
    void add(const QString& key, const QString& label);

    Ref<SortOrder> getOrder(const QString& key) const { return findIn(_all, key); }
    /// Those that are offered.
    const Items& getOrders() const { return _items; }

private:
    Items _all;
};

} // namespace lm::kelvorn
