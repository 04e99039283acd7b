#pragma once

#include "platform/core/value.h"

#include <optional>

namespace lm::player {

/// Which filter groups of the search panel are switched on, by the key of each group's row. The keys come from the
/// groups' translated names, so states saved under one language match nothing under another.
struct GroupStates {
    struct Entry {
        QString guid;
        bool isVisible = false;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> groups;
    bool operator==(const GroupStates&) const = default;

    /// `{"groups": [{"guid": …, "isVisible": …}, …]}`, as element states store it.
    Value toValue() const;
    /// None for anything without a list of groups; entries without a key are left out.
    static std::optional<GroupStates> fromValue(const Value& value);
};

} // namespace lm::player
