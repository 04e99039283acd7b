/*
 * Loads periodic table data, from a small odd document and from the bundled languages, and checks
 * the lists, scales and layouts built from it. The two load helpers give each test its own
 * controller, while the chosen language is held by Locale and outlives the test that set it.
 * Number parsing and Locale are also checked on their own.
 */
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/lang/locale.h"
#include "periodic_table/model/data_controller.h"
#include "periodic_table/model/utils.h"
#include "platform/codec/byte_stream.h"
#include "platform/codec/compression.h"

namespace lm::kelvorn {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Keeps a fixed order: the config with its lists first, then the elements, then sorting. Layouts
// come last, as they are built from the filled controller.
Ref<DataController> load(const codec::XmlElement& document) {
    auto data = make<DataController>();
    data->loadConfigXML(document.child("config"));
    data->loadElementsXML(document.child("elements"));
    data->sortLists();
    data->layoutList.buildLayouts(*data);
    return data;
}

Ref<DataController> loadLanguage(const QString& code) {
    Locale::setLang(code);
    // Asks Locale for the language again and does not use the code passed in, since Locale keeps
    // its former language when it lacks the code.
    return load(AppAssets::getElementsData(Locale::lang()));
}

// Mixes good entries with unusual ones: names nothing is known for, a melting point in two units,
// minus signs that are not hyphens, a value that is no number, one with child nodes and an element
// without an id. Atomic numbers do not follow the document's order: b is 1, c is 2 and a is 3.
const QByteArray Odd = R"(<data><config>
    <layouts><value key="spiral">Spiral</value><value key="linear">Row</value></layouts>
    <ordination><value key="name">Name</value><value key="mass">Mass</value></ordination>
    <categories><value key="halogen">Halogen//Halogens</value><value key="unknown">Unknown</value></categories>
    <properties><group label="Physical"><value key="melt">Melting point</value></group></properties>
    <scales><value key="melt" base="C"/><value key="same"/></scales>
  </config><elements>
    <element id="a"><name>rare earth</name><atomicnumber>3</atomicnumber><category>none</category>
      <properties><melt base="K">373</melt><melt base="C">100</melt><same>5</same><nested><a/></nested></properties>
    </element>
    <element id="b"><atomicnumber>1</atomicnumber><properties><melt base="C">−100</melt><same>5</same></properties></element>
    <element id="c"><atomicnumber>2</atomicnumber><properties><melt base="C">−50</melt></properties></element>
    <element id="d"><atomicnumber>4</atomicnumber><properties><melt base="K">9000</melt></properties></element>
    <element id="e"><atomicnumber>5</atomicnumber><properties><melt base="C">high</melt></properties></element>
    <element><atomicnumber>6</atomicnumber></element>
  </elements></data>)";

TEST(PropertyValue, ReadsTheNumberAtItsStartWithSignAndGrouping) {
    // Commas group digits and trailing text is ignored, but an exponent is not read, so "2e3" is
    // 2. Text that does not start with a number gives NaN, even if one follows later. The
    // comparison has to be NaN-aware because NaN does not equal itself.
    const std::pair<const char*, double> cases[] = {
        {"1,000", 1000}, {"1,000,000", 1e6}, {"12.5 mg", 12.5}, {"-12.5", -12.5}, {"−38.83 °C (234.32 K)", -38.83},
        {".5", 0.5},     {"2e3", 2},         {"", NaN},         {"−", NaN},       {"about 5", NaN},
    };
    for (const auto& [text, number] : cases)
        EXPECT_THAT(PropertyValue({.value = text}).numValue(), testing::NanSensitiveDoubleEq(number)) << text;
}

TEST(DataFile, WhatIsUnknownOrMissingIsLeftOut) {
    const auto data = load(AppAssets::parseData(Odd));
    EXPECT_THAT(data->layoutList.getLayouts(), ElementsAre(data->layoutList.getLayout("linear")));
    EXPECT_THAT(data->orderList.getOrders(), ElementsAre(data->orderList.getOrder("name")));
    // The part after "//" is the plural. Without one, the single name serves for both.
    EXPECT_EQ(data->categoryList.getCategory("halogen")->namePlural, "Halogens");
    EXPECT_EQ(data->categoryList.getCategory("unknown")->namePlural, "Unknown");
    // Number 6 has no id, so it is left out.
    EXPECT_FALSE(data->elementList.getByAtomic(6));

    const auto odd = data->elementList.getByAtomic(3);
    EXPECT_EQ(odd->name(), "Rare Earth");
    // Its category "none" is not in the config, so the element gets this grey instead of a
    // category's colour.
    EXPECT_EQ(odd->color(), 0xEEEEEEu);
    EXPECT_THAT(odd->data().electronShell, IsEmpty());
    // Without a unit the first value in the document wins, here the 373 in K. A unit that is named
    // but absent gives nothing and does not fall back.
    EXPECT_EQ(odd->data().getPropertyValue("melt")->value, "373");
    EXPECT_EQ(odd->data().getPropertyValue("melt", "C")->value, "100");
    EXPECT_FALSE(odd->data().getPropertyValue("melt", "F"));
    EXPECT_FALSE(odd->data().getPropertyValue("nested"));
}

TEST(DataFile, LoadsCompressedAndRefusesWhatIsBroken) {
    // Five elements in the document have an id; the controller's list holds three records more.
    EXPECT_EQ(load(AppAssets::parseData(codec::compress(Odd, codec::Compression::Zlib)))->elements().size(), 5u + 3);
    EXPECT_THROW(AppAssets::parseData(Odd.left(100)), codec::FormatError);
    EXPECT_THROW(ElementData().parseElectronConfig("{"), codec::FormatError);
}

