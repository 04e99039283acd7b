/*
 * Converts the saved on and off states of the filter groups to and from the generic value that is
 * stored.
 */
#include "player/panels/search/group_states.h"

namespace lm::player {

Value GroupStates::toValue() const {
    std::vector<Value> entries;
    for (const auto& entry : groups)
        entries.push_back(Value::map({{"guid", entry.guid}, {"isVisible", entry.isVisible}}));
    return Value::map({{"groups", Value::list(std::move(entries))}});
}

std::optional<GroupStates> GroupStates::fromValue(const Value& value) {
    const auto map = value.asMap();
    const auto list = map ? map->get("groups").asList() : nullptr;
    // None and an empty list differ for UISearchPanel::setGroupStates: none switches the group
    // rows off, an empty list leaves them as they are.
    if (!list)
        return std::nullopt;
    GroupStates states;
    for (const auto& item : list->items) {
        const auto entry = item.asMap();
        if (!entry || !entry->get("guid").isText())
            continue;
        // Repeated keys are kept in order, so the last one wins when the panel applies them.
        states.groups.push_back({entry->get("guid").toString(), entry->get("isVisible").toBool()});
    }
    return states;
}

} // namespace lm::player
