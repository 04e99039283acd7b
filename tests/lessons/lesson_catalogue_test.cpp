/*
 * Checks how app data becomes a catalogue: which version entry is chosen, how models and taxonomy
 * nodes are linked, and what remains when the versions are missing. The fixture registers two
 * textures first, one for a node with an icon of its own and one for a node without a usable
 * model, and the tests compare thumbnails with them.
 */
#include "animator/lang/locale.h"
#include "foundation/globals/globals.h"
#include "lessons/catalogue/lesson_catalogue.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/runtime/files.h"
#include "sample_files.h"
#include "support/harness.h"

namespace lm::lessons {
namespace {

struct Catalogues : test::Harness {
    Catalogues() {
        globals().assets = make<display::AssetManager>();
        assets().addTexture("lpl.unavailable", display::Texture::fromColor(1, 1));
        assets().addTexture("icon_nucleus", display::Texture::fromColor(2, 2));
    }

    static codec::XmlElement sample() { return codec::XmlElement::parse(runtime::readFile(TEST_CATALOGUE)); }
};

TEST_F(Catalogues, TheVersionEntryThatFitsTheModuleIsChosen) {
    const QStringList entries{"1.0.0", "2.0.0", "3.0.0"};
    const std::pair<const char*, int> cases[] = {{"2.1", 1}, {"0.5", 0}, {"4.0", 2}, {"2.0.0", 1}, {"2.0.0.9", 1}};
    for (const auto& [version, chosen] : cases)
        EXPECT_EQ(LessonCatalogue::chooseEntry(entries, version), chosen) << version;
    // Without entries there is nothing to fall back on, and the index is -1.
    EXPECT_EQ(LessonCatalogue::chooseEntry({}, "1.0"), -1);
    // A part that is not a number compares as zero.
    EXPECT_EQ(LessonCatalogue::compareVersions("2.x.1", "2.0.1"), 0);
}

TEST_F(Catalogues, TheSampleModuleOffersItsModelsLinkedToTheirNodes) {
    LessonCatalogue catalogue;
    // An empty result means that there is nothing to report; otherwise the text names the problem.
    EXPECT_EQ(catalogue.parseAppData(sample(), "2.1"), "");
    ASSERT_EQ(catalogue.models().list().size(), 6u);
    const auto atom = catalogue.models().getAsset("praxel.female.atom");
    ASSERT_TRUE(atom);
    EXPECT_EQ(atom->taxonomyNode(), catalogue.taxonomy().getNode("praxel.female.atom"));
    EXPECT_TRUE(catalogue.taxonomy().getNode("praxel.female.atom")->isAvailable());
    EXPECT_EQ(atom->name(), "Atom");
    EXPECT_EQ(catalogue.taxonomy().getNode("praxel.female.atom")->thumbnail, assets().getTexture("icon_nucleus"));
    EXPECT_EQ(catalogue.taxonomy().getNode("praxel.empty")->thumbnail, assets().getTexture("lpl.unavailable"));
    animator::Locale::setLang("pt");
    // The same asset answers in the new language, so the name is looked up when asked for and not
    // stored at parsing.
    EXPECT_EQ(atom->name(), "Átomo");

    LessonCatalogue older;
    // Version 0.5 falls back to the first entry, which lists a single model. The taxonomy still
    // has the molecule's node, but it is not available.
    older.parseAppData(sample(), "0.5");
    EXPECT_EQ(older.models().list().size(), 1u);
    EXPECT_FALSE(older.taxonomy().getNode("praxel.molecule")->isAvailable());
}

TEST_F(Catalogues, AppDataWithoutVersionsIsReportedAndLeavesAnEmptyCatalogue) {
    LessonCatalogue catalogue;
    const auto appData =
        codec::XmlElement::parse(R"(<app><taxonomy><node id="top" level="do"><node id="m"/></node></taxonomy></app>)");
    EXPECT_EQ(catalogue.parseAppData(appData, "1.0"), LessonCatalogue::MissingVersions);
    EXPECT_TRUE(catalogue.models().list().empty());
    // The taxonomy is read even though the versions are missing: the node exists and merely has no
    // model.
    EXPECT_FALSE(catalogue.taxonomy().getNode("m")->isAvailable());

    LessonCatalogue bare;
    // An empty versions element, unlike an absent one, is not reported.
    EXPECT_EQ(bare.parseAppData(codec::XmlElement::parse("<app><versions/></app>"), "1.0"), "");
    EXPECT_TRUE(bare.models().list().empty());
    takeUncaughtErrors();
}

} // namespace
} // namespace lm::lessons
