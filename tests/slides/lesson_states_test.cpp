/*
 * Tests that choosing a slide brings back its model, the states of the model's elements, the layer
 * slider and the play time. The fixture starts the lesson module on stored sample models and
 * writes model loads and state applications into one list, so that their order can be compared.
 * Most steps finish later than the call that starts them, so the tests advance the clock until the
 * expected entry appears or a fixed time has passed.
 */
#include "animator/controller/scene_animation.h"
#include "foundation/designpatterns/notification_center.h"
#include "lessons/catalogue/lpl_asset.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/controller/app_controller.h"
#include "lessons/controller/lpl_controller.h"
#include "lessons/hooks.h"
#include "lessons/module/praxel_module.h"
#include "lessons/praxel_program.h"
#include "model/events/lpl_event.h"
#include "platform/codec/json.h"
#include "player/bar/lpl_player_controller.h"
#include "player/bar/player_ui.h"
#include "player/buttons/player_time_display.h"
#include "player/display/ui_display_tool.h"
#include "player/panels/settings/ui_settings_panel.h"
#include "player/switch/player_recorder_controller.h"
#include "slides/controllers/slides_data_lpl_dirty_controller.h"
#include "support/shell/shell_harness.h"

namespace lm::test {
namespace {

using namespace slides;
using lessons::PraxelModule;
using testing::IsEmpty;

const QString ATOM = "praxel.female.atom", MOLECULE = "praxel.molecule", CRYSTAL = "praxel.crystal";

/// The sample lesson module, its models stored as if the service had sent them before.
class LessonStatesOfPraxel : public ShellHarness {
public:
    // The sample models are stored before the module starts, so that it finds them without the
    // service. The id is set before the start too; it is the first part of the model ids.
    void SetUp() override {
        lessons::storeSampleResources(*this);
        auto info = describe(moduleClass<PraxelModule>());
        info->id = "praxel";
        start(info, true);
        praxel = &module<PraxelModule>();
        lessons::LPLModelChooser::close();
        // Loads and applications go into the same list, because the tests check that states are
        // applied after their model has loaded, not just that both happen.
        praxel->on(LPLEvent::LPL_LOADED, Owner::none(),
                   [this](const Ref<Object>& model) { heard << "loaded " + as<lessons::ILPLAsset>(model)->id(); });
        NotificationCenter::addEventListener(NotificationCenter::LPLEVT___DESERIALIZE_STATE_START, Owner::none(),
                                             [this] { heard << "applied in " + currentModel(); });
    }

    QString currentModel() const { return praxel->currentLPL() ? praxel->currentLPL()->id() : QString(); }

    void load(const QString& id) {
        // As the model chooser asks for it.
        NotificationCenter::dispatchEvent({}, NotificationCenter::ON_LPL_CHOOSER_SELECT,
                                          Ref<Object>(praxel->appController()->modelManager().getAsset(id)));
        ASSERT_TRUE(advanceUntil([&] { return heard.contains("loaded " + id); }, 20s)) << id.toStdString();
        // Gives what follows a load time to settle, then empties the list, so that a test hears
        // just what it causes itself.
        advance(500ms);
        heard.clear();
    }

    static QString states() { return lessons::lessonHooks().serializeElementStates(); }

