/*
 * Decodes sample and damaged lesson models and checks the resulting scenes, texts and labels, and
 * checks the catalogues that list the models. An id leads to a file, the file to its payload, and
 * the payload to a SceneAnimation, whose message the tests compare with the one they expect. The
 * scene is then read from the shared lesson member, so a decode has to come first. The last test
 * also puts the view on the native stage and compares drawn pixels.
 */
#include "animator/controller/scene_animation.h"
#include "animator/lang/locale.h"
#include "lessons/catalogue/taxonomy.h"
#include "platform/display/texture/texture_atlas.h"
#include "platform/engine/light.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "projects/format/project_serializer.h"
#include "sample_files.h"
#include "services/lang/term.h"
#include "support/harness.h"

namespace lm::lessons {
namespace {

using namespace animator;

struct SampleLessons : test::Harness {
    /// The lesson payload in a model's file.
    static QByteArray model(const QString& id) {
        return AnimationSerializer::deserialize(runtime::readFile(sampleModelFile(id)))->serialized->bytes();
    }

    /// The one answer of decoding a model's file.
    QString decode(const QString& id) {
        QStringList answers;
        std::shared_ptr<LPLData> payload;
        // The file is read inside the try as well, since model(id) is evaluated here: an Error
        // from reading, unpacking or building the payload becomes an answer starting with
        // "unreadable: ", and the lesson is left untouched.
        try {
            payload = std::make_shared<LPLData>(model(id));
        } catch (const Error& error) {
            return "unreadable: " + error.message();
        }
        lesson->decodeFromLPL(payload, {Owner::none(), [&](const QString& message) { answers << message; }});
        // The answer may come after the call returns, hence the wait. ASSERT cannot be used in a
        // function that returns a value; after a timeout value(0) gives a null string instead of
        // reading past the list, and this expectation is what fails the test.
        EXPECT_TRUE(advanceUntil([&] { return !answers.isEmpty(); }, 20s)) << id.toStdString();
        return answers.value(0);
    }

