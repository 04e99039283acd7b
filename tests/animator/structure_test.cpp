/*
 * Loads one small lesson XML into ElementModel and SceneElementController over an engine scene,
 * and checks how elements, groups, materials and selection behave. Structures builds the view and
 * the meshes and records each mesh in animables, which parseXML or loadStructure then binds to the
 * elements of the XML. Selections adds a controller with that structure loaded and selection
 * switched on. The meshes have to exist before the structure is read, since binding works from the
 * animables handed over in that call.
 */
#include "animator/lang/locale.h"
#include "animator/structure/element_assets.h"
#include "animator/structure/scene_element_controller.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/view.h"
#include "support/harness.h"
#include "viewmanager/gestures/gesture_handler.h"

namespace lm::animator {
namespace {

using testing::ElementsAre;

// Ids and references differ in letter case, as in element Nucleus and item nucleus, so they have
// to be matched without regard to it. No mesh is called ghost and no element is called extra1 or
// extra2, which gives both kinds of unmatched name. shell1 sits two groups deep inside systems,
// and the order of the items in layers is the order in which they peel away.
constexpr const char* Structure = R"(<lesson>
  <models><model>
    <elements>
      <element id="Nucleus" wkey="nucleus" icon_id="icon_nucleus" selectable="10"/>
      <element id="shell1" useXRay="False"><data key="charge" value="-2"/></element>
      <element id="Shell2" alpha="0.5"/>
      <element id="shell3" link="Shell2"/>
      <element id="ghost"/>
    </elements>
    <groups>
      <group id="layers" groupalpha="yes">
        <item element_id="nucleus"/><item element_id="shell1"/><item element_id="Shell2"/><item element_id="shell3"/>
      </group>
      <group id="systems" focus='{"pan":45,"distance":30}'>
        <group id="atom"><group id="inner"><item element_id="shell1"/></group><item element_id="Nucleus"/></group>
        <data key="note" value="kept"/>
        <data key="text" value="ignored">words</data>
      </group>
    </groups>
  </model></models>
  <locales><locale lang="en"><word key="nucleus">Nucleus</word></locale></locales>
</lesson>)";

struct Structures : test::Harness {
    /// Meshes in a row along x, each with a colour material of its own unless told to share.
    Ref<engine::Mesh> mesh(const QString& name, double x, const Ref<engine::Material>& material = nullptr) {
        auto made = make<engine::Mesh>(make<engine::CubeGeometry>(engine::CubeShape{2, 2, 2}),
                                       material ? material : make<engine::ColorMaterial>(0x3366CC));
        made->setName(name);
        made->setX(x);
        view->scene()->addChild(made);
        // The animable is filed under the lower-cased name while the mesh keeps its own spelling,
        // so the mesh Shell1 is bound through the key shell1.
        animables.emplace_back(name.toLower(), makeAnimable(name.toLower(), made));
        return made;
    }

    // The view and its camera exist already, made by the member initialiser, whereas the context
    // needs the native stage and is made here. With the camera at z -20, a mesh at z -5 stands
    // nearer to it than one at 0.
    Structures() {
        resize(400, 400);
        context = make<engine::SharedContext>(nativeStage());
        nativeStage().addChild(view);
        view->setContext(context);
        view->setShareContext(true);
        view->setSize(400, 400);
        view->camera()->setZ(-20);
    }

    // The number of animables is read before each mesh adds its own, so x runs -6, -3, 0, 3, 6, 9
    // and shell2 stands at 0. Multiplying by 3.0 first makes the sum a double, so subtracting 6
    // from an empty list's count cannot wrap round.
    void scene() {
        for (const char* name : {"nucleus", "Shell1", "shell2", "shell3", "extra1", "extra2"})
            mesh(name, animables.size() * 3.0 - 6);
    }

    // Finds the stage point where the centre of a mesh appears, for hit tests and taps. It renders
    // first so that the projection reflects the latest positions; project answers in the view's
    // own coordinates, which still have to be turned into global ones.
    QPointF at(const Ref<engine::Mesh>& target) {
        view->render();
        const auto point = view->project(target->scenePosition());
        return view->localToGlobal({point.x, point.y});
    }