    PraxelModule* praxel = nullptr;
    QStringList heard;
};

/// A slide for the crystal, which has not been loaded yet, and what else is chosen while it loads: no other slide, one
/// whose model is not shown, or one whose model is.
struct WhileItLoads {
    const char* name;
    QString meanwhile;
    QStringList heard;
};

class LoadThenApply : public LessonStatesOfPraxel, public testing::WithParamInterface<WhileItLoads> {};

TEST_P(LoadThenApply, TheStatesOfTheLastSlideChosenComeOnceItsModelHasLoaded) {
    const auto lesson = make<SlidesDataLPLDirtyController>();
    // Each shown model's slide, taken as the lesson controller stores it, with the model's first element faded.
    std::map<QString, Ref<SlideData>> slides;
    const std::map<QString, double> alphas{{MOLECULE, 0.5}, {ATOM, 0.75}};
    // The atom is loaded last and is therefore the model shown when the restores begin. The
    // crystal is left out on purpose, so that it still has to load.
    for (const QString& id : {MOLECULE, ATOM}) {
        const double alpha = alphas.at(id);
        load(id);
        const auto slide = slides[id] = make<SlideData>();
        // Storing completes later, so the slide is read only after the clock has moved.
        lesson->store(slide);
        advance(10ms);
        ASSERT_EQ(slide->lplModelId, id);
        const Value state = codec::tryParseJson(slide->elementStates.toUtf8());
        // The two models get different values, both unlike the 1 of the model on show, so the
        // alpha read at the end tells whose states were applied.
        state["models"][0]["elements"][0].set("alpha", alpha);
        slide->elementStates = codec::jsonText(state);
    }
    const auto firstAlpha = [] {
        return codec::tryParseJson(states().toUtf8())["models"][0]["elements"][0]["alpha"].toNumber();
    };
    ASSERT_EQ(firstAlpha(), 1);
    ASSERT_EQ(currentModel(), ATOM);
    const auto crystal = make<SlideData>();
    crystal->lplModelId = CRYSTAL;

    // This slide has a model id but no states of its own. The empty list shows that nothing is
    // applied before the load is done.
    lesson->restore(crystal);
    EXPECT_THAT(heard, IsEmpty()) << "the crystal is still loading";
    const QString& meanwhile = GetParam().meanwhile;
    if (!meanwhile.isEmpty())
        lesson->restore(slides[meanwhile]);
    const QString last = meanwhile.isEmpty() ? CRYSTAL : meanwhile;
    ASSERT_TRUE(advanceUntil([&] { return heard.contains("applied in " + last); }, 20s))
        << heard.join(", ").toStdString();
    // Leaves time for a late application of the crystal's states, which the exact comparison of
    // the list would then reveal.
    advance(500ms);
    EXPECT_EQ(heard, GetParam().heard);
    EXPECT_EQ(currentModel(), last);
    if (!meanwhile.isEmpty())
        EXPECT_EQ(firstAlpha(), alphas.at(meanwhile));
}

// In the second and third cases the crystal still finishes loading, but its states are not
// applied. The slide chosen meanwhile then loads its model and is applied once. That holds for the
// atom too, although it was shown at the start: it is loaded again after the crystal.
INSTANTIATE_TEST_SUITE_P(
    Praxel, LoadThenApply,
    testing::Values(
        WhileItLoads{"Alone", "", {"loaded " + CRYSTAL, "applied in " + CRYSTAL}},
        WhileItLoads{
            "ThenAModelNotShown", MOLECULE, {"loaded " + CRYSTAL, "loaded " + MOLECULE, "applied in " + MOLECULE}},
        WhileItLoads{"ThenTheModelShown", ATOM, {"loaded " + CRYSTAL, "loaded " + ATOM, "applied in " + ATOM}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LessonStatesOfPraxel, TheLayerSliderStandsWhereEachSlideChosenLeavesTheLayers) {
    load(ATOM);
    ASSERT_EQ(player::UIDisplayTool::DISPLAY_TOOLS().size(), 1u);
    auto& tool = *player::UIDisplayTool::DISPLAY_TOOLS().front();
    const auto lesson = make<SlidesDataLPLDirtyController>();
    const auto take = [&] {
        const auto slide = make<SlideData>();
        lesson->store(slide);
        advance(10ms);
        return slide;
    };
    // Two of its four steps down: the outer and middle layers gone, the inner one mostly there.
    const double top = tool.knobTop(), span = tool.knobBottom() - top;
    tool.moveKnobBy(span * 200 / 360);
    const double faded = tool.knob()->y();
    const auto fadedSlide = take();
    // A move up by the whole track is more than the way back, so the knob has to stop at the top.
    tool.moveKnobBy(-span);
    const auto wholeSlide = take();

    // The faded slide comes twice, so the slider has to follow in both directions, down from the
    // top and up again.
    for (const auto& [slide, knob] : {std::pair{fadedSlide, faded}, {wholeSlide, top}, {fadedSlide, faded}}) {
        lesson->restore(slide);
        advance(500ms);
        EXPECT_NEAR(tool.knob()->y(), knob, span / 100);
    }
}

/// The object of that name anywhere below the node.
Ref<engine::Node> findNode(const Ref<engine::Node>& node, const QString& name) {
    // Also ends the search on a null node. Otherwise the first match wins, a parent before its
    // children.
    if (!node || node->name() == name)
        return node;
    for (const auto& child : node->children())
        if (auto found = findNode(child, name))
            return found;
    return nullptr;
}

TEST_F(LessonStatesOfPraxel, AModelChosenAgainAfterItsPlayEndedShowsTheFrameThatItsTimeShows) {
    load(ATOM);
    auto* bars = player::PlayerRecorderController::instance();
    ASSERT_TRUE(bars && bars->playerController());
    const auto animation = praxel->appController()->lplController()->currentAni();
    // This reference is kept through both later loads, and the last check reads the same node, so
    // it sees the pose that the first play left or that the reload restored.
    const auto shell = findNode(animation->sceneContainer(), "ShellInner");
    ASSERT_TRUE(shell);
    const double firstPose = shell->rotationX();

    bars->setPauseButton();
    ASSERT_TRUE(advanceUntil([&] { return !bars->playerController()->isPlaying(); }, 20s));
    advance(100ms);
    // If the last frame looked like the first, the final comparison could not tell a reset scene
    // from one left at its end.
    ASSERT_NE(shell->rotationX(), firstPose) << "the play ended on the last frame";
    load(MOLECULE);
    load(ATOM);

    EXPECT_EQ(bars->playerController()->ui()->timeDisplay()->text(), "00:00:000");
    EXPECT_EQ(bars->playHead(), 0);
    EXPECT_EQ(shell->rotationX(), firstPose) << "the scene stands at the frame that the time shows";
}

} // namespace
} // namespace lm::test