    // Declared before the lesson, whose initializer uses it: members are initialized in the order
    // of declaration.
    Ref<engine::View> view = make<engine::View>();
    Ref<SceneAnimation> lesson = make<SceneAnimation>(view);
};

TEST_F(SampleLessons, TheAtomHasItsFramesStructureWordsIconsLabelsAndSubtitles) {
    ASSERT_EQ(decode("praxel.female.atom"), "");
    EXPECT_EQ(lesson->totalFrames(), 60u);
    const auto& elements = lesson->sceneElements();
    EXPECT_EQ(elements->systemsGroup()->id, "systems");
    ASSERT_EQ(elements->layersGroup()->children().size(), 4u);
    EXPECT_TRUE(elements->layersGroup()->useGroupAlpha);
    for (const auto& layer : elements->layersGroup()->children())
        EXPECT_TRUE(layer->icon) << layer->id.toStdString();
    EXPECT_TRUE(elements->model()->getElement("BondMirror")->sceneMesh());
    EXPECT_TRUE(elements->model()->getElement("Halo")->hideWhenNotSelected);
    EXPECT_FALSE(elements->model()->getElement("Halo")->isSelectable());
    EXPECT_EQ(elements->model()->getElement("Electron")->linker(), elements->model()->getElement("ShellInner"));
    EXPECT_TRUE(elements->model()->getElement("undefined_0")) << "an object that the structure omits";
    EXPECT_EQ(elements->model()->getElement("Nucleus")->name(), "Nucleus");
    // Names follow the language at the moment they are read, so the lesson is not decoded again.
    Locale::setLang("de");
    EXPECT_EQ(elements->model()->getElement("ShellOuter")->name(), "Äußere Schale");
    // The display tool's sliders read the layers' names, in every language.
    const std::pair<const char*, QStringList> layerNames[] = {
        {"en", {"Outer layer", "Middle layer", "Inner layer", "Core"}},
        {"pt", {"Camada exterior", "Camada intermediária", "Camada interior", "Núcleo central"}},
        {"de", {"Äußere Lage", "Mittlere Lage", "Innere Lage", "Kern"}},
        {"es", {"Capa exterior", "Capa intermedia", "Capa interior", "Núcleo central"}},
    };
    for (const auto& [language, names] : layerNames) {
        Locale::setLang(language);
        QStringList shown;
        for (const auto& layer : elements->layersGroup()->children())
            shown << layer->name();
        // Compared in order, outermost first; the alpha values in the last test are listed in that
        // same order.
        EXPECT_EQ(shown, names) << language;
    }
    EXPECT_EQ(lesson->getSubtitles().size(), 2u);
    EXPECT_EQ(lesson->labelsData()["nucleus"][0].asObject<LabelData>()->type, "GEOSTATIC");
    EXPECT_EQ(lesson->labelsData()["electron"][0].asObject<LabelData>()->type, "HOVER");
    ASSERT_FALSE(lesson->cameras().empty());
    EXPECT_EQ(lesson->cameras().front()->name(), SceneAnimation::ANIMATIONCAMERA_ALIAS);
}

TEST_F(SampleLessons, TheOtherModelsAndTheDamagedOnes) {
    ASSERT_EQ(decode("praxel.molecule"), "");
    EXPECT_EQ(lesson->totalFrames(), 1u);
    EXPECT_EQ(lesson->sceneElements()->layersGroup()->children().size(), 3u);
    EXPECT_TRUE(lesson->lplAtlas()) << "the low-resolution atlas stands in";

    // The new lesson gets a view of its own, so the fixture's view member no longer belongs to the
    // lesson under test.
    lesson->destroy();
    lesson = make<SceneAnimation>(make<engine::View>());
    ASSERT_EQ(decode("praxel.crystal"), "");
    EXPECT_EQ(lesson->encoderVersion(), "SA_0.01");
    EXPECT_FALSE(lesson->sceneElements()->systemsGroup());
    EXPECT_EQ(LPLData(model("praxel.crystal")).encoder_id, "0.01");

    // The exact match leaves no room for the "unreadable: " prefix, so this payload can be built
    // and the refusal comes from decodeFromLPL. The empty model may fail at either stage, as its
    // words are looked for anywhere in the answer.
    EXPECT_EQ(decode("praxel.unknown"), term("CODEC::OTHER_VERSION"));
    EXPECT_TRUE(decode("praxel.truncated").startsWith("unreadable"));
    EXPECT_TRUE(decode("praxel.empty").contains("no data"));
}

TEST_F(SampleLessons, TheAppDataListsVersionsAndATaxonomyOfOneTree) {
    // What teachers are offered holds only models that show; the tests' catalogue adds the damaged ones.
    const std::pair<QString, QStringList> catalogues[] = {
        {SAMPLE_LESSONS "/app-data.xml", {"praxel.female.atom", "praxel.molecule", "praxel.crystal"}},
        {DAMAGED_LESSONS "/app-data.xml",
         {"praxel.female.atom", "praxel.molecule", "praxel.crystal", "praxel.unknown", "praxel.truncated",
          "praxel.empty"}},
    };
    for (const auto& [file, models] : catalogues) {
        const auto appData = codec::XmlElement::parse(runtime::readFile(file));
        EXPECT_EQ(appData.child("versions").children("module").size(), 3u);
        TaxonomyModel taxonomy;
        taxonomy.parseData(appData);
        Locale::loadLocaleData(runtime::readFile(file), TaxonomyLocale::LOCALE_CONTEXT);
        ASSERT_EQ(taxonomy.rootNode()->children().size(), 1u);
        QStringList listed;
        for (const auto& node : taxonomy.itemNodes())
            listed << node->id();
        EXPECT_EQ(listed, models) << file.toStdString();
        EXPECT_EQ(taxonomy.getNodePathNames("praxel.female.atom"), "Matter/Atoms/Atom");
    }
    const auto offered = codec::XmlElement::parse(runtime::readFile(SAMPLE_LESSONS "/app-data.xml"));
    TaxonomyModel taxonomy;
    taxonomy.parseData(offered);
    for (const auto& node : taxonomy.itemNodes()) {
        lesson->destroy();
        lesson = make<SceneAnimation>(make<engine::View>());
        EXPECT_EQ(decode(node->id()), "") << node->id().toStdString();
        // sampleModelFile falls back to the damaged models' folder, so a successful decode alone
        // does not prove that an offered model lies among the samples.
        EXPECT_TRUE(runtime::exists(SAMPLE_LESSONS "/models/" + node->id() + ".lpl"));
    }
}

TEST_F(SampleLessons, TheAtomShowsItsLayersFadingFromTheOutside) {
    const auto context = make<engine::SharedContext>(nativeStage());
    context->setBackgroundColor(0xF2F5F8);
    // The view is drawn when the context enters a frame, so a changed alpha reaches the pixels
    // only after frames have been advanced.
    context->on(engine::SharedContext::ENTER_FRAME, Owner::none(), [this] { view->render(); });
    nativeStage().addChild(view);
    view->setContext(context);
    view->setShareContext(true);
    view->setSize(1280, 720);
    view->camera()->moveTo(0, 10, -24);
    view->camera()->lookAt({0, 0, 0});
    ASSERT_EQ(decode("praxel.female.atom"), "");
    lesson->show();
    const auto& layers = lesson->sceneElements()->layersGroup();
    // Rounded to hundredths so that the exact comparison holds: a computed 0.3999 becomes 40 /
    // 100, the same double as the literal 0.4.
    const auto alphas = [&] {
        std::vector<double> values;
        for (const auto& layer : layers->children())
            values.push_back(std::round(layer->alpha() * 100) / 100);
        return values;
    };
    const auto outer = lesson->sceneElements()->model()->getElement("ShellOuter")->sceneMesh();
    const auto atOuter = [&] {
        const auto point = view->project(outer->scenePosition() + engine::Vector3(8, 0, 0));
        return QPointF(point.x, point.y);
    };
    advanceFrames(2);
    const Rgb before = colorAt(atOuter());
    saveShot("praxel-atom");

    layers->setAlpha(0.5);
    // The group's alpha is shared out from the inside, not given evenly: 4 layers × 0.5 make 2
    // layers' worth, which fills the two innermost and leaves the outer two at 0.
    EXPECT_THAT(alphas(), testing::ElementsAre(0, 0, 1, 1));
    advanceFrames(2);
    EXPECT_NE(colorAt(atOuter()), before) << "the outer shell is gone";
    saveShot("praxel-atom-layers-0.5");
    layers->setGroupedAlpha(0.6);
    // Here 4 × 0.6 = 2.4: the two innermost are full, the next one out takes the remaining 0.4 and
    // the outermost gets nothing.
    EXPECT_THAT(alphas(), testing::ElementsAre(0, 0.4, 1, 1));
    advanceFrames(2);
    saveShot("praxel-atom-layers-0.6");
}

} // namespace
} // namespace lm::lessons
