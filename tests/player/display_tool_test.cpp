/*
 * Tests the tool that fades the layers of a lesson with a knob: its track and icons, wheel and
 * arrow steps, saving and restoring of states, its settings panel and its place on the stage.
 * Binding a scene controller builds the track, and moving the knob sets the alpha of the layers
 * and posts a notification. The serialize and deserialize calls are static and work on the tool
 * that is alive, so after its disposal there is nothing to save. Expected positions on the track
 * are multiplied by uiScale, which depends on the window size.
 */
#include "animator/labels/label_controller.h"
#include "animator/structure/elements.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/codec/json.h"
#include "platform/display/image.h"
#include "platform/display/texture/texture.h"
#include "platform/kit/popups/callout.h"
#include "player/display/ui_display_tool.h"
#include "player/panels/settings/ui_settings_panel.h"
#include "scene_fixture.h"
#include "theme/lumetra_theme.h"

namespace lm::player::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The display tool bound to the lesson structure of three layers, none with an icon.
struct DisplayTool : Scene {
    DisplayTool() {
        show(tool);
        tool->setElementSceneController(controller);
    }
    Ref<UIDisplayTool> tool = make<UIDisplayTool>();
};

TEST_F(DisplayTool, ThreeLayersWithoutIconsGetThePlainSliderAndTheKnobFadesThem) {
    const double s = uiScale();
    EXPECT_EQ(tool->itemCount(), 4);
    EXPECT_DOUBLE_EQ(tool->knobTop(), 182 * s);
    EXPECT_DOUBLE_EQ(tool->knobBottom(), 542 * s);
    EXPECT_EQ(tool->trackItems().size(), 3u);

    // The knob travels 360 units, from 182 to 542, so 180 is half the way and leaves an alpha of
    // 0.5.
    tool->moveKnobBy(180 * s);
    EXPECT_DOUBLE_EQ(group("layers")->alpha(), 0.5);
    EXPECT_THAT(takePosted(), ElementsAre("ON_MODIFIED_LPL_MODEL_VISUALIZATION"));
    // Sent far beyond the end, the knob stops at the bottom, where the layers are gone altogether.
    tool->moveKnobBy(10000);
    EXPECT_DOUBLE_EQ(tool->knob()->y(), 542 * s);
    EXPECT_DOUBLE_EQ(group("layers")->alpha(), 0);
    tool->resetSlider();
    EXPECT_DOUBLE_EQ(tool->knob()->y(), 182 * s);
}

/// The display tool over layers that bring their own 48-pixel icons, as the lessons' atlases give them, in a window
/// that shows the interface at full size and in one small enough to shrink it.
class DisplayToolIcons : public Scene, public testing::WithParamInterface<QSize> {};

TEST_P(DisplayToolIcons, TheLayersIconsAreDrawnAtTheInterfacesScaleWithinTheTrack) {
    // The window is sized before uiScale is read, since the scale follows the size.
    resize(GetParam().width(), GetParam().height());
    make<LumetraTheme>(stage(), true);
    const double s = uiScale();
    QImage picture(48, 48, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0xFF2F7AC6);
    const auto layers = controller->layersGroup()->children();
    // The icons have to be in place before the tool is bound, which is when it builds its track.
    for (const auto& layer : layers)
        layer->icon = display::Texture::fromImage(picture);
    const auto tool = show(make<UIDisplayTool>());
    tool->setElementSceneController(controller);

    const QRectF background = tool->childAt(0)->boundsIn(tool.get());
    int k = 0;
    for (const auto& item : tool->trackItems()) {
        const auto icon = as<display::Image>(item);
        // The track may hold other items too, so an icon is known by its texture; the icons must
        // come in the order of the layers.
        if (!icon || icon->texture() != layers[k]->icon)
            continue;
        ++k;
        const QRectF bounds = icon->boundsIn(tool.get());
        EXPECT_DOUBLE_EQ(bounds.width(), 48 * s) << k;
        EXPECT_DOUBLE_EQ(bounds.height(), 48 * s) << k;
        EXPECT_DOUBLE_EQ(bounds.left(), 18 * s) << k;
        // k is already counted up here. At full scale the first icon has a slot from 190 to 290,
        // and (100 - 48) / 2 puts its top at 216.
        EXPECT_DOUBLE_EQ(bounds.top(), std::floor((90 + k * 100) * s + (100 * s - bounds.height()) / 2)) << k;
        EXPECT_TRUE(background.contains(bounds)) << k << " lies within the tool";
    }
    // Without this, a track that holds no icons at all would pass.
    EXPECT_EQ(k, int(layers.size()));
}