    Ref<engine::View> view = make<engine::View>();
    Ref<engine::SharedContext> context;
    std::vector<std::pair<QString, Ref<AnimableObject>>> animables;
};

TEST_F(Structures, TheStructureNamesTheScenesObjectsAndArrangesThem) {
    scene();
    ElementModel model;
    model.parseXML(Structure, animables);
    Locale::loadLocaleData(Structure, "SCENEANIMATION");

    const auto nucleus = model.getElement("nucleus");
    ASSERT_TRUE(nucleus);
    EXPECT_EQ(nucleus->sceneObject()->name(), "nucleus") << "bound whatever the letter case";
    EXPECT_EQ(nucleus->name(), "Nucleus");
    EXPECT_FALSE(nucleus->isSelectable()) << "\"10\" is false";
    // Turning useXRay off, here spelled with a capital, is what sets hideWhenNotSelected.
    EXPECT_TRUE(model.getElement("shell1")->hideWhenNotSelected);
    EXPECT_EQ(model.getElement("shell1")->extra.get("charge").toString(), "-2");
    // An element without a matching animable is kept, with a null scene object, so callers must
    // check for null before using it.
    EXPECT_FALSE(model.getElement("ghost")->sceneObject());
    // The meshes extra1 and extra2 are claimed by no element, so the model makes an element for
    // each and numbers them from 0.
    EXPECT_TRUE(model.getElement("undefined_0")->isUndefined);
    EXPECT_TRUE(model.getElement("undefined_1"));
    EXPECT_EQ(model.getElement("shell3")->linker(), model.getElement("Shell2"));
    EXPECT_FALSE(model.getElement("shell3")->isSelectable());

    // A nested id is the outermost group's id and the group's own, without the levels between:
    // inner lies in systems.atom yet is systems.inner, not systems.atom.inner. Two subgroups of
    // the same name under one top group would therefore get the same id.
    const auto inner = model.getGroup("SYSTEMS.INNER");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->id, "systems.inner");
    EXPECT_EQ(inner->parent()->id, "systems.atom");
    const auto systems = model.getGroup("systems");
    EXPECT_EQ(systems->extra.get("note").toString(), "kept") << "no text, so the value stays";
    EXPECT_EQ(systems->extra.get("text").toString(), "words");
    EXPECT_TRUE(systems->focusState);
    EXPECT_TRUE(model.getGroup("layers")->useGroupAlpha);
    // A group's elements include those of its subgroups at any depth. shell1 comes from inner, two
    // levels down, and Nucleus from atom, and the ids keep the spelling of the element, not of the
    // item.
    QStringList ids;
    for (const auto& element : systems->elements())
        ids << element->id;
    EXPECT_THAT(ids, ElementsAre("shell1", "Nucleus"));
    // The path holds both ends: systems, systems.atom, systems.inner and then the element itself.
    const auto crumbs = systems->getElementBreadcrumb(model.getElement("shell1"));
    ASSERT_EQ(crumbs.size(), 4u);
    EXPECT_EQ(crumbs[2]->id, "systems.inner");
    // shell2 belongs to layers only, so no path leads to it and just the starting group is left.
    EXPECT_THAT(systems->getElementBreadcrumb(model.getElement("shell2")), ElementsAre(systems));

    // This model has a single animable, and no element claims it. It gets number 2 because the two
    // extras of the first model took 0 and 1.
    ElementModel second;
    second.parseXML(Structure, {{"other", makeAnimable("other", make<engine::Mesh>())}});
    EXPECT_TRUE(second.getElement("undefined_2")) << "the count goes on through the run";
}

