/*
 * Exercises the controller that loads models: what it announces, what it keeps in memory and how
 * it ends a load that goes wrong. The fixture records the controller's events as strings in one
 * list; load() clears it, starts a load and waits for an end, so most outcomes are judged by the
 * last entry. Damaged payloads are wrapped in a well-formed file to provoke failures further in.
 */
#include "lessons/controller/lpl_controller.h"
#include "model/events/lpl_event.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "projects/format/project_serializer.h"
#include "sample_files.h"
#include "services/lang/term.h"
#include "support/harness.h"
#include "viewmanager/view_3d_layer.h"

namespace lm::lessons {
namespace {

struct LoadControllers : test::Harness {
    LoadControllers() {
        // The name is copied into the handler, since the loop variable is gone by the time an
        // event arrives. An entry reads "lpl_load praxel.female.atom"; an error entry carries the
        // message instead of an id.
        for (const auto& type : {LPLEvent::LPL_LOAD, LPLEvent::LPL_LOADED})
            controller->on(type, Owner::none(), [this, name = QString::fromUtf8(type.name)](const Ref<Object>& model) {
                heard << name + ' ' + as<ILPLAsset>(model)->id();
            });
        controller->on(LPLEvent::LPL_LOAD_ERROR, Owner::none(),
                       [this](const QString& message) { heard << "lpl_load_error " + message; });
    }

    static Ref<ILPLAsset> model(const QString& id) {
        auto asset = make<LPLAssetBase>();
        asset->setId(id);
        asset->setLplData(runtime::readFile(sampleModelFile(id)));
        return asset;
    }

    /// Loads and waits for the load's end; answers what was heard meanwhile.
    QStringList load(const Ref<ILPLAsset>& asset) {
        heard.clear();
        EXPECT_TRUE(controller->loadLPL(asset));
        // The opening "lpl_load" entry contains neither word, so the wait passes over it and ends
        // on success or failure alike.
        EXPECT_TRUE(advanceUntil(
            [&] { return heard.join(' ').contains("lpl_loaded") || heard.join(' ').contains("error"); }, 20s));
        return heard;
    }

