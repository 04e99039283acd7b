/*
 * Checks the table of units and the loose comparison of values that Magnitudes offers. Units are
 * looked up by their symbol within a magnitude, and the converter found is run on a number. A pair
 * that does not fit yields an empty converter and an unset factor, whereas the calls on the unit
 * objects throw.
 */
#include "controls/units/magnitudes.h"
#include "platform/core/errors.h"

#include <gmock/gmock.h>

namespace lm {
namespace {

using M = Magnitudes;

// An empty magnitude leaves the symbols to decide, and a symbol converts to itself even when it is
// no unit, like x.
TEST(Unit, Converts) {
    const struct {
        double value;
        const char *from, *to, *magnitude;
        double expected;
    } cases[] = {{100, "°C", "°F", M::RELATIVE_TEMPERATURE, 212},
                 {100, "°C", "°F", M::THERMODYNAMIC_TEMPERATURE, 212},
                 {0, "°C", "mK", M::THERMODYNAMIC_TEMPERATURE, 273'150},
                 {0, "°C", "mK", M::RELATIVE_TEMPERATURE, 273'150},
                 {1, "km²", "m²", M::AREA, 1e6},
                 {1, "dm³", "l", M::VOLUME, 1},
                 {1, "msˉ¹", "Hz", M::FREQUENCY, 1000},
                 {1, "km/s²", "m/s²", M::ACCELERATION, 1000},
                 {1, "Mcal", "J", M::ENERGY, 4'184'000},
                 {1, "m", "nm", M::LENGTH, 1e9},
                 {2, "km", "m", "", 2000},
                 {1, "kcal", "J", "", 4184},
                 {7, "x", "x", "", 7}};
    for (const auto& [value, from, to, magnitude, expected] : cases) {
        const auto convert = Unit::conversionFunction(from, to, magnitude);
        ASSERT_TRUE(convert) << from << " to " << to;
        // The tolerance scales with the result, so an expected value has to be positive for a row
        // to pass with any rounding.
        EXPECT_NEAR(convert(value), expected, expected * 1e-12) << from << " to " << to;
    }
}

TEST(Unit, RefusesWhatDoesNotConvert) {
    const std::array<const char*, 3> cases[] = {{"m", "s", ""},
                                                {"dam", "m", M::LENGTH},
                                                {"", "m", M::LENGTH},
                                                {"m", "cm", M::FRICTION},
                                                {"°C", "kg", M::THERMODYNAMIC_TEMPERATURE}};
    for (const auto& [from, to, magnitude] : cases) {
        EXPECT_FALSE(Unit::getConverter(from, to, magnitude)) << from << " to " << to;
        EXPECT_FALSE(isSet(Unit::conversionFactor(from, to, magnitude))) << from << " to " << to;
    }
    // Celsius and kelvin differ by an offset, which no single factor can express; a conversion
    // function can.
    EXPECT_THROW(Unit::getUnit("°C")->converseFactorToUnit(*Unit::getUnit("K")), Error);
    EXPECT_THROW(Unit::getUnit("m")->conversionFunctionToUnit(*Unit::getUnit("s")), Error);
    EXPECT_THROW(Unit::magnitudeHasUnit(M::FRICTION, "N"), Error);
}

// Goes through the base units, so a unit added to a magnitude is covered without a new row here.
TEST(Unit, EveryUnitHasANameAndConvertsToItsBaseAndBack) {
    for (const auto& base : Unit::getSIDerivedUnits()) {
        const auto units = Unit::getUnitsForMagnitude(base->magnitude());
        EXPECT_EQ(Unit::getUnitLabelsForMagnitude(base->magnitude()).size(), units.size());
        for (const auto& unit : units) {
            const auto there = Unit::getConverter(unit->unit(), base->unit(), base->magnitude());
            const auto back = Unit::getConverter(base->unit(), unit->unit(), base->magnitude());
            EXPECT_NEAR(back(there(12.5)), 12.5, 1e-9) << unit->key().toStdString();
        }
    }
}

// A list of one equals its element, even as text, and a key that the second map lacks does not
// count. The iterable variant does not unwrap the list.
TEST(Magnitudes, ComparesLeniently) {
    EXPECT_TRUE(M::deepEqualCompare(Value::list({5}), "5"));
    EXPECT_TRUE(M::deepEqualCompare(Value::map({{"a", 1}, {"b", 2}}), Value::map({{"a", 1}})));
    EXPECT_FALSE(M::deepEqualCompare(Value::list({1, 2}), Value::list({1, 3})));
    EXPECT_FALSE(M::deepIterableEqualCompare(Value::list({1}), 1));
}

} // namespace
} // namespace lm
