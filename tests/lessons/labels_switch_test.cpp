/*
 * Loads sample models into a rendered 3D view and checks that labels, their words and the editor's
 * icons stay with their own model when another is shown. The fixture joins view, layer and
 * controller and counts the load events; load() waits for that count to rise and for the camera to
 * come to rest. One test makes a label by a drag and follows it through a switch away and back.
 * The other limits the cache to two models and checks what the eviction of the oldest takes with
 * it.
 */
#include "animator/labels/label_assets.h"
#include "animator/labels/label_controller.h"
#include "animator/labels/label_editor_ui.h"
#include "animator/lang/locale.h"
#include "lessons/controller/lpl_controller.h"
#include "model/events/lpl_event.h"
#include "platform/display/sprite.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/text_sprite.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "sample_files.h"
#include "support/themed_harness.h"
#include "viewmanager/gestures/gesture_handler.h"
#include "viewmanager/view_3d_layer.h"

namespace lm::lessons {
namespace {

using animator::Locale;

/// The sample models in a view on the window, with real touches.
struct LabelledModels : test::ThemedHarness {
    LabelledModels() {
        resize(800, 600);
        context = make<engine::SharedContext>(nativeStage());
        nativeStage().addChild(view);
        view->setContext(context);
        view->setShareContext(true);
        view->setSize(800, 600);
        // The view shares its context, so this handler draws it on each frame.
        context->on(engine::SharedContext::ENTER_FRAME, Owner::none(), [this] { view->render(); });
        GestureHandler::init(nativeStage(), &stage());
        controller->on(LPLEvent::LPL_LOADED, Owner::none(), [this] { ++loads; });
    }
    // The limit is shared by all controllers, so a value set by one test would otherwise reach the
    // next.
    ~LabelledModels() override { LPLController::MAX_CACHED_MODELS() = 0; }

    static Ref<ILPLAsset> model(const QString& id) {
        auto asset = make<LPLAssetBase>();
        asset->setId(id);
        asset->setLplData(runtime::readFile(sampleModelFile(id)));
        return asset;
    }

    // Compares with the count from before the call, so that earlier loads do not pass for this
    // one. Its assertions end this helper only, not the test that called it.
    void load(const Ref<ILPLAsset>& asset) {
        const int before = loads;
        ASSERT_TRUE(controller->loadLPL(asset));
        ASSERT_TRUE(advanceUntil([&] { return loads > before; }, 20s));
        // The camera eases to the model.
        advance(3s);
    }

    // Draws first, so that the projection uses the camera as it stands now, and then converts from
    // the view's own coordinates to those of the stage, where touches are made.
    QPointF onScreen(const engine::Vector3& scenePoint) {
        view->render();
        const auto point = view->project(scenePoint);
        return view->localToGlobal({point.x, point.y});
    }

