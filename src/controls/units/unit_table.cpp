/*
 * Builds the catalogue of magnitudes and their units as plain rows that hold what a conversion
 * needs. Where a row has a finite factor, one of that unit equals that many of the magnitude's
 * first unit, whose own factor is 1. A NaN factor means that no multiplication applies:
 * temperature scales with an offset carry a pair of functions instead, and the rows called none
 * carry nothing. Symbols that depend on the language are looked up while the table is built, so a
 * table is a snapshot of the language active at that moment.
 */
#include "controls/units/unit_table.h"

#include "controls/units/magnitudes.h"
#include "platform/core/numbers.h"
#include "services/lang/term.h"

namespace lm {
namespace {

using M = Magnitudes;
// Serves as the factor of "°", since the angle rows count in radians. It is a double, so Degree/60
// and Degree/3600 in the angular velocity rows are not cut to whole numbers: 60 °/min times
// Degree/60 gives the same rad/s as 1 °/s.
constexpr double Degree = M::DEGREE_TO_RADIAN;

// Makes the row of a unit whose symbol is itself a term. The text on show is looked up now, while
// the term's key is kept beside it, so the unit can still be identified by something that does not
// change with the language. Some units pass the same term as symbol and as name, light years for
// example. It suits only units that convert by a factor, because it takes no converters.
UnitRow translated(const QString& symbolKey, double factor, const QString& nameKey) {
    // The values follow the order of the fields in UnitRow, and three of them are strings, so
    // swapping nameKey and symbolKey would still compile and would mix up name and key. The two
    // converters are not listed and are therefore value-initialised.
    return {term(symbolKey), factor, nameKey, symbolKey};
}

// Stands as the toSi function of "°F" under relative temperature, where the unit listed first is
// °C and not kelvin. The thermodynamic rows use the functions of Magnitudes instead, since those
// have to end in kelvin.
double farenheitToCelsius(double degrees) {
    // The offset goes before the scaling: 212 gives 5 * 180 / 9 = 100, and 32 gives 0. Multiplying
    // by 5 first also keeps the whole expression in doubles; a leading 5 / 9 would be an integer
    // division and yield 0.
    return 5 * (degrees - 32) / 9;
}

// The way back from °C, given as the fromSi function of the same row. The two must stay inverses
// of each other, or a value would change by being converted there and back.
double celsiusToFarenheit(double degrees) {
    // Here the scaling comes first and the offset last: 100 gives 180 + 32 = 212, and -40 gives
    // -72 + 32 = -40, the point where both scales agree.
    return 1.8 * degrees + 32;
}

} // namespace

// Each call builds a new table, with a term lookup for every translated symbol, so a caller that
// keeps the result keeps the old symbols after a change of language. The order of the magnitudes
// matters for shared symbols: "J" stands under energy, heat and work and "N∙m" under moment of
// force, torque and work, so without a magnitude they mean energy and moment of force. Moving a
// row, or adding one with a known symbol higher up, can change what such a symbol means.
std::vector<MagnitudeRow> unitTable() {
    // A factor turns a value into the first unit by multiplication: 90 km/h times 0.277777777778
    // is 25 m/s, and 2 h times 3600 is 7200 s. Fractions are written 1.0/60, because 1/60 would be
    // an integer division and give 0. A row may stop early, which leaves its later fields
    // value-initialised; the bare {} in the temperature rows keeps the key empty so that the
    // converters land in their own places. Those go in the order toSi, fromSi, and under relative
    // temperature toSi leads to °C, so kelvin has kelvinToCelsius first there.
    return {
        {M::ACCELERATION, {{"m/s²", 1, termKey("UNIT_METERS_PER_SQUARED_SECOND")}, {"km/h²", 0.00007716049, termKey("UNIT_KILOMETERS_PER_SQUARED_HOUR")}, {"Gal", 0.01, termKey("UNIT_GALILEO")}, {"cm/s²", 0.01, termKey("UNIT_CENTIMETERS_PER_SQUARED_SECOND")}, translated(termKey("UNIT_SYMB_EARTH_RADIUS_PER_SQUARED_HOUR"), 0.4915895, termKey("UNIT_EARTH_RADIUS_PER_SQUARED_HOUR"))}},
        {M::AIR_DRAG_COEFICIENT, {{"kg/m", 1, termKey("UNIT_KILOGRAM_PER_METER")}}},
        {M::AMOUNT_OF_SUBSTANCE, {{"moles", 1, termKey("UNIT_MOLE")}, {"mols", 1, termKey("UNIT_MOLE")}}},
        {M::ANGLE, {{"rad", 1, termKey("UNIT_RADIAN")}, {"°", Degree, termKey("UNIT_DEGREE")}}},
        {M::ANGULAR_VELOCITY, {{"rad/s", 1, termKey("UNIT_RADIAN_PER_SECOND")}, {"°/s", Degree, termKey("UNIT_DEGREE_PER_SECOND")}, {"rad/min", 1.0/60, termKey("UNIT_RADIAN_PER_MINUTE")}, {"°/min", Degree/60, termKey("UNIT_DEGREE_PER_MINUTE")}, {"rad/h", 1.0/3600, termKey("UNIT_RADIAN_PER_HOUR")}, {"°/h", Degree/3600, termKey("UNIT_DEGREE_PER_HOUR")}}},
        {M::ANGULAR_ACCELERATION, {{"rad/s²", 1, termKey("UNIT_RADIAN_PER_SQUARED_SECOND")}}},
        {M::ANGULAR_MOMENTUM, {{"N∙m∙s", 1, termKey("UNIT_NEWTON_X_METER_X_SECOND")}}},
        {M::AREA, {{"m²", 1, termKey("UNIT_SQUARED_METERS")}, {"are", 100, termKey("UNIT_ARES")}, {"hectare", 10000, termKey("UNIT_HECTARES")}, {"acre", 4046.85642, termKey("UNIT_ACRES")}, {"cm²", 0.0001, termKey("UNIT_SQUARED_CENTIMETERS")}, translated(termKey("UNIT_SYMB_IN2"), 0.00064516, termKey("UNIT_SQUARED_INCHES")), translated(termKey("UNIT_SYMB_FT2"), 0.09290304, termKey("UNIT_SQUARED_FEET"))}},
        {M::CONDUCTIVITY, {{"S/m", 1, termKey("UNIT_SIEMENS_PER_METER")}}},
        {M::DIMENSION_LESS, {{"none", NaN}}},
        {M::DINAMIC_VISCOSITY, {{"kg/(m∙s)", 1, termKey("UNIT_KILOGRAM_PER_METER_SECOND")}}},
        {M::ELASTIC_COEFICIENT, {{"N/m", 1, termKey("UNIT_NEWTON_PER_METER")}, {"N/cm", 100, termKey("UNIT_NEWTON_PER_CENTIMETER")}}},
        {M::ELASTIC_DUMPING, {{"kg/s", 1, termKey("UNIT_KILOGRAM_PER_SECOND")}}},
        {M::ELECTRICAL_CONDUCTANCE, {{"S", 1, termKey("UNIT_SIEMENS")}, {"Ωˉ¹", 1, termKey("UNIT_INVERSE_OHM")}}},
        {M::ELECTRIC_FIELD, {{"N/C", 1, termKey("UNIT_NEWTON_PER_COULOMB")}}},
        {M::ELECTRICAL_CAPACITANCE, {{"F", 1, termKey("UNIT_FARAD")}, {"C/V", 1, termKey("UNIT_COULOMB_PER_VOLT")}, {"mF", 0.001, termKey("UNIT_MILLI_FARAD")}, {"μF", 0.000001, termKey("UNIT_MICRO_FARAD")}}},
        {M::ELECTRIC_CURRENT, {{"A", 1, termKey("UNIT_AMPERE")}, {"mA", 0.001, termKey("UNIT_MILLI_AMPERE")}}},
        {M::ELECTRIC_POTENTIAL, {{"V", 1, termKey("UNIT_VOLT")}, {"W/A", 1, termKey("UNIT_WATT_PER_AMPERE")}, {"J/C", 1, termKey("UNIT_JOULS_PER_COULOMB")}, {"kV", 1000, termKey("UNIT_KILO_VOLTS")}}},
        {M::ELECTRICAL_RESISTANCE, {{"Ω", 1, termKey("UNIT_OHM")}, {"V/A", 1, termKey("UNIT_VOLT_PER_AMPERE")}, {"kΩ", 1000, termKey("UNIT_KILO_OHM")}}},
        {M::ELECTRIC_CHARGE, {{"C", 1, termKey("UNIT_COULOMB")}, {"mC", 0.001, termKey("UNIT_MILLICOULOMB")}, {"μC", 0.000001, termKey("UNIT_MICROCOULOMB")}}},
        {M::ENERGY, {{"J", 1, termKey("UNIT_JOULE")}, {"W∙s", 1, termKey("UNIT_WATT_X_SECOND")}, {"cal", 4.184, termKey("UNIT_CALORIE")}, {"kcal", 4184, termKey("UNIT_KILOCALORIE")}, {"eV", 1.6021765314e-19, termKey("UNIT_ELECTRON_VOLT")}, {"erg", 1e-7, termKey("UNIT_ERG")}, {"kWh", 3600000, termKey("UNIT_KILOWATT_HOUR")}, {"MWh", 3600000000, termKey("UNIT_MEGAWATT_HOUR")}, {"GWh", 3600000000000, termKey("UNIT_GIGAWATT_HOUR")}, {"KJ", 1000, termKey("UNIT_KILOJOULE")}, {"MJ", 1000000, termKey("UNIT_MEGAJOULE")}, {"GJ", 1000000000, termKey("UNIT_GIGAJOULE")}}},
        {M::FORCE, {{"N", 1, termKey("UNIT_NEWTON")}, {"kgf", 9.80665, termKey("UNIT_KGF")}, {"dyne", 0.00001, termKey("UNIT_DYNE")}, {"kN", 1000, termKey("UNIT_KILONEWTON")}, {"MN", 1000000, termKey("UNIT_MEGANEWTON")}}},
        {M::FREQUENCY, {{"Hz", 1, termKey("UNIT_HERTZ")}, {"sˉ¹", 1, termKey("UNIT_HERTZ")}, {"kHz", 1000, termKey("UNIT_KILO_HERTZ")}, {"MHz", 1000000, termKey("UNIT_MEGA_HERTZ")}, {"rpm", 1.0/60, termKey("UNIT_RPM")}}},
        {M::GRAVITATION_CONSTANT, {{"N∙m²/kg²", 1, termKey("UNIT_UI_UNIT")}}},
        {M::HEAT, {{"J", 1, termKey("UNIT_JOULE")}, {"W∙s", 1, termKey("UNIT_WATT_X_SECOND")}, {"cal", 4.184, termKey("UNIT_CALORIE")}, {"kcal", 4184, termKey("UNIT_KILOCALORIE")}}},
        {M::HEAT_CAPACITY, {{"J/K", 1, termKey("UNIT_JOULES_PER_KELVIN")}}},
        {M::IMPULSE, {{"N∙s", 1, termKey("UNIT_NEWTON_X_SECOND")}, {"kg∙m/s", 1, termKey("UNIT_KILOGRAM_X_METER_PER_SECOND")}}},
        {M::INDUCTANCE, {{"H", 1, termKey("UNIT_HENRY")}, {"Ω∙s", 1, termKey("UNIT_OHM_X_SECOND")}, {"Wb/A", 1, termKey("UNIT_WEBER_PER_AMPERE")}, {"mH", 0.001, termKey("UNIT_MILLI_HENRY")}}},
        {M::ILLUMINANCE, {{"lx", 1, termKey("UNIT_LUX")}, {"lm/m²", 1, termKey("UNIT_LUMEN_PER_SQUARED_METER")}}},
        {M::JERK, {{"m/s³", 1, termKey("UNIT_METER_PER_CUBIC_SECOND")}}},
        {M::KINEMATIC_VISCOSITY, {{"m²/s", 1, termKey("UNIT_SQUARED_METER_PER_SECOND")}}},
        {M::LENGTH, {{"m", 1, termKey("UNIT_METERS")}, {"cm", 0.01, termKey("UNIT_CENTIMETERS")}, {"mm", 0.001, termKey("UNIT_MILLIMETERS")}, {"km", 1000, termKey("UNIT_KILOMETERS")}, translated(termKey("UNIT_SYMB_IN"), 0.0254, termKey("UNIT_INCHES")), translated(termKey("UNIT_SYMB_FT"), 0.3048, termKey("UNIT_FEET")), translated(termKey("UNIT_SYMB_YARD"), 0.9144, termKey("UNIT_YARDS")), translated(termKey("UNIT_SYMB_MILE"), 1609.344, termKey("UNIT_MILES")), {"Å", 1e-10, termKey("UNIT_ANGSTROM")}, translated(termKey("UNIT_SYMB_AU"), 149597870691.6, termKey("UNIT_ASTRO")), translated(termKey("UNIT_SYMB_LIGHT_YEAR"), 9.4607304725808e15, termKey("UNIT_SYMB_LIGHT_YEAR")), translated(termKey("UNIT_SYMB_LIGHT_SECONDS"), 299792458, termKey("UNIT_SYMB_LIGHT_SECONDS")), translated(termKey("UNIT_SYMB_LIGHT_MINUTS"), 17987547480, termKey("UNIT_SYMB_LIGHT_MINUTS")), translated(termKey("UNIT_SYMB_LIGHT_HOURS"), 1079252849000, termKey("UNIT_SYMB_LIGHT_HOURS")), translated(termKey("UNIT_SYMB_LIGHT_DAYS"), 25902068370000, termKey("UNIT_SYMB_LIGHT_DAYS")), translated(termKey("UNIT_SYMB_EARTH_RADIUS"), 6371000, termKey("UNIT_SYMB_EARTH_RADIUS"))}},
        {M::LUMINOUS_FLUX, {{"lm", 1, termKey("UNIT_LUMEN")}, {"cd∙sr", 1, termKey("UNIT_CANDELA_X_STERADIAN")}}},
        {M::LUMINOUS_INTENSITY, {{"cd", 1, termKey("UNIT_CANDELA")}}},
        {M::MAGNETIC_FIELD, {{"T", 1, termKey("UNIT_TESLA")}, {"Wb/m²", 1, termKey("UNIT_WEBER_PER_SQUARED_METER")}}},
        {M::MAGNETIC_FLUX, {{"Wb", 1, termKey("UNIT_WEBER")}, {"J/A", 1, termKey("UNIT_JOULES_PER_AMPERE")}}},
        {M::MASS, {{"kg", 1, termKey("UNIT_KILOGRAM")}, {"g", 0.001, termKey("UNIT_GRAM")}, {"oz", 0.0283495231, termKey("UNIT_OUNCE")}, {"lb", 0.45359237, termKey("UNIT_POUND")}, {"mg", 0.000001, termKey("UNIT_MILLIGRAM")}, {"ton", 1000, termKey("UNIT_TONNE")}, translated(termKey("UNIT_SYMB_EARTH_MASS"), 5.97219e+24, termKey("UNIT_SYMB_EARTH_MASS")), translated(termKey("UNIT_SYMB_SUN_MASS"), 1.98855e+30, termKey("UNIT_SYMB_SUN_MASS")), translated(termKey("UNIT_SYMB_MOON_MASS"), 7.342e+22, termKey("UNIT_SYMB_MOON_MASS")), {"u", 1.66053906892e-27, termKey("UNIT_ATOMIC_MASS_UNIT"), "UNIT_ATOMIC_MASS_UNIT"}}},
        {M::MASS_DENSITY, {{"kg/m³", 1, termKey("UNIT_KILOGRAM_PER_CUBIC_METER")}, {"g/cm³", 1000, termKey("UNIT_GRAM_PER_CUBIC_CENTIMETER")}, {"kg/l", 1000, termKey("UNIT_KILOGRAM_PER_LITER")}, {"g/ml", 1000, termKey("UNIT_GRAM_PER_MILLILITER")}}},
        {M::MECHANICAL_POTENTIAL, {{"m", 1, termKey("UNIT_METERS")}}},
        {M::MOMENT_OF_INERTIA, {{"kg∙m²", 1, termKey("UNIT_KILOGRAM_X_SQUARED_METER")}}},
        {M::MOMENT_OF_FORCE, {{"N∙m", 1, termKey("UNIT_NEWTON_X_METER")}}},
        {M::MOMENTUM, {{"kg∙m/s", 1, termKey("UNIT_KILOGRAM_X_METER_PER_SECOND")}, {"N∙s", 1, termKey("UNIT_NEWTON_X_SECOND")}}},
        {M::POWER, {{"W", 1, termKey("UNIT_WATT")}, {"J/s", 1, termKey("UNIT_JOULS_PER_SECOND")}, {"V∙A", 1, termKey("UNIT_VOLTS_X_AMPERE")}, {"hp", 745.699872, termKey("UNIT_HORSE_POWER")}, {"kW", 1000, termKey("UNIT_KILO_WATTS")}, {"MW", 1000000, termKey("UNIT_MEGA_WATTS")}, {term("UNIT_SYMBOL_SOLAR_LUMINOSITY"), 3.828e+26, termKey("UNIT_SOLAR_LUMINOSITY")}}},
        {M::PRESSURE, {{"Pa", 1, termKey("UNIT_PASCAL")}, {"N/m²", 1, termKey("UNIT_NEWTON_PER_SQUARED_METER")}, {"mmHg", 133.322368, termKey("UNIT_MILLIMETRE_OF_MERCURY")}, {"atm", 101325, termKey("UNIT_ATMOSPHERE")}, {"bar", 100000, termKey("UNIT_BAR")}, {"Ba", 0.1, termKey("UNIT_BARYE")}}},
        {M::RADIANT_FLUX, {{"W", 1, termKey("UNIT_WATT")}, {"J/s", 1, termKey("UNIT_JOULS_PER_SECOND")}, {"V∙A", 1, termKey("UNIT_VOLTS_X_AMPERE")}}},
        {M::RESTITUTION, {{"none", NaN}}},
        {M::RESISTIVITY, {{"Ω∙m", 1, termKey("UNIT_OHM_X_METER")}}},
        {M::SUBSTANCE_CONCENTRATION, {{"moles/m³", 1, termKey("UNIT_MOLE_PER_CUBIC_METER")}, {"moles/l", 1000, termKey("UNIT_MOLE_PER_LITER")}}},
        {M::THERMAL_CONDUCTIVITY, {{"W/(m∙K)", 1, termKey("UNIT_WATT_PER_METER_KELVIN")}}},
        {M::THERMODYNAMIC_TEMPERATURE, {{"K", 1, termKey("UNIT_KELVIN")}, {"°C", NaN, termKey("UNIT_DEGREE_CELSIUS"), {}, M::celsiusToKelvin, M::kelvinToCelsius}, {"°F", NaN, termKey("UNIT_DEGREE_FARENHEIT"), {}, M::farenheitToKelvin, M::kelvinToFarenheit}}},
        {M::TIME, {{"s", 1, termKey("UNIT_SECOND")}, {"min", 60, termKey("UNIT_MINUTE")}, {"h", 3600, termKey("UNIT_HOUR")}, translated(termKey("UNIT_SYMB_DAY"), 86400, termKey("UNIT_DAY")), translated(termKey("UNIT_SYMB_YEAR"), 31536000, termKey("UNIT_YEAR")), {"ms", 0.001, termKey("UNIT_MILLISECONDS")}}},
        {M::TORQUE, {{"N∙m", 1, termKey("UNIT_NEWTON_X_METER")}}},
        {M::VELOCITY, {{"m/s", 1, termKey("UNIT_METERS_PER_SECOND")}, {"km/h", 0.277777777778, termKey("UNIT_KILOMETERS_PER_HOUR")}, {"mi/h", 0.44704, termKey("UNIT_MILES_PER_HOUR")}, {"cm/s", 0.01, termKey("UNIT_CENTIMETERS_PER_SECOND")}, {"c", 299792458, termKey("UNIT_LIGHT_SPEED")}, {"Ma", 343.2, termKey("UNIT_MACH_NUMBER")}, {"km/s", 1000, termKey("UNIT_KILOMETERS_PER_SECOND")}, translated(termKey("UNIT_SYMB_EARTH_RADIUS_PER_HOUR"), 1769.72222222222, termKey("UNIT_EARTH_RADIUS_PER_HOUR"))}},
        {M::VOLUME, {{"m³", 1, termKey("UNIT_CUBIC_METERS")}, {"l", 0.001, termKey("UNIT_LITRE")}, {"ml", 0.000001, termKey("UNIT_MILLILITER")}, {"cm³", 0.000001, termKey("UNIT_CUBIC_CENTIMETER")}, translated(termKey("UNIT_SYMB_GALLON"), 0.00378541178, termKey("UNIT_GALLONS"))}},
        {M::WORK, {{"J", 1, termKey("UNIT_JOULE")}, {"N∙m", 1, termKey("UNIT_NEWTON_X_METER")}, {"cal", 4.184, termKey("UNIT_CALORIE")}, {"kcal", 4184, termKey("UNIT_KILOCALORIE")}}},
        {M::RELATIVE_TEMPERATURE, {{"°C", 1, termKey("UNIT_DEGREE_CELSIUS")}, {"°F", NaN, termKey("UNIT_DEGREE_FARENHEIT"), {}, farenheitToCelsius, celsiusToFarenheit}, {"K", NaN, termKey("UNIT_KELVIN"), {}, M::kelvinToCelsius, M::celsiusToKelvin}}},
    };
}

} // namespace lm