// With group alpha off, the group's alpha times its number of elements says how many remain,
// counted from the end of the list. For four elements, 0.6 gives 2.4: the last two are opaque,
// shell1 takes the remaining 0.4 and nucleus is gone.
TEST_F(Structures, LoweringALayersAlphaPeelsItsElementsAwayOneByOne) {
    scene();
    ElementModel model;
    model.parseXML(Structure, animables);
    const auto layers = model.getGroup("layers");
    layers->useGroupAlpha = false;
    // Rounding to hundredths lets the lists be compared exactly, since a share such as 0.6 * 4 - 2
    // need not come out as precisely 0.4.
    const auto alphas = [&] {
        std::vector<double> values;
        for (const auto& element : layers->elements())
            values.push_back(std::round(element->alpha() * 100) / 100);
        return values;
    };
    layers->setAlpha(0.5);
    EXPECT_THAT(alphas(), ElementsAre(0, 0, 1, 1));
    layers->setAlpha(0.6);
    EXPECT_THAT(alphas(), ElementsAre(0, 0.4, 1, 1));
    layers->setAlpha(0.75);
    EXPECT_THAT(alphas(), ElementsAre(0, 1, 1, 1));
    // An element at alpha 0 is hidden as well, so that its object is not drawn at all; raising the
    // alpha has to make it visible again.
    EXPECT_FALSE(model.getElement("nucleus")->sceneObject()->visible());
    layers->setAlpha(0);
    EXPECT_FALSE(layers->visible());
    EXPECT_FALSE(model.getElement("shell2")->sceneObject()->visible());
    layers->setAlpha(1);
    EXPECT_TRUE(model.getElement("shell2")->sceneObject()->visible());
}

// A follower takes over state and alpha from its leader but sends none of the four events, so
// whoever listens to both hears a change once, from the leader.
TEST_F(Structures, FollowersMoveWithTheirLeaderSilently) {
    scene();
    ElementModel model;
    model.parseXML(Structure, animables);
    const auto leader = model.getElement("Shell2");
    const auto follower = model.getElement("shell3");
    int announced = 0;
    for (const auto& type : {ElementEvent::STATE_CHANGED, ElementEvent::ALPHA_CHANGED, ElementEvent::SELECT_CHANGED,
                             ElementEvent::SELECT_TRIGGERED})
        follower->on(type, Owner::none(), [&] { ++announced; });
    leader->setState(ElementBase::STATE_UNSELECTED);
    leader->setAlpha(0.7);
    // No controller is attached here to act on the selection, so the follower keeps the unselected
    // state it was given two steps earlier.
    leader->select();
    EXPECT_EQ(follower->state(), ElementBase::STATE_UNSELECTED);
    EXPECT_NEAR(follower->alpha(), 0.7, 1e-9);
    EXPECT_EQ(follower->sceneMesh()->material(), ElementAssets::unselectedMaterial());
    EXPECT_EQ(announced, 0);
}

// ElementMaterials multiplies the requested alpha by the material's original one, so 0.5 on a
// material of 0.8 shows 0.4, and 1 brings back 0.8 rather than full opacity.
TEST_F(Structures, MaterialsFadeInStepsMeasuredAgainstWhatTheyShow) {
    const auto material = make<engine::ColorMaterial>(0xFF0000, 0.8);
    ElementMaterials materials(mesh("box", 0, material));
    materials.setAlpha(0.5);
    EXPECT_DOUBLE_EQ(material->alpha(), 0.4);
    // Both steps are less than 0.01 from the 0.5 on show and are dropped. The next, 0.515, is
    // 0.015 away and is applied, though only 0.006 from the last request; comparing with requests
    // instead would swallow a slow drag for good.
    for (const double step : {0.505, 0.509})
        materials.setAlpha(step);
    EXPECT_DOUBLE_EQ(material->alpha(), 0.4) << "within a hundredth of what is shown";
    materials.setAlpha(0.515);
    EXPECT_DOUBLE_EQ(material->alpha(), 0.515 * 0.8) << "a slow drag still arrives";
    materials.setAlpha(1);
    EXPECT_DOUBLE_EQ(material->alpha(), 0.8);

    materials.setRepresentativeColor(0x00FF00);
    EXPECT_EQ(material->color(), 0x00FF00u);
    // A colour of -1 means none, and puts back the colour the material had at first.
    materials.setRepresentativeColor(-1);
    EXPECT_EQ(material->color(), 0xFF0000u);
}

