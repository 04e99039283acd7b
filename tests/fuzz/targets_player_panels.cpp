#include "fuzz/targets.h"
#include "platform/codec/json.h"
#include "player/panels/search/group_states.h"

namespace lm::test {
namespace {

using player::GroupStates;

/// Element states carry the search panel's group states as JSON, from lesson projects and slides: whatever reads as
/// states must write and read back the same.
void readGroupStates(const QByteArray& input) {
    try {
        const auto states = GroupStates::fromValue(codec::parseJson(input));
        if (states && GroupStates::fromValue(codec::parseJson(codec::jsonText(states->toValue()).toUtf8())) != states)
            throw std::logic_error("group states change on their way through JSON");
    } catch (const Error&) {
    }
}

QByteArrayList groupStateSeeds() {
    const GroupStates states{{{"b9ab98947165d7c1019cd3c3d39fbe51", true}, {"d41d8cd98f00b204e9800998ecf8427e", false}}};
    return {codec::jsonText(states.toValue()).toUtf8(), R"({"groups":[{"guid":"x","isVisible":1},7,{}]})"};
}

const FuzzTargets PlayerPanelsTargets{"player_panels", {{"group_states", readGroupStates, groupStateSeeds}}};

} // namespace
} // namespace lm::test
