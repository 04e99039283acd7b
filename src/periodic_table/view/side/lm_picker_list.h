#pragma once

#include "platform/kit/lists/picker_list.h"

namespace lm::kelvorn {

/// One entry of a chooser, with what choosing it does.
class LMPickerListItem : public kit::ListEntry {
public:
    LMPickerListItem(const QString& label, Callback<> choose, QString key = {})
        : ListEntry(label), choose(std::move(choose)), key(std::move(key)) {}

    Callback<> choose;
    QString key;
};

/// A chooser whose list opens to its left, over the scene, and lingers for a moment to show the new check mark.
/// Only the user's choices run an entry, and the screen reader says each.
class LMPickerList : public kit::PickerList {
public:
    using Entries = std::vector<Ref<LMPickerListItem>>;

    LMPickerList();

    /// Shows the first.
    void setEntries(const Entries& entries);
    /// Shows the first entry with that key, if there is one.
    void showEntry(const QString& key);
    /// What the screen reader calls it, before the entry it shows, and its open list.
    void setName(const QString& name);

protected:
    void refreshButton() override;

private:
    bool _isQuiet = false;
};

} // namespace lm::kelvorn