// Setting a look has to reach sub-meshes with a material of their own, and restoring must give
// each its former one. The middle sub-mesh is blue and its neighbours use the mesh's red, so a
// restore that put one material everywhere would show.
TEST_F(Structures, ALookGoesOnTheWholeMeshAndComesOffAgain) {
    const auto red = make<engine::ColorMaterial>(0xFF0000), blue = make<engine::ColorMaterial>(0x0000FF);
    const auto geometry = make<engine::Geometry>();
    for (int i = 0; i < 3; ++i)
        geometry->addSubGeometry(make<engine::SubGeometry>());
    const auto box = make<engine::Mesh>(geometry, red);
    box->subMeshes()[1]->setMaterial(blue);
    ElementMaterials materials(box);
    // Three sub-meshes but two different materials: red is counted once.
    EXPECT_EQ(materials.materials().size(), 2u);
    materials.setMaterial(ElementAssets::unselectedMaterial());
    EXPECT_EQ(box->subMeshes()[1]->material(), ElementAssets::unselectedMaterial());
    materials.restoreMaterials();
    EXPECT_EQ(box->subMeshes()[0]->material(), red);
    EXPECT_EQ(box->subMeshes()[1]->material(), blue);
    EXPECT_EQ(box->subMeshes()[2]->material(), red);
}

// Alpha and colour are written into the material itself, so two elements on one material would
// fade together. The first element bound keeps the shared material and the second gets another,
// which is why fading shell1 to 0.3 leaves the shared alpha at 1.
TEST_F(Structures, ElementsThatShareAMaterialGetTheirOwn) {
    const auto shared = make<engine::ColorMaterial>(0x888888);
    mesh("nucleus", 0, shared);
    mesh("shell1", 3, shared);
    ElementModel model;
    model.parseXML(Structure, animables);
    const auto first = model.getElement("nucleus"), second = model.getElement("shell1");
    EXPECT_EQ(first->sceneMesh()->material(), shared);
    EXPECT_NE(second->sceneMesh()->material(), shared);
    second->setAlpha(0.3);
    EXPECT_EQ(shared->alpha(), 1);
    EXPECT_EQ(model.getMaterials().size(), 2u);
}

// The controller is made from view by its member initialiser, after the base has built the view
// and before this constructor's body runs. The meshes come first in the body because loadStructure
// needs their animables.
struct Selections : Structures {
    Selections() {
        scene();
        controller->loadStructure(Structure, animables);
        controller->enableSelection();
    }

    // Gives the states of shell1 and Nucleus, in that order: 0 while nothing is selected, 1 for
    // the selected element and 2 for the others. After selecting shell1 the list is therefore 1,
    // 2.
    std::vector<int> states() {
        std::vector<int> values;
        for (const auto& element : controller->systemsGroup()->elements())
            values.push_back(element->state());
        return values;
    }

    Ref<SceneElementController> controller = make<SceneElementController>(view);
};

TEST_F(Selections, TheSystemsAndLayersGroupsAreFoundByName) {
    EXPECT_EQ(controller->systemsGroup()->id, "systems");
    EXPECT_EQ(controller->layersGroup()->id, "layers");
    // The trail of a group asked for on its own is that group alone; its parent systems is not
    // part of it.
    EXPECT_THAT(controller->getBreadcrumb(controller->getGroup("systems.atom")),
                ElementsAre(controller->getGroup("systems.atom")));

    // A structure without groups still loads, and leaves the systems group null.
    const auto bare = make<SceneElementController>(view);
    bare->loadStructure("<l><models><model><elements><element id='a'/></elements></model></models></l>", {});
    EXPECT_FALSE(bare->systemsGroup());
}