    // Declaration order matters: the layer is built from the view and the controller from the
    // layer, and all three exist before the constructor body subscribes.
    Ref<engine::View> view = make<engine::View>();
    Ref<View3DLayer> layer = make<View3DLayer>(view);
    Ref<LPLController> controller = make<LPLController>(layer);
    QStringList heard;
    Ref<ILPLAsset> atom = model("praxel.female.atom"), molecule = model("praxel.molecule"),
                   crystal = model("praxel.crystal");
};

TEST_F(LoadControllers, AModelInMemoryIsShownAgainAtOnce) {
    EXPECT_EQ(load(atom), (QStringList{"lpl_load praxel.female.atom", "lpl_loaded praxel.female.atom"}));
    EXPECT_EQ(controller->status(), LPLController::STATUS_READY);
    load(molecule);
    heard.clear();
    // Called directly because load() would advance time and so hide an event that came late.
    EXPECT_TRUE(controller->loadLPL(atom));
    EXPECT_EQ(heard, QStringList{"lpl_loaded praxel.female.atom"}) << "before the call returns, without decoding";
    EXPECT_EQ(controller->currentModel(), atom);
    EXPECT_EQ(controller->currentAni()->sceneContainer()->parent(), view->scene().get());
}

TEST_F(LoadControllers, ALimitOfTwoLetsTheLeastRecentModelGo) {
    LPLController::MAX_CACHED_MODELS() = 2;
    load(atom);
    load(molecule);
    // With room for two, the third model pushes out atom, the oldest, while molecule keeps its
    // data.
    load(crystal);
    EXPECT_TRUE(atom->lplData().isNull()) << "released, so fetched again next time";
    EXPECT_FALSE(molecule->lplData().isNull());
}

TEST_F(LoadControllers, AFailedModelIsLetGoAndFailsAgainWhileTheShownOneStays) {
    load(atom);
    const auto unknown = model("praxel.unknown");
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The bytes are supplied anew for each attempt, so the second one does not depend on what
        // the first failure left behind.
        unknown->setLplData(runtime::readFile(sampleModelFile("praxel.unknown")));
        const QStringList answer = load(unknown);
        ASSERT_FALSE(answer.isEmpty());
        EXPECT_EQ(answer.last(), "lpl_load_error " + term("CODEC::OTHER_VERSION")) << attempt;
        EXPECT_EQ(controller->currentModel(), atom);
        EXPECT_EQ(controller->currentAni()->sceneContainer()->parent(), view->scene().get());
    }
    const auto empty = model("praxel.empty");
    EXPECT_TRUE(load(empty).last().startsWith("lpl_load_error")) << "an empty lesson ends its load too";
    EXPECT_TRUE(load(molecule).last().startsWith("lpl_loaded")) << "and the next load is accepted";
}

TEST_F(LoadControllers, AModelIdThatIsNoPlainNameIsNeverFetched) {
    // No data is set, so the controller has only the id to go by.
    auto sneaky = make<LPLAssetBase>();
    sneaky->setId("../praxel");
    EXPECT_TRUE(load(sneaky).last().startsWith("lpl_load_error"));
    EXPECT_TRUE(controller->loadLPL(atom)) << "the failed fetch ended its load";
}

/// A model file around a payload made by hand.
Ref<ILPLAsset> modelOf(const QByteArray& payload) {
    // The wrapping is well formed whatever the payload holds, so a failure points to the payload
    // itself.
    auto state = make<SerializedObject>();
    state->version = "SA_0.01";
    state->moduleName = "praxel";
    state->data = payload;
    auto asset = make<LPLAssetBase>();
    asset->setId("praxel.made");
    asset->setLplData(AnimationSerializer::serialize(*make<AnimationFile>(state)));
    return asset;
}

TEST_F(LoadControllers, EveryDamagedLessonEndsItsLoadAndABadAtlasCostsOnlyTheIcons) {
    const QByteArray whole = AnimationSerializer::deserialize(atom->lplData())->serialized->bytes();
    // Parses the intact payload afresh each time, lets the change spoil one part and packs it
    // again, so no case carries over into another.
    const auto damaged = [&](const std::function<void(animator::LPLData&)>& change) {
        animator::LPLData payload(whole);
        change(payload);
        return payload.getConsolidatedData();
    };
    const std::pair<const char*, QByteArray> cases[] = {
        {"cut in half", whole.left(whole.size() / 2)},
        {"no bytes", QByteArray()},
        {"an unreadable scene", damaged([](auto& payload) { payload.awdData = "no scene at all"; })},
        {"a timeline that ends early",
         damaged([](auto& payload) { payload.aniData.chop(payload.aniData.size() / 3); })},
        {"the truncated sample", model("praxel.truncated")->lplData()},
    };
    load(molecule);
    for (const auto& [what, bytes] : cases) {
        // The truncated sample is already a complete model file with its own id, so it is not
        // wrapped again. The name is compared as a QByteArray because == on two plain char
        // pointers would compare addresses.
        const auto asset = QByteArray(what) == "the truncated sample" ? model("praxel.truncated") : modelOf(bytes);
        const QStringList heardNow = load(asset);
        ASSERT_FALSE(heardNow.isEmpty()) << what << ": the load never ended";
        EXPECT_TRUE(heardNow.last().startsWith("lpl_load_error")) << what;
        EXPECT_EQ(controller->currentModel(), molecule) << what;
    }

    // Both atlas images are spoiled, so neither can stand in for the other; the model still loads,
    // but with a null atlas.
    const auto iconless = modelOf(damaged([](auto& payload) {
        for (const auto& key : {animator::LPLData::EXTRAS_ATLASIMG_HD_KEY, animator::LPLData::EXTRAS_ATLASIMG_SD_KEY})
            payload.addExtraData(key, Value(QByteArray("no picture")));
    }));
    EXPECT_TRUE(load(iconless).last().startsWith("lpl_loaded"));
    EXPECT_FALSE(controller->currentAni()->lplAtlas());
    takeUncaughtErrors();
}

} // namespace
} // namespace lm::lessons
