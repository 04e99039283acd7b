/*
 * Applies element states from JSON to a small fixed structure and checks that alphas stay between
 * 0 and 1. Each input gets a new view and controller, so no state carries over from the one
 * before. The structure must be loaded before the records are applied, since they are matched
 * against the descendants of its systems group.
 */
#include "animator/structure/elements.h"
#include "animator/structure/scene_element_controller.h"
#include "fuzz/targets.h"
#include "platform/codec/json.h"
#include "platform/engine/view.h"
#include "player/display/ui_display_tool.h"

namespace lm::test {
namespace {

using player::UIDisplayTool;

// The systems group holds all three elements, so going through its descendants reaches each of
// them. The layers group repeats two, one of them a level deeper.
constexpr const char* Structure = R"(<lesson><models><model>
  <elements><element id="heart"/><element id="vein"/><element id="skull"/></elements>
  <groups>
    <group id="systems"><item element_id="heart"/><item element_id="vein"/><item element_id="skull"/></group>
    <group id="layers"><group id="inner"><item element_id="heart"/></group><item element_id="vein"/></group>
  </groups>
</model></models></lesson>)";

/// Element states come from lesson projects and slides: any text is applied to a structure's elements, or skipped.
void readElementStates(const QByteArray& input) {
    const auto view = make<engine::View>();
    const auto controller = make<animator::SceneElementController>(view);
    controller->loadStructure(Structure, {});
    const auto state = codec::tryParseJson(input);
    for (const auto& entry : state["models"].items())
        UIDisplayTool::applyElementRecords(entry["elements"], controller->systemsGroup()->descendants());
    for (const auto& element : controller->systemsGroup()->descendants())
        if (!(element->alpha() >= 0 && element->alpha() <= 1))
            throw std::logic_error("an element's alpha left its range");
}

QByteArrayList elementStateSeeds() {
    // The second text mixes in an alpha that is a string, entries that are not maps, and 1e999,
    // which is beyond the range of a double.
    return {R"({"models":[{"groupId":"systems","elements":[{"id":"vein","alpha":0.5,"visible":false,)"
            R"("isSelected":true,"color":255}],"groups":null,"labelController":{"isLabelModeOn":true,"labels":{}}}]})",
            R"({"models":[{"elements":[{"id":"heart","alpha":"x"},7,null,{"id":"skull","alpha":1e999}]}]})"};
}

const FuzzTargets PlayerTargets{"player", {{"element_states", readElementStates, elementStateSeeds}}};

} // namespace
} // namespace lm::test