INSTANTIATE_TEST_SUITE_P(Windows, DisplayToolIcons, testing::Values(QSize(2048, 1536), QSize(1024, 700)),
                         [](const auto& info) {
                             return QString("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString();
                         });

TEST_F(DisplayTool, TheWheelOverTheToolMovesTheKnobAndTheArrowsFivePixels) {
    const double top = tool->knob()->y();
    const auto& background = *tool->childAt(0);
    wheel(centreOf(background), -2);
    // Two notches down make 6 pixels, three for each.
    EXPECT_DOUBLE_EQ(tool->knob()->y(), top + 6);
    tool->knob()->dispatch(UIDisplayToolSlider::KEY_DOWN);
    EXPECT_DOUBLE_EQ(tool->knob()->y(), top + 11);
    // Three steps up are 15 pixels for the 11 gone down; the knob stops at the top instead of 4
    // above it.
    tool->knob()->dispatch(UIDisplayToolSlider::KEY_UP);
    tool->knob()->dispatch(UIDisplayToolSlider::KEY_UP);
    tool->knob()->dispatch(UIDisplayToolSlider::KEY_UP);
    EXPECT_DOUBLE_EQ(tool->knob()->y(), top);
}

TEST_F(DisplayTool, ANewBindingLeavesNothingOfTheOldTrack) {
    const int children = tool->numChildren();
    // Binding twice more has to remove the previous track each time, or the children would pile
    // up.
    tool->setElementSceneController(controller);
    tool->setElementSceneController(controller);
    EXPECT_EQ(tool->numChildren(), children);
    EXPECT_EQ(tool->trackItems().size(), 3u);
}

TEST_F(DisplayTool, ElementStatesGoToJsonAndComeBack) {
    element("vein")->setAlpha(0.25);
    element("skull")->setVisible(false);
    const QString saved = UIDisplayTool::serializeElementStates();
    const auto state = codec::parseJson(saved.toUtf8());
    ASSERT_EQ(state["models"].items().size(), 1u);
    EXPECT_EQ(state["models"][0]["groupId"].toString(), "systems");
    EXPECT_EQ(state["models"][0]["elements"].items().size(), 7u);

    // Changes both values back first, so that finding the saved ones again proves the restore.
    element("vein")->setAlpha(1);
    element("skull")->setVisible(true);
    UIDisplayTool::deserializeElementStates(saved);
    EXPECT_DOUBLE_EQ(element("vein")->alpha(), 0.25);
    EXPECT_FALSE(element("skull")->visible());

    tool->dispose();
    EXPECT_EQ(UIDisplayTool::serializeElementStates(), codec::jsonText(Value::map({{"models", Value::list()}})));
    // Nothing is expected of this call but that it returns when there is no tool.
    UIDisplayTool::deserializeElementStates(saved);
}

TEST_F(DisplayTool, ARestoredStateBringsTheKnobToWhereItLeavesTheLayers) {
    const double s = uiScale();
    // 270 of 360 units leave an alpha of 0.25 and put the knob at 182 + 270 = 452.
    tool->moveKnobBy(270 * s);
    const QString faded = UIDisplayTool::serializeElementStates();
    tool->moveKnobBy(-10000);
    const QString whole = UIDisplayTool::serializeElementStates();
    ASSERT_NE(faded, whole);

    for (const auto& [state, knob] : {std::pair{faded, 452 * s}, {whole, 182 * s}, {faded, 452 * s}}) {
        UIDisplayTool::deserializeElementStates(state);
        EXPECT_NEAR(tool->knob()->y(), knob, 1e-9);
    }
    // A move by nothing sets the layers from the knob's place, so the 0.25 shows that knob and
    // layers agree.
    tool->moveKnobBy(0);
    EXPECT_DOUBLE_EQ(group("layers")->alpha(), 0.25) << "the knob takes up the layers where the state left them";
}

TEST_F(DisplayTool, AStateThatDoesNotSayWhetherItsLabelsWereOnLeavesThemAlone) {
    tool->setLabelController(make<animator::LabelController>(view));
    QStringList told;
    for (const Notification* type :
         {&NotificationCenter::LBLEVT___SHOW_LABELS, &NotificationCenter::LBLEVT___HIDE_LABELS})
        NotificationCenter::addEventListener(*type, Owner::none(), [&told, type] { told << type->text(); });
    // Restores a state that holds no elements, just the given label part, and returns the
    // notifications it caused; told is emptied first, so one call does not see those of another.
    const auto restored = [&](const Value& labelController) {
        told.clear();
        const Value state =
            Value::map({{"groupId", "systems"}, {"elements", Value::list()}, {"labelController", labelController}});
        UIDisplayTool::deserializeElementStates(codec::jsonText(Value::map({{"models", Value::list({state})}})));
        return told;
    };
    EXPECT_THAT(restored(Value::map({{"isLabelModeOn", true}})), ElementsAre("LBLEVT___SHOW_LABELS"));
    EXPECT_THAT(restored(Value::map({{"isLabelModeOn", false}})), ElementsAre("LBLEVT___HIDE_LABELS"));
    // Null, a text, a missing key and no value at all: isLabelModeOn counts when it is a boolean,
    // and the text "true" is not one.
    for (const Value& unsaid : {Value::map({{"isLabelModeOn", nullptr}}), Value::map({{"isLabelModeOn", "true"}}),
                                Value::map({{"isEditMode", false}}), Value()})
        EXPECT_THAT(restored(unsaid), IsEmpty()) << codec::jsonText(unsaid).toStdString();
}

TEST_F(DisplayTool, TheSettingsButtonOpensOnePanelAtATime) {
    click(tool->settingsButton());
    advance(1s);
    ASSERT_TRUE(tool->openCallout());
    // The knob is hidden while the panel is open and comes back with its closing.
    EXPECT_FALSE(tool->knob()->visible());
    saveShot("display-tool-settings");
    tool->openCallout()->close();
    advance(1s);
    EXPECT_FALSE(tool->openCallout());
    EXPECT_TRUE(tool->knob()->visible());
    EXPECT_FALSE(tool->settingsButton()->isSelected());
}

TEST_F(DisplayTool, APanelStandsLevelWithTheToolOnTheSideItsAlignOpensTo) {
    const double s = uiScale();
    EXPECT_EQ(tool->x(), stage().stageWidth() - tool->childAt(0)->width() - 20 * s) << "at the right edge";
    click(tool->settingsButton());
    advance(1s);
    const auto* callout = tool->openCallout();
    ASSERT_TRUE(callout);
    const auto& panel = *callout->content();
    // Asked anew at each use, since the panel moves during the test.
    const auto placeOf = [&] { return callout->localToGlobal({0, 0}); };
    EXPECT_EQ(callout->width(), panel.width()) << "no frame of its own around the panel's";
    EXPECT_EQ(placeOf(), QPointF(tool->x() - panel.width(), tool->y()));

    tool->setAlign("right");
    // The align names the side panels open to, so "right" puts the tool at the left edge, 20 units
    // from it.
    EXPECT_EQ(tool->x(), 20 * s);
    EXPECT_EQ(placeOf(), QPointF(tool->x() + 100 * s + 20 * s, tool->y()));
    tool->setAlign("middle");
    // An unknown align is ignored and the last one stays.
    EXPECT_EQ(tool->align(), "right");

    // It follows the tool when the stage changes, and stays with it when the button that opened it moves.
    resize(1100, 640);
    advanceFrames();
    EXPECT_EQ(placeOf(), QPointF(tool->x() + 120 * s, tool->y()));
    tool->settingsButton()->setY(300);
    advanceFrames();
    EXPECT_EQ(placeOf(), QPointF(tool->x() + 120 * s, tool->y()));
}

TEST_F(DisplayTool, TheLabelsOfItsViewAreToldWhereItStandsOverTheView) {
    nativeStage().addChild(view);
    // Ten pixels off the stage's corner, so view and stage coordinates differ and a missing
    // conversion would show.
    view->setPosition(10, 0);
    view->setSize(stage().stageWidth() - 10, stage().stageHeight());
    const auto labels = make<animator::LabelController>(view);
    tool->setLabelController(labels);
    const auto inView = [&] {
        return QRectF(view->globalToLocal(tool->localToGlobal({0, 0})), tool->childAt(0)->bounds().size());
    };
    ASSERT_TRUE(labels->covered());
    EXPECT_EQ(*labels->covered(), inView());
    tool->setAlign("right");
    EXPECT_EQ(*labels->covered(), inView()) << "and wherever it goes";
    EXPECT_LT(labels->covered()->left(), 100);
    resize(1100, 640);
    advanceFrames();
    EXPECT_EQ(*labels->covered(), inView());

    const auto next = make<animator::LabelController>(view);
    tool->setLabelController(next);
    EXPECT_FALSE(labels->covered()) << "the labels it leaves are covered no more";
}

TEST_F(DisplayTool, TheControllerPassesItsAlignAndMovesTheToolBetweenContainers) {
    // The controller makes a tool of its own, so the fixture's goes first.
    tool->dispose();
    const auto first = show(make<display::Sprite>());
    // Something has to be in the container already, or index 0 would say nothing about the order.
    first->addChild(make<display::Sprite>());
    const auto controller = make<UIDisplayToolController>(*first);
    const auto& view = controller->view();
    EXPECT_EQ(first->childAt(0), view) << "behind what the container holds";
    controller->setAlign("right");
    EXPECT_EQ(view->align(), "right");
    EXPECT_EQ(controller->align(), "right");

    const auto second = show(make<display::Sprite>());
    controller->setViewContainer(second.get());
    EXPECT_EQ(view->parent(), second.get());
    // The same container again must not add the view twice.
    controller->setViewContainer(second.get());
    EXPECT_EQ(second->numChildren(), 1);
    controller->setViewContainer(nullptr);
    EXPECT_FALSE(view->parent());
    EXPECT_FALSE(controller->viewContainer());
    controller->dispose();
}

} // namespace
} // namespace lm::player::test
