/*
 * Declares the string keys that name magnitudes, the temperature formulas and the private
 * catalogue behind the lookups in `Unit`. The two classes work as a pair: `Unit` is a friend and
 * reads the catalogue's maps directly, while the conversion calls here only forward to `Unit`. A
 * key selects a magnitude's list of units, and a symbol is then searched for in that list. Callers
 * therefore pass these constants, not text of their own.
 */
#pragma once

#include "controls/units/unit.h"
#include "platform/core/value.h"

namespace lm {

/// The catalogue of physical magnitudes and their units. It is built at its first use, in the language active then.
class Magnitudes {
public:
    // Modules store these keys, the misspelt ones included.
    static constexpr auto DIMENSION_LESS = "dimension_less";
    static constexpr auto LENGTH = "length";
    static constexpr auto TIME = "time";
    static constexpr auto MASS = "mass";
    static constexpr auto ELECTRIC_CURRENT = "electric_current";
    static constexpr auto THERMODYNAMIC_TEMPERATURE = "thermodynamic_temperature";
    static constexpr auto AMOUNT_OF_SUBSTANCE = "amount_of_substance";
    static constexpr auto LUMINOUS_INTENSITY = "luminous_intensity";
    static constexpr auto VELOCITY = "velocity";
    static constexpr auto FORCE = "force";
    static constexpr auto AREA = "area";
    static constexpr auto VOLUME = "volume";
    static constexpr auto ACCELERATION = "acceleration";
    static constexpr auto ELECTRIC_CHARGE = "electric_charge";
    static constexpr auto ENERGY = "energy";
    static constexpr auto WORK = "work";
    static constexpr auto HEAT = "heat";
    static constexpr auto HEAT_CAPACITY = "heat_capacity";
    static constexpr auto POWER = "power";
    static constexpr auto RADIANT_FLUX = "radiant_flux";
    static constexpr auto MECHANICAL_POTENTIAL = "mechanical_potential";
    static constexpr auto PRESSURE = "pressure";
    static constexpr auto MASS_DENSITY = "mass_density";
    static constexpr auto VOLUME_DENSITY = "volume_density";
    static constexpr auto AREA_DENSITY = "area_density";
    static constexpr auto LINEAR_DENSITY = "linear_density";
    static constexpr auto RELATIVE_TEMPERATURE = "relative_temperature";
    static constexpr auto FRICTION = "friction";
    static constexpr auto RESTITUTION = "restitution";
    static constexpr auto ELASTIC_COEFICIENT = "elastic_coeficient";
    static constexpr auto ELASTIC_DUMPING = "elastic_dumping";
    static constexpr auto AIR_DRAG_COEFICIENT = "air_drag_coeficient";
    static constexpr auto KINEMATIC_VISCOSITY = "kinematic_viscosity";
    static constexpr auto DINAMIC_VISCOSITY = "dinamic_viscosity";
    static constexpr auto IMPULSE = "impulse";
    static constexpr auto MOMENTUM = "momentum";
    static constexpr auto TORQUE = "torque";
    static constexpr auto MOMENT_OF_FORCE = "moment_of_force";
    static constexpr auto JERK = "jerk";
    static constexpr auto ANGLE = "angle";
    static constexpr auto FREQUENCY = "frequency";
    static constexpr auto GRAVITATION_CONSTANT = "gravitation_constant";
    static constexpr auto ANGULAR_VELOCITY = "angular_velocity";
    static constexpr auto ANGULAR_ACCELERATION = "angular_acceleration";
    static constexpr auto ANGULAR_MOMENTUM = "angular_momentum";
    static constexpr auto MOMENT_OF_INERTIA = "moment_of_inertia";
    static constexpr auto ELECTRIC_POTENTIAL = "electric_potential";
    static constexpr auto ELECTRICAL_RESISTANCE = "electrical_resistance";
    // The value is spelt unlike the name, as it also is for INDUCTANCE, ILLUMINANCE and
    // THERMAL_CONDUCTIVITY. Text typed after the name is a different key, so use the constant.
    static constexpr auto ELECTRICAL_CAPACITANCE = "electical_capacitance";
    static constexpr auto ELECTRICAL_CONDUCTANCE = "electrical_conductance";
    static constexpr auto ELECTRIC_FIELD = "electric_field";
    static constexpr auto RESISTIVITY = "resistivity";
    static constexpr auto CONDUCTIVITY = "conductivity";
    static constexpr auto INDUCTANCE = "indutance";
    static constexpr auto MAGNETIC_FIELD = "magnetic_field";
    static constexpr auto LUMINOUS_FLUX = "luminous_flux";
    static constexpr auto ILLUMINANCE = "iluminance";
    static constexpr auto MAGNETIC_FLUX = "magnetic_flux";
    static constexpr auto SUBSTANCE_CONCENTRATION = "substance_concentration";
    static constexpr auto THERMAL_CONDUCTIVITY = "thermal_condutivity";
    static constexpr auto PERMEABILITY = "permeability";
    static constexpr auto PERMITIVITY = "permitivity";