TEST_F(Selections, ATapSelectsAndASecondTapOnTheSameElementUnselects) {
    const auto nucleus = as<engine::Mesh>(controller->model()->getElement("nucleus")->sceneObject());
    const auto shell = controller->model()->getElement("shell1");
    shell->setSelectable(true);
    controller->select(shell);
    EXPECT_THAT(states(), ElementsAre(1, 2));
    EXPECT_FALSE(shell->sceneMesh()->visible() == false) << "selected, so shown";
    // Selecting the selected element again clears the selection, and that returns the others to
    // state 0 too instead of leaving them unselected.
    controller->select(shell);
    EXPECT_THAT(states(), ElementsAre(0, 0));
    EXPECT_EQ(controller->elementAt(at(nucleus), false), nullptr) << "not selectable";
}

// Both meshes lie on one line from the camera, front at z -5 before shell2 at 0, so the same point
// can hit either. At alpha 0.4 front no longer stops the ray, although it is still there and
// nearer.
TEST_F(Selections, AFadedElementLetsTheRayThrough) {
    // Selection is off while the structure is replaced and comes on again afterwards, so it works
    // on the new elements. The last expectation fetches shell2 afresh because back was taken from
    // the structure before.
    controller->disableSelection();
    const auto front = mesh("front", 0);
    front->setZ(-5);
    const auto back = controller->model()->getElement("shell2");
    controller->loadStructure(R"(<l><models><model><elements><element id="front"/><element id="shell2"/></elements>
        <groups><group id="systems"><item element_id="front"/><item element_id="shell2"/></group></groups>
        </model></models></l>)",
                              animables);
    controller->enableSelection();
    back->sceneMesh()->setX(0);
    const auto frontElement = controller->model()->getElement("front");
    EXPECT_EQ(controller->elementAt(at(front), false), frontElement);
    frontElement->setAlpha(0.4);
    EXPECT_EQ(controller->elementAt(at(front), false), controller->model()->getElement("shell2"));
}

// A reset keeps the model, the listeners on the controller and the link from the elements to it:
// one select on an element still comes out as one fit event.
TEST_F(Selections, AfterAResetSelectingAnElementStillReachesTheController) {
    int fits = 0;
    controller->on(ElementEvent::FIT_TRIGGERED, Owner::none(), [&] { ++fits; });
    controller->reset();
    controller->model()->getElement("shell1")->select();
    EXPECT_EQ(fits, 1);
    controller->enableSelection();
    EXPECT_TRUE(controller->isSelectionEnabled());
}

TEST_F(Selections, RealTapsSelectAfterTheDoubleTapWaitAndADoubleTapFits) {
    GestureHandler::init(nativeStage(), &stage());
    const auto shell = controller->model()->getElement("shell1");
    shell->setSelectable(true);
    // Seen, so that it can be tapped: unselected, it would be hidden.
    shell->hideWhenNotSelected = false;
    shell->setVisible(true);
    // The fixture switched selection on before the gesture handler was set up, so it is switched
    // off and on again to start with the handler in place.
    controller->disableSelection();
    controller->enableSelection();
    int fits = 0;
    controller->on(ElementEvent::FIT_TRIGGERED, Owner::none(), [&] { ++fits; });
    const QPointF point = at(shell->sceneMesh());

    // The taps are 50 ms apart and count as one double tap. Advancing 300 ms afterwards outlasts
    // the wait, so a single tap that was wrongly held back would have shown in the states by then.
    tap(point);
    advance(50ms);
    tap(point);
    advance(300ms);
    EXPECT_EQ(fits, 1);
    EXPECT_THAT(states(), ElementsAre(0, 0)) << "a double tap selects nothing";

    // A single tap acts only once no second one can follow. Nothing has happened at 100 ms and the
    // selection is there at 250 ms, so the wait ends between the two.
    tap(point);
    advance(100ms);
    EXPECT_THAT(states(), ElementsAre(0, 0)) << "still waiting for a second tap";
    advance(150ms);
    EXPECT_THAT(states(), ElementsAre(1, 2));
    tap(point);
    advance(300ms);
    EXPECT_THAT(states(), ElementsAre(0, 0));
}

} // namespace
} // namespace lm::animator