    // Members are initialised in the order of declaration: the view must precede the layer built
    // on it, and the layer the controller.
    Ref<engine::View> view = make<engine::View>();
    Ref<engine::SharedContext> context;
    Ref<View3DLayer> layer = make<View3DLayer>(view);
    Ref<LPLController> controller = make<LPLController>(layer);
    int loads = 0;
    Ref<ILPLAsset> atom = model("praxel.female.atom"), molecule = model("praxel.molecule"),
                   crystal = model("praxel.crystal");
};

TEST_F(LabelledModels, ALabelMadeByDragIsFortyPixelsTallInTheLessonsWordsAndOutlastsASwitch) {
    Locale::setLang("de");
    load(atom);
    // Kept for the whole test, because later checks ask whether the same object comes back with
    // its model.
    const auto labels = controller->currentAni()->labels();
    ASSERT_EQ(labels->labels().size(), 2u) << "the lesson's own labels";
    EXPECT_EQ(labels->getLabelById("label_nucleus")->type(), "GEOSTATIC");

    // Closed, the lesson's labels show only their markers, which a drag passes by.
    for (const auto& label : labels->labels())
        label->setOpened(false);
    labels->enableEditMode();
    // This point of the scene lies on the nucleus, as the name of the new label's base confirms
    // below. The drag goes 80 to the right and 60 up, which is 100 pixels in all.
    const QPointF start = onScreen({1.5, 0, 0});
    drag(start, start + QPointF(80, -60));
    ASSERT_EQ(labels->labels().size(), 3u);
    const auto made = labels->labels().back();
    EXPECT_EQ(made->type(), "GEOSTATIC");
    // The German word for the nucleus, taken from the lesson because the language was set before
    // the model was loaded.
    EXPECT_EQ(made->text(), "Kern");
    EXPECT_EQ(made->base()->name(), "Nucleus");
    view->render();
    const engine::Vector3 anchor = made->scenePosition();
    // Half the text size is laid off both ways along the camera's own up direction, so the two
    // projected points differ by the height as seen on the screen. The absolute value makes the
    // direction of the y axis irrelevant.
    const engine::Vector3 up = engine::upOf(view->camera()->sceneTransform());
    const double height =
        view->project(anchor - up * (made->textSize() / 2)).y - view->project(anchor + up * (made->textSize() / 2)).y;
    EXPECT_NEAR(std::abs(height), 40, 0.5);

    // A tap on its text selects it for the editor.
    labels->attachEditorUI(stage().addChild(make<display::Sprite>()));
    tap(onScreen(made->textSprite()->scenePosition()));
    EXPECT_EQ(labels->selectedLabel(), made);
    advance(1s);
    EXPECT_TRUE(labels->editorUI()->visible());
    saveShot("labels-atom-editor");
    labels->setSelectedLabel(nullptr);

    // From here on, labels still refers to the atom's labels while the molecule is on show, so the
    // three checks below speak of the hidden model.
    load(molecule);
    EXPECT_FALSE(made->scene()) << "hidden with its model";
    EXPECT_FALSE(labels->isVisible()) << "and its touches go to the model shown";
    EXPECT_FALSE(labels->isEditMode());
    load(atom);
    ASSERT_EQ(controller->currentAni()->labels(), labels);
    ASSERT_EQ(labels->labels().size(), 3u);
    EXPECT_EQ(labels->labels().back(), made);
    EXPECT_EQ(made->text(), "Kern");
    EXPECT_EQ(made->scene(), view->scene().get()) << "shown again with its model";
    EXPECT_TRUE(labels->isVisible());
    EXPECT_TRUE(made->visible());
    EXPECT_TRUE(controller->currentAni()->labelsData().contains("nucleus"));
}

TEST_F(LabelledModels, AnEvictedModelLeavesTheOthersTheirWordsAndEditorIcons) {
    // With room for two, the atom and the molecule fill the cache, and the crystal pushes out the
    // atom, which was loaded first.
    LPLController::MAX_CACHED_MODELS() = 2;
    Locale::setLang("de");
    load(atom);
    const auto atomEditor = controller->currentAni()->labels()->editorUI();
    load(molecule);
    const auto moleculeAnimation = controller->currentAni();
    const auto moleculeEditor = moleculeAnimation->labels()->editorUI();
    EXPECT_EQ(animator::LabelAssets::users(), 2);

    load(crystal);
    EXPECT_TRUE(atom->lplData().isNull()) << "the atom was let go";
    // Two editors used the icons, and the atom's has gone, which leaves one. The crystal's editor
    // is never asked for here and adds nothing to the count.
    EXPECT_EQ(animator::LabelAssets::users(), 1);
    // The icons are shared between the editors, so the release of one model must not dispose of
    // them while another still uses them.
    EXPECT_TRUE(animator::LabelAssets::getTexture("trash"));
    EXPECT_FALSE(moleculeEditor->trashButton().icons().normal->isDisposed());

    load(molecule);
    // The identical animation shows that the molecule came from the cache and was not read again.
    EXPECT_EQ(controller->currentAni(), moleculeAnimation);
    EXPECT_EQ(Locale::w("oxygen", false, {}, "SCENEANIMATION"), "Sauerstoff") << "its words came back with it";
}

} // namespace
} // namespace lm::lessons