    // The elements are plain `const char*`. Compare them with a QString, because `==` between two
    // of them compares addresses and not characters.
    static constexpr std::array BASE_MAGNITUDES{
        LENGTH, TIME, MASS, ELECTRIC_CURRENT, THERMODYNAMIC_TEMPERATURE, AMOUNT_OF_SUBSTANCE, LUMINOUS_INTENSITY};
    // Degrees times this give radians: 180 gives about 3.14159.
    static constexpr double DEGREE_TO_RADIAN = toRadians(1);
    static constexpr double RADIAN_TO_DEGREE = toDegrees(1);

    /// A base magnitude's part in a derived one.
    struct Dimension {
        QString base;
        // Negative where the base magnitude divides: a velocity, length over time, takes length
        // with 1 and time with -1.
        int exponent;
        Converter fromBase; ///< Only where the relation is no plain power.
    };
    // The map is const, so look entries up with `find` or `at`; `operator[]` does not compile on
    // it.
    static const std::map<QString, std::vector<Dimension>>& SI_DERIVED_MAGNITUDES();

    /// Reads the translated symbols again. Call `Unit::reload()` after it.
    static void reload();

    // Goes through the converters that `Unit` remembers, so asking again for the same pair builds
    // nothing new.
    static Converter getConverter(const QString& from, const QString& to, const QString& magnitude) {
        return Unit::getConverter(from, to, magnitude);
    }
    // Without a magnitude, a symbol is looked up exactly as it stands and no metric prefix is
    // split off. Pass the magnitude for prefixed symbols.
    static double conversionFactor(const QString& from, const QString& to, const QString& magnitude = {}) {
        return Unit::conversionFactor(from, to, magnitude);
    }

    // The temperature scales have different zero points, so no single factor converts them: 300 K
    // is 26.85 °C, yet 600 K is 326.85 °C. Nothing here checks for values below absolute zero.
    static double kelvinToCelsius(double kelvin) { return kelvin - 273.15; }
    static double celsiusToKelvin(double celsius) { return celsius + 273.15; }
    static double kelvinToFarenheit(double kelvin) { return 1.8 * (kelvin - 273.15) + 32; }
    // The parameter is a double, so the division by 9 keeps its fraction: 212 gives 5 * 180 / 9 +
    // 273.15 = 373.15.
    static double farenheitToKelvin(double farenheit) { return 5 * (farenheit - 32) / 9 + 273.15; }

    /// A lenient equality: a list of one equals its item, a text equals what prints as it, and maps are compared on
    /// the members that both have.
    static bool deepEqualCompare(const Value& a, const Value& b);
    static bool deepIterableEqualCompare(const Value& a, const Value& b);

private:
    friend class Unit;

    struct Catalogue {
        UnitMap baseUnits;
        UnitMap derivedUnits;
        UnitMap byKey;
        // Holds one unit for each symbol. Where magnitudes share a symbol, only one of them can be
        // found here, and the others need `byMagnitude`.
        UnitMap bySymbol;
        // The order of each list matters, because the translated labels are matched to the units
        // by position.
        QHash<QString, Units> byMagnitude;
    };
    // `Unit` hands out const references to maps inside this object, so it must outlive whoever
    // holds them.
    static Catalogue& catalogue();
    static void fill(Catalogue& catalogue);
};

} // namespace lm
