#pragma once

#include "platform/core/owner.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <vector>

namespace lm::kelvorn {

/// Items with a `key`, in order, and the captions that the data file gives the list as a whole.
template <class Item>
class BasicDataList {
public:
    using Items = std::vector<Ref<Item>>;

    void addAttr(const QString& name, const QString& value) { _attrs[name] = value; }
    /// A null text for one that was never added.
    QString getAttr(const QString& name) const { return _attrs.value(name); }

protected:
    static Ref<Item> findIn(const Items& items, const QString& key) {
        const auto found = std::ranges::find(items, key, &Item::key);
        return found == items.end() ? nullptr : *found;
    }

    Items _items;

private:
    QHash<QString, QString> _attrs;
};

} // namespace lm::kelvorn
