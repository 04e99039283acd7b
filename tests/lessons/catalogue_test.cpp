/*
 * Checks the catalogue of lessons: the tree read from XML, the list of models, the storing of a
 * model's textures and the loading of a structure file from the desktop. The fixture parses the
 * tree before a locale is loaded, which works because names and levels are looked up when read, in
 * the language then set. The other tests leave the tree alone and work on assets they make
 * themselves.
 */
#include "animator/lang/locale.h"
#include "lessons/catalogue/lpl_asset.h"
#include "platform/engine/material.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "support/harness.h"

namespace lm::lessons {
namespace {

using testing::ElementsAre;

// The element's name decides what it becomes: item and leaf end a branch, so what lies inside them
// is no node, while other names form inner nodes.
constexpr const char* AppData = R"(<app>
  <locales><locale lang="en" context="ignored"><word key="cells">Cells//Cells</word><word key="atom">Atom</word></locale>
           <locale lang="pt"><word key="atom">Átomo</word></locale></locales>
  <taxonomy>
    <node id="matter" wkey="matter" level="do">
      <group id="cells" level="ki"><item id="praxel.female.a" wkey="atom" level="_"><ignored id="x"/></item></group>
      <leaf id="praxel.b" level="unknown"><child id="never"/></leaf>
      <nameless level="sp"/>
    </node>
  </taxonomy>
</app>)";

struct Catalogue : test::Harness {
    TaxonomyModel taxonomy;
    Catalogue() { taxonomy.parseData(codec::XmlElement::parse(AppData)); }
};

TEST_F(Catalogue, TheTaxonomyIsOneTreeWithItsItemsInDocumentOrder) {
    animator::Locale::loadLocaleData(AppData, TaxonomyLocale::LOCALE_CONTEXT);
    ASSERT_EQ(taxonomy.rootNode()->children().size(), 1u);
    EXPECT_THAT(taxonomy.itemNodes(), ElementsAre(taxonomy.getNode("praxel.female.a"), taxonomy.getNode("praxel.b")));
    EXPECT_FALSE(taxonomy.getNode("never"));
    EXPECT_FALSE(taxonomy.getNode("x"));
    // A level that is not known becomes "_".
    EXPECT_EQ(taxonomy.getNode("praxel.b")->level(), "_");
    EXPECT_EQ(taxonomy.getNode("cells")->level(), "kingdom");
    // "matter" has no word and shows its key. The root adds nothing to a path, and its own is
    // empty.
    EXPECT_EQ(taxonomy.getNodePathNames("praxel.female.a"), "matter/Cells/Atom");
    EXPECT_EQ(taxonomy.getNodePathNames("matter"), "matter");
    EXPECT_EQ(taxonomy.getNodePathNames("__ROOT__"), "");
    animator::Locale::setLang("pt");
    EXPECT_EQ(taxonomy.getNode("praxel.female.a")->name(), "Átomo");
    EXPECT_EQ(taxonomy.getNode("cells")->level(), "reino");
    animator::Locale::setLang("de");
    // A level without a word in the current language is marked with a star.
    EXPECT_EQ(taxonomy.getNode("cells")->level(), "*kingdom");

    // The copied reference keeps the node alive for the plain reference below. Having no id in the
    // XML, it gets a made one, which also serves as its word key.
    const auto species = taxonomy.getNode("matter")->children()[2];
    const auto& nameless = static_cast<const TaxonomyNode&>(*species);
    EXPECT_FALSE(nameless.id().isEmpty());
    EXPECT_EQ(nameless.wkey, nameless.id());
}

TEST_F(Catalogue, AModelListKeepsEachObjectOnceAndNamesTheLatestById) {
    LPLModel models;
    const auto first = make<LPLAssetBase>(), second = make<LPLAssetBase>(2, 5);
    second->setId(first->id());
    EXPECT_EQ(models.addAsset(first), 0u);
    // The result is the index in the list. The same object keeps index 0, while another one with
    // the same id gets its own place and is the one found by that id from then on.
    EXPECT_EQ(models.addAsset(first), 0u);
    EXPECT_EQ(models.addAsset(second), 1u);
    EXPECT_EQ(models.getAsset("lm.sample"), second);
    EXPECT_EQ(first->version(), "-1.0");
    EXPECT_EQ(second->version(), "2.5");
    EXPECT_EQ(second->name(), "lm.sample") << "a model without a word shows its id";
    models.destroy();
    EXPECT_TRUE(models.list().empty());
    EXPECT_EQ(first->id(), "lm.sample");
}

TEST_F(Catalogue, AHiddenModelFreesItsTexturesEveryTime) {
    const auto asset = make<LPLAssetBase>();
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const auto material = make<engine::TextureMaterial>(make<engine::Texture>(picture));
    // The second round shows that giving the textures back leaves nothing behind that would stop
    // them from being put away again.
    for (int round = 0; round < 2; ++round) {
        LPLAssetHelper::pushTextureCache(asset, {material});
        EXPECT_FALSE(material->texture()) << "hidden, round " << round;
        LPLAssetHelper::popTextureCache(asset);
        ASSERT_TRUE(material->texture());
        EXPECT_EQ(material->texture()->image().pixel(0, 0), picture.pixel(0, 0));
    }
    LPLAssetHelper::disposeTextureCache(asset);
    EXPECT_FALSE(asset->cache().contains(LPLAssetBase::LPL_CACHEKEY_MATERIAL_TEXTURES));
}

TEST_F(Catalogue, ADevelopersStructureFileIsTakenOnlyUnderAPlainName) {
    runtime::makeDirectory(runtime::desktopPath());
    runtime::writeFile(runtime::desktopPath("praxel.a_structure.xml"), "<lesson/>");
    runtime::writeFile(runtime::desktopPath("secret_structure.xml"), "<secret/>");
    const auto plain = make<LPLAssetBase>(), sneaky = make<LPLAssetBase>();
    plain->setId("praxel.a");
    // Joined to the desktop folder, this id leads out and back in to a file that does exist, so it
    // is the form of the name that keeps it from being loaded.
    sneaky->setId("../Desktop/secret");
    LPLAssetBase::attachExternalStructure(plain);
    LPLAssetBase::attachExternalStructure(sneaky);
    // Loading takes time. The plain model was asked for first, so its arrival marks the moment to
    // look at both.
    ASSERT_TRUE(waitUntil([&] { return plain->extras().contains("lplx"); }));
    EXPECT_EQ(plain->extras().get("lplx").toString(), "<lesson/>");
    EXPECT_FALSE(sneaky->extras().contains("lplx"));
}

} // namespace
} // namespace lm::lessons
