/*
 * Loads a lesson's structure XML into a fresh controller and uses the result as an interface
 * would. The input is read against three named meshes, every descendant of each group is selected
 * in turn, and the controller is then unselected, reset and destroyed. A static object at the end
 * registers the reader and its seeds with fuzzTargets().
 */
#include "animator/codec/animable_object.h"
#include "animator/structure/elements.h"
#include "animator/structure/scene_element_controller.h"
#include "fuzz/targets.h"
#include "platform/engine/mesh.h"
#include "platform/engine/view.h"

namespace lm::test {
namespace {

using namespace animator;

/// A lesson's element structure, read against a scene of three meshes as a lesson's loader reads it, then walked,
/// selected and reset as the lesson's views do.
void readStructure(const QByteArray& input) {
    // These names are the element ids of the first seed, so its structure refers to objects that
    // exist.
    std::vector<std::pair<QString, Ref<AnimableObject>>> animables;
    for (const char* name : {"nucleus", "shell", "electron"}) {
        auto mesh = make<engine::Mesh>();
        mesh->setName(name);
        animables.emplace_back(name, make<AnimableObject>(name, mesh));
    }
    const auto controller = make<SceneElementController>(make<engine::View>());
    // Nothing is caught in this reader, so malformed XML must be refused without an exception.
    controller->loadStructure(input, animables);
    // This refers into the controller, so its last use has to come before the reset and destroy
    // below.
    const auto& model = *controller->model();
    for (const auto& group : model.allGroups()) {
        for (const auto& element : group->descendants())
            controller->select(element);
        controller->getBreadcrumb(group);
    }
    controller->unselect();
    model.getMaterialsHash();
    controller->reset();
    controller->destroy();
}

QByteArrayList structureSeeds() {
    return {R"(<lesson><models><model>
  <elements><element id="nucleus" wkey="core"/><element id="shell" link="nucleus"><mirror id="shell_m"/></element>
    <element id="electron"/></elements>
  <groups>
    <group id="systems" groupalpha="true"><item element_id="nucleus"/><item element_id="shell"/>
      <data key="about" value="x">text</data></group>
    <group id="layers"><group id="inner" icon_id="i"><item element_id="electron"/></group><item element_id="shell"/></group>
    <group id="filter_groups"><group id="a"><group id="b"><item element_id="NUCLEUS"/></group></group></group>
  </groups>
</model></models></lesson>)",
            "<lesson><models><model><groups><group id=\"systems\"/></groups></model></models></lesson>"};
}

const FuzzTargets StructureTargets{"animator_structure", {{"lesson_structure", readStructure, structureSeeds}}};

} // namespace
} // namespace lm::test
