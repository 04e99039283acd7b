#include "controls/buttons/small_buttons.h"
#include "controls/buttons/toggle_buttons.h"
#include "controls/text/lm_label.h"
#include "controls/widgets/ui_slider.h"
#include "lessons/catalogue/lpl_asset.h"
#include "lessons/module/lpl_module.h"
#include "platform/kit/base/focus_manager.h"
#include "player/panels/settings/ui_settings_panel.h"
#include "scene_fixture.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"

namespace lm::player {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// What the panel asks of the display tool.
class Tool : public Object, public IDisplayTool {
public:
    // Both calls go into one list, so a test can check their order as well as their number.
    void resetSlider() override { calls << "resetSlider"; }
    void resetSelections() override { calls << "resetSelections"; }
    QStringList calls;
};

class SettingsPanel : public test::Scene {
public:
    // Sets the panel up in full before it is shown, then lets it settle and empties the record of
    // messages. The gender listener is added last, so it hears only what a test causes.
    SettingsPanel() {
        panel = make<UISettingsPanel>();
        panel->setShowModelChooser(true);
        panel->setShowGenderSwitcher(false);
        // The panel gets only a weak reference, so the fixture has to hold the tool for as long as
        // the panel may call it.
        panel->setDisplayTool(Weak<IDisplayTool>(tool));
        panel->setDisplayLayers(controller->layersGroup()->children());
        panel->layoutCallback = {Owner::none(), [this] { ++relayouts; }};
        panel->setHeight(700);
        show(panel);
        panel->update();
        advance(100ms);
        takePosted();
        NotificationCenter::addEventListener(NotificationCenter::ON_GENDER_SWITCH, Owner::none(),
                                             [this](NotificationEvent& event) {
                                                 // An event without a text is passed over, so the
                                                 // list holds only genders that were really posted.
                                                 if (const auto gender = event.data<QString>())
                                                     genders << *gender;
                                             });
    }

