/*
 * Checks how numbers become text and integers, how map values are shared, and how properties are
 * reached by name. The number tests are tables of input and result. The property test uses a small
 * object type whose table joins a plain field, a getter and setter pair and a list of further
 * objects, so one lookup path covers all three kinds.
 */
#include "platform/core/errors.h"
#include "platform/core/property_table.h"

#include <gmock/gmock.h>

namespace lm {
namespace {

TEST(Numbers, PrintInTheirShortestForm) {
    const std::pair<double, const char*> cases[] = {{100, "100"},
                                                    {-0.0, "0"},
                                                    {0.1 + 0.2, "0.30000000000000004"},
                                                    {-12.5, "-12.5"},
                                                    {1e20, "100000000000000000000"},
                                                    {1e21, "1e+21"},
                                                    {0.000001, "0.000001"},
                                                    {1.5e-7, "1.5e-7"},
                                                    {-Infinity, "-Infinity"}};
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(numberText(number), text);
        // The text must read back as the same number. Minus zero passes although it prints as "0",
        // because -0.0 == 0.0.
        EXPECT_EQ(parseNumber(QString(text)), number);
    }
    EXPECT_EQ(fixedText(2.5, 0), "3");
    // 1.005 is stored slightly below its written value and goes down, while 0.125 is an exact tie
    // and goes up.
    EXPECT_EQ(fixedText(1.005, 2), "1.00");
    EXPECT_EQ(fixedText(0.125, 2), "0.13");
    EXPECT_EQ(parseLeadingNumber(u" 12.5 pm"), 12.5);
    EXPECT_EQ(parseNumber(u"0xFF"), 255);
    EXPECT_FALSE(isSet(parseNumber(u"12 pm")));
}

TEST(Numbers, RoundHalvesUpwardAndCastSafely) {
    EXPECT_EQ(roundToInt(-10.5), -10);
    // Adding 0.5 and taking the floor would give 1 here, because that sum rounds to 1.0.
    EXPECT_EQ(roundToInt(0.49999999999999994), 0);
    EXPECT_EQ(toInt(NaN), 0);
    EXPECT_EQ(toInt(Infinity), std::numeric_limits<int>::max());
    EXPECT_EQ(toUint32(-1), 0xFFFFFFFF);
    EXPECT_EQ(toUint32(Infinity), 0);
}

TEST(Value, MapsKeepTheirOrderAndAreShared) {
    const Value map = Value::map({{"z", 1}, {"gone", 2}, {"a", nullptr}, {"empty", ""}});
    // The copy refers to the same map, so what is removed or set through it shows in the first
    // value too.
    const Value same = map;
    same.asMap()->remove("gone");
    same.set("z", 3);

    EXPECT_THAT(map.members(),
                testing::ElementsAre(testing::Pair("z", 3), testing::Pair("a", nullptr), testing::Pair("empty", "")));
    EXPECT_FALSE(map["empty"].isNull());
    EXPECT_TRUE(map["missing"][4]["deeper"].isUndefined());
}

struct Shape : Object {
    double width() const { return _width; }
    void setWidth(double width) { _width = std::max(0.0, width); }
    const PropertyTable& properties() const override {
        // Built once, at the first call, on top of the base type's entries.
        static const PropertyTable table{Object::properties(),
                                         {property("width", &Shape::width, &Shape::setWidth),
                                          property("name", &Shape::name), property("parts", &Shape::parts)}};
        return table;
    }

    QString name;
    std::vector<Ref<Shape>> parts;

private:
    double _width = 1;
};

TEST(PropertyTable, ReachesFieldsAndAccessorsByName) {
    const auto shape = make<Shape>();
    // The text is converted to -4 on its way to the setter, which then raises it to 0.
    setProperty(*shape, "width", "-4");
    setProperty(*shape, "parts", Value::list({make<Shape>()}));

    EXPECT_EQ(shape->width(), 0);
    EXPECT_EQ(Value(shape)["parts"][0]["width"], 1);
    EXPECT_TRUE(getProperty(*shape, "name").isNull());
    EXPECT_THAT([&] { getProperty(*shape, "depth"); },
                testing::ThrowsMessage<Error>("Shape: there is no property \"depth\""));
}

} // namespace
} // namespace lm