TEST(Scale, PlacesEachElementBetweenTheLeastAndGreatestValueInItsUnit) {
    const auto data = load(AppAssets::parseData(Odd));
    const auto factors = [&](int scale) {
        std::vector<double> all;
        for (int atomic = 1; atomic <= 5; ++atomic) {
            const auto element = data->elementList.getByAtomic(atomic);
            // A duration of 0 applies the scale at once, so the factor can be read on the next
            // line.
            element->setPropertyScale(*data->propertyList.getScales()[scale], 0ms);
            all.push_back(element->currentPropScale());
        }
        return all;
    };
    // Melting points in C run from -100 to 100, so -50 gives 50 / 200 = 0.25. Number 4 has a value
    // in K alone and gets -1 for none, while the unreadable "high" of number 5 gets 0.
    EXPECT_THAT(factors(0), ElementsAre(0, 0.25, 1, -1, 0));
    // Both values are 5, so the least equals the greatest. The factor is then 0 and not the result
    // of a division by zero.
    EXPECT_THAT(factors(1), ElementsAre(0, -1, 0, -1, -1));
}

TEST(Locale, KeepsItsLanguageForACodeThatItLacks) {
    // The steps build on each other, and the first needs "en" to be current on entry. A region is
    // dropped, so "pt-br" gives "pt", and the unknown "DE" then leaves that in place.
    const std::pair<const char*, const char*> steps[] = {{"fr", "en"}, {"pt-br", "pt"}, {"DE", "pt"}, {"es", "es"}};
    for (const auto& [code, language] : steps) {
        Locale::setLang(code);
        EXPECT_EQ(Locale::lang(), language) << code;
    }
}

TEST(ElementList, SortsAsADictionaryOfTheLanguageDoes) {
    const auto data = loadLanguage("pt");
    ElementList& list = data->elementList;
    list.sort(data->orderList.getOrder("name"));
    // Índio stands among the other words in I, not after Z.
    EXPECT_EQ(list.getNextElement(list.getByAtomic(49))->name(), "Iodo");

    list.sort(data->orderList.getOrder("category"));
    std::vector<Ref<Category>> runs;
    for (const auto& element : list.list()) {
        // Adds a category whenever it differs from the one before. A category split into two
        // stretches would be listed twice and fail the comparison; records without a category are
        // passed over.
        if (element->category() && (runs.empty() || runs.back() != element->category()))
            runs.push_back(element->category());
    }
    EXPECT_EQ(runs, data->categories());
    EXPECT_EQ(list.getNextElement(list.getByAtomic(9))->symbol(), "Cl");
}

TEST(ElementList, StepsRoundItsEndsOverLinksAndFilteredElements) {
    const auto data = loadLanguage("en");
    ElementList& list = data->elementList;
    const auto hydrogen = list.getByAtomic(1);
    EXPECT_EQ(list.getNextElement(list.getByAtomic(118)), hydrogen);
    EXPECT_EQ(list.getPreviousElement(hydrogen)->atomic(), 118);

    list.filter_byCategory(data->categoryList.getCategory("halogen"));
    EXPECT_EQ(list.getNextElement(hydrogen)->symbol(), "F");
    EXPECT_FALSE(list.list().front()->isEnabled());

    list.filter_byCategory(make<Category>("empty", "Empty"));
    // Hydrogen is now the sole enabled element. The search must end after one round and answer
    // with nothing, not with the element it began at.
    hydrogen->setIsEnabled(true);
    EXPECT_FALSE(list.getNextElement(hydrogen));
    EXPECT_FALSE(list.getPreviousElement(hydrogen));
}

TEST(Layouts, GiveEveryShownRecordACellOfItsOwn) {
    const auto data = loadLanguage("en");
    // Columns and rows count from 1. Standard shows 120 records, the 118 elements and two more,
    // and extended 119. The listed cells are samples, not the whole layout.
    const struct {
        const char* key;
        int rows;
        std::size_t shown;
        std::map<QString, QPoint> cells;
    } cases[] = {
        {"standard", 10, 120, {{"H", {1, 1}}, {"He", {18, 1}}, {"La", {4, 9}}, {"Lr", {18, 10}}, {">", {3, 7}}}},
        {"extended", 7, 119, {{"He", {32, 1}}, {"Sc", {17, 4}}, {"La", {3, 6}}, {"Hf", {18, 6}}, {"<", {3, 5}}}},
        {"category", 11, 118, {{"Ac", {1, 1}}, {"Th", {2, 1}}, {"Na", {2, 2}}}},
        {"linear", 1, 118, {{"H", {1, 1}}, {"Og", {118, 1}}}},
    };
    for (const auto& [key, rows, shown, expected] : cases) {
        SCOPED_TRACE(key);
        const auto layout = data->layoutList.getLayout(key);
        std::set<std::pair<int, int>> taken;
        std::map<QString, QPoint> cells;
        for (const CubePosition& cell : layout->cubes | std::views::filter(&CubePosition::visible)) {
            // Two records in one cell would collapse into one entry here, so the size falls short
            // of the number shown if cells are shared.
            taken.emplace(cell.x, cell.y);
            cells[cell.element->symbol()] = {cell.x, cell.y};
        }
        EXPECT_EQ(taken.size(), shown);
        EXPECT_EQ(layout->verticalLength(), rows);
        EXPECT_THAT(cells, testing::IsSupersetOf(expected));
    }
}

} // namespace
} // namespace lm::kelvorn