    Ref<Tool> tool = make<Tool>();
    Ref<UISettingsPanel> panel;
    // Counts how often the panel asks its owner to lay it out again.
    int relayouts = 0;
    QStringList genders;
};

TEST_F(SettingsPanel, EachLayerGroupGetsARowAtItsPlaceInTheList) {
    // The layers are Inner, the element vein and Outer, and only groups get a row, which makes
    // two.
    ASSERT_EQ(panel->rows().size(), 2) << "group, element, group";
    EXPECT_EQ(panel->rows()[0]->y(), 208);
    // Places are 100 apart and count the element too: the third child stands at 208 + 2 * 100 =
    // 408. The index of a row is thus not its place in the list.
    EXPECT_EQ(panel->rows()[1]->y(), 408) << "the element's place stays empty";
    EXPECT_EQ(panel->rows()[0]->label()->text(), "Inner organs");
    EXPECT_TRUE(panel->chooserButton()->visible());
    EXPECT_FALSE(panel->genderSwitch()->visible());
    EXPECT_EQ(panel->chooserButton()->label(), "SWITCH SPECIES");

    // Switching one on switches the other off, in its flag as well as in what is visible.
    panel->setShowGenderSwitcher(true);
    EXPECT_FALSE(panel->chooserButton()->visible()) << "the two exclude each other";
    EXPECT_TRUE(panel->genderSwitch()->visible());
    EXPECT_FALSE(panel->showModelChooser());
}

TEST_F(SettingsPanel, TheButtonOrSwitchFillsTheBandAboveTheRowsWithNoStripAtTheTop) {
    // Returns the free space above the part and the space between its lower edge and the first
    // row. With the row at 208 and a part 60 high at y 74, both are 74.
    const auto spaces = [&](const display::DisplayObject& part) {
        const double above = part.y(), below = panel->rows().front()->y() - (part.y() + part.height());
        return std::pair{above, below};
    };
    for (const bool gender : {false, true}) {
        panel->setShowGenderSwitcher(gender);
        panel->setShowModelChooser(!gender);
        // The cast gives both branches the same type, since a switch and a button share only their
        // base class.
        const display::DisplayObject& part =
            gender ? static_cast<display::DisplayObject&>(*panel->genderSwitch()) : *panel->chooserButton();
        const auto [above, below] = spaces(part);
        EXPECT_GT(above, 0) << gender;
        EXPECT_NEAR(above, below, 1) << gender << ": it stands in the middle, from the panel's top to the first row";
    }

    // The skin is one plain colour from the top down to the first row: no header band over nothing.
    advanceFrames(2);
    // Compares the skin at three heights: 4 below the top, halfway to the button, and 4 above the
    // first row. A header band would change the colour at one of them.
    const double x = panel->width() / 2, button = panel->chooserButton()->y();
    const Rgb top = colorAt(panel->localToGlobal({x, button / 2}));
    EXPECT_EQ(top, colorAt(panel->localToGlobal({x, 4})));
    EXPECT_EQ(top, colorAt(panel->localToGlobal({x, panel->rows().front()->y() - 4})));
}

TEST_F(SettingsPanel, ASliderFadesItsLayerAndPutsTheKnobBackAtTheFirstChange) {
    const auto& row = panel->rows()[1];
    auto& slider = *row->slider();
    const QRectF track = slider.boundsIn(nullptr);
    // Drags the knob 50 past the left end of the track, so the value is sure to reach 0 however
    // the knob is held.
    drag(track.center(), QPointF(track.left() - 50, track.center().y()));
    EXPECT_EQ(group("layers.outer")->alpha(), 0);
    // An alpha of 0 also makes the elements invisible, instead of leaving them in the scene fully
    // transparent.
    for (const auto& e : group("layers.outer")->elements())
        EXPECT_FALSE(e->visible());
    // The tool's own slider is reset before anything else happens. A drag brings several changes,
    // so the selections are checked only for having been reset at all.
    EXPECT_EQ(tool->calls.front(), "resetSlider");
    EXPECT_TRUE(tool->calls.contains("resetSelections"));
    EXPECT_TRUE(posted.contains("ON_MODIFIED_LPL_MODEL_VISUALIZATION"));

    tool->calls.clear();
    takePosted();
    // Goes back to full alpha with one message. The tool's slider is left alone here, unlike in a
    // change made by hand.
    panel->resetSliders();
    EXPECT_EQ(group("layers.outer")->alpha(), 1);
    EXPECT_EQ(slider.value(), 1);
    EXPECT_THAT(tool->calls, ElementsAre("resetSelections")) << "the knob stays where it is";
    EXPECT_THAT(takePosted(), ElementsAre("ON_MODIFIED_LPL_MODEL_VISUALIZATION"));
}

TEST_F(SettingsPanel, ALongLayerNameWidensThePanelOnce) {
    // Points the layer to a new word and sets the layers again, since a row takes its label when
    // it is built.
    group("layers.inner")->wordkey = "long";
    animator::Locale::add("long", "The organs of the chest and the abdomen with their vessels", {}, "SCENEANIMATION");
    panel->setDisplayLayers(controller->layersGroup()->children());
    advance(100ms);
    panel->update();
    EXPECT_GT(panel->width(), 410);
    // The owner is asked for a new layout once, although the panel is updated again after it has
    // grown. A request on each update could go round in circles with an owner that updates the
    // panel in its layout.
    EXPECT_EQ(relayouts, 1);
    // The rows grow with the panel and keep 60 free: a panel 500 wide has rows of 440.
    EXPECT_EQ(panel->rows()[0]->rowWidth(), panel->width() - 60);
}

TEST_F(SettingsPanel, TheModulesGenderMovesTheSwitchWithoutAPostAndAFlipPostsIt) {
    panel->setShowGenderSwitcher(true);
    auto& switcher = panel->genderSwitch()->switcher();
    // This message comes from the module, so the switch follows without posting the change back;
    // otherwise the two could answer each other without end.
    NotificationCenter::dispatchEvent({}, NotificationCenter::SWITCH_GENDER, QString("male"));
    EXPECT_TRUE(switcher.isSelected());
    // Only male selects the switch. A word that it does not know puts it on the unselected side,
    // the same as female.
    NotificationCenter::dispatchEvent({}, NotificationCenter::SWITCH_GENDER, QString("other"));
    EXPECT_FALSE(switcher.isSelected());
    EXPECT_THAT(genders, IsEmpty());

    // A flip by hand does post, and it names the side the switch has moved to. It starts
    // unselected, so the first flip gives male and the second female.
    click(switcher);
    advance(500ms);
    EXPECT_THAT(genders, ElementsAre("male"));
    click(switcher);
    advance(500ms);
    EXPECT_THAT(genders, ElementsAre("male", "female"));

    // During a slide show both controls are disabled, even the one that is hidden at the time, so
    // it does not matter which of them is shown later.
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_SLIDE_SHOW_START);
    EXPECT_FALSE(panel->genderSwitch()->isEnabled());
    EXPECT_FALSE(panel->chooserButton()->isEnabled());
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_SLIDE_SHOW_END);
    EXPECT_TRUE(panel->genderSwitch()->isEnabled());
}

TEST_F(SettingsPanel, TheLayerKnobTurnsArrowKeysIntoEvents) {
    const auto knob = show(make<UIDisplayToolSlider>("eye-icon-white"));
    knob->on(UIDisplayToolSlider::KEY_UP, Owner::none(), note("up"));
    knob->on(UIDisplayToolSlider::KEY_DOWN, Owner::none(), note("down"));
    knob->validate();
    kit::FocusManager::enable(stage());
    // Key presses reach the knob only while it has the focus, and for that the focus manager must
    // be enabled on the stage first.
    knob->focusManager()->setFocus(knob.get(), kit::FocusCause::Keyboard);
    press(Key::Up);
    press(Key::Down);
    // Left is no key of the knob, so four presses give three events.
    press(Key::Left);
    press(Key::Up);
    EXPECT_THAT(heard, ElementsAre("up", "down", "up"));
}

/// A lesson module in its least form, with the model it shows, if any.
class GenderSample final : public lm::test::SampleModule, public lessons::ILPLModule {
public:
    lessons::TaxonomyModel* taxonomyModel() const override { return nullptr; }
    // The one answer that counts for the gender. The other members return null or nothing, as the
    // tests here do not need them.
    Ref<lessons::ILPLAsset> currentLPL() const override { return current; }
    Ref<lessons::AppController> appController() const override { return nullptr; }
    Ref<lessons::MainUI> mainUI() const override { return nullptr; }
    bool loadLPL(const Ref<lessons::ILPLAsset>&) override { return false; }
    std::vector<Ref<VersionData>> getVersionData() const override { return {}; }

    // Null to begin with, which stands for a module that shows no model.
    Ref<lessons::ILPLAsset> current;
};

using Gender = lm::test::ShellHarness;

TEST_F(Gender, TheModelsIdNamesTheGenderAndNoModelCountsAsMale) {
    // Without a lesson module the answer is empty, which is different from male: nothing is known
    // yet. Once a module runs, a missing model counts as male.
    EXPECT_EQ(UISettingsPanel::genderOfRunningModel(), "") << "no lesson module";
    auto& lesson = startWith<GenderSample>();
    EXPECT_EQ(UISettingsPanel::genderOfRunningModel(), "male") << "a lesson module without a model";
    // The id is searched without regard to case. The word female contains male, so it has to be
    // recognised first, and an id with neither, such as lm.heart, counts as male.
    for (const auto& [id, gender] : std::vector<std::pair<QString, QString>>{
             {"lm.body.FeMale", "female"}, {"lm.body.male", "male"}, {"lm.heart", "male"}}) {
        const auto model = make<lessons::LPLAssetBase>();
        model->setId(id);
        lesson.current = model;
        EXPECT_EQ(UISettingsPanel::genderOfRunningModel(), gender) << id.toStdString();
    }
    const auto female = make<lessons::LPLAssetBase>();
    female->setId("lm.body.female");
    // The model is set before the panel is made, so the switch can start on its side without any
    // message from the module.
    lesson.current = female;
    const auto panel = make<UISettingsPanel>();
    panel->setDisplayLayers({});
    EXPECT_FALSE(panel->genderSwitch()->switcher().isSelected()) << "a female model starts on the left";
    lesson.current = nullptr;
    const auto without = make<UISettingsPanel>();
    without->setDisplayLayers({});
    EXPECT_TRUE(without->genderSwitch()->switcher().isSelected()) << "no model: the male side";
}

} // namespace
} // namespace lm::player
