/*
 * Describes physical magnitudes by their dimensions, keeps the catalogue of their units, and
 * compares loosely typed values. The catalogue is built from unitTable() at its first use and
 * shared from then on; reload() runs the same fill() over it again. The comparison functions use
 * none of this state and call each other for nested lists.
 */
#include "controls/units/magnitudes.h"

#include "controls/units/unit_table.h"
#include "platform/core/global.h"

namespace lm {

// Each magnitude is a product of base magnitudes raised to the given powers: FORCE is mass times
// length times time to the power -2. An empty list means no dimension. Several names share the
// same powers, such as ENERGY and TORQUE, so the powers alone do not identify a magnitude.
// RELATIVE_TEMPERATURE also carries a conversion function, since Celsius differs from kelvin by an
// offset, which no power can express.
const std::map<QString, std::vector<Magnitudes::Dimension>>& Magnitudes::SI_DERIVED_MAGNITUDES() {
    static const std::map<QString, std::vector<Dimension>> relationships = {
        {DIMENSION_LESS, {}},
        {FRICTION, {}},
        {RESTITUTION, {}},
        {ANGLE, {}},
        {VELOCITY, {{LENGTH, 1}, {TIME, -1}}},
        {FORCE, {{MASS, 1}, {LENGTH, 1}, {TIME, -2}}},
        {AREA, {{LENGTH, 2}}},
        {VOLUME, {{LENGTH, 3}}},
        {ACCELERATION, {{LENGTH, 1}, {TIME, -2}}},
        {ELECTRIC_CHARGE, {{TIME, 1}, {ELECTRIC_CURRENT, 1}}},
        {ENERGY, {{MASS, 1}, {LENGTH, 2}, {TIME, -2}}},
        {WORK, {{MASS, 1}, {LENGTH, 2}, {TIME, -2}}},
        {HEAT, {{MASS, 1}, {LENGTH, 2}, {TIME, -2}}},
        {TORQUE, {{MASS, 1}, {LENGTH, 2}, {TIME, -2}}},
        {MOMENT_OF_FORCE, {{MASS, 1}, {LENGTH, 2}, {TIME, -2}}},
        {HEAT_CAPACITY, {{MASS, 1}, {LENGTH, 2}, {TIME, -2}, {THERMODYNAMIC_TEMPERATURE, -1}}},
        {POWER, {{MASS, 1}, {LENGTH, 2}, {TIME, -3}}},
        {RADIANT_FLUX, {{MASS, 1}, {LENGTH, 2}, {TIME, -3}}},
        {MECHANICAL_POTENTIAL, {{LENGTH, 1}}},
        {PRESSURE, {{MASS, 1}, {LENGTH, -1}, {TIME, -2}}},
        {MASS_DENSITY, {{MASS, 1}, {LENGTH, -3}}},
        {AREA_DENSITY, {{MASS, 1}, {LENGTH, -2}}},
        {LINEAR_DENSITY, {{MASS, 1}, {LENGTH, -1}}},
        {AIR_DRAG_COEFICIENT, {{MASS, 1}, {LENGTH, -1}}},
        {RELATIVE_TEMPERATURE, {{THERMODYNAMIC_TEMPERATURE, 1, kelvinToCelsius}}},
        {ELASTIC_COEFICIENT, {{MASS, 1}, {TIME, -2}}},
        {ELASTIC_DUMPING, {{MASS, 1}, {TIME, -1}}},
        {KINEMATIC_VISCOSITY, {{LENGTH, 2}, {TIME, -1}}},
        {DINAMIC_VISCOSITY, {{MASS, 1}, {LENGTH, -1}, {TIME, -1}}},
        {IMPULSE, {{MASS, 1}, {LENGTH, 1}, {TIME, -1}}},
        {MOMENTUM, {{MASS, 1}, {LENGTH, 1}, {TIME, -1}}},
        {JERK, {{LENGTH, 1}, {TIME, -3}}},
        {FREQUENCY, {{TIME, -1}}},
        {ANGULAR_VELOCITY, {{TIME, -1}}},
        {ANGULAR_ACCELERATION, {{TIME, -2}}},
        {ANGULAR_MOMENTUM, {{MASS, 1}, {LENGTH, 2}, {TIME, -1}}},
        {MOMENT_OF_INERTIA, {{MASS, 1}, {LENGTH, 2}}},
        {ELECTRIC_POTENTIAL, {{MASS, 1}, {LENGTH, 2}, {TIME, -3}, {ELECTRIC_CURRENT, -1}}},
        {ELECTRICAL_RESISTANCE, {{MASS, 1}, {LENGTH, 2}, {TIME, -3}, {ELECTRIC_CURRENT, -2}}},
        {RESISTIVITY, {{MASS, 1}, {LENGTH, 3}, {TIME, -3}, {ELECTRIC_CURRENT, -2}}},
        {CONDUCTIVITY, {{MASS, -1}, {LENGTH, -3}, {TIME, 3}, {ELECTRIC_CURRENT, 2}}},
        {ELECTRICAL_CONDUCTANCE, {{MASS, -1}, {LENGTH, -2}, {TIME, 3}, {ELECTRIC_CURRENT, 2}}},
        {ELECTRIC_FIELD, {{MASS, 1}, {LENGTH, 1}, {TIME, -3}, {ELECTRIC_CURRENT, -1}}},
        {ELECTRICAL_CAPACITANCE, {{MASS, -1}, {LENGTH, -2}, {TIME, 4}, {ELECTRIC_CURRENT, 2}}},
        {INDUCTANCE, {{MASS, 1}, {LENGTH, 2}, {TIME, -2}, {ELECTRIC_CURRENT, -2}}},
        {MAGNETIC_FIELD, {{MASS, 1}, {TIME, -2}, {ELECTRIC_CURRENT, -1}}},
        {LUMINOUS_FLUX, {{LUMINOUS_INTENSITY, 1}}},
        {ILLUMINANCE, {{LENGTH, -2}, {LUMINOUS_INTENSITY, 1}}},
        {MAGNETIC_FLUX, {{MASS, 1}, {LENGTH, 2}, {TIME, -2}, {ELECTRIC_CURRENT, -1}}},
        {SUBSTANCE_CONCENTRATION, {{AMOUNT_OF_SUBSTANCE, 1}, {LENGTH, -3}}},
        {THERMAL_CONDUCTIVITY, {{MASS, 1}, {LENGTH, 1}, {TIME, -3}, {THERMODYNAMIC_TEMPERATURE, -1}}},
        {GRAVITATION_CONSTANT, {{MASS, -1}, {LENGTH, 3}, {TIME, -2}}},
    };
    return relationships;
}

Magnitudes::Catalogue& Magnitudes::catalogue() {
    static Global<Catalogue> instance{[] {
        // Filled through the parameter, because calling catalogue() in here would enter this
        // initialisation again before it is done.
        Catalogue fresh;
        fill(fresh);
        // The base units are copies, separate from the derived ones, and fill() does not touch
        // them, so they outlast a reload(). Each name in BASE_MAGNITUDES needs rows in the unit
        // table, as its derived unit is dereferenced here.
        for (const char* magnitude : BASE_MAGNITUDES)
            fresh.baseUnits[magnitude] = make<Unit>(*fresh.derivedUnits[magnitude]);
        return fresh;
    }};
    return instance;
}

void Magnitudes::reload() {
    fill(catalogue());
}

// The lookups are not emptied, so a symbol of the previous language still finds its unit.
void Magnitudes::fill(Catalogue& catalogue) {
    const auto table = unitTable();
    // Later writes replace earlier ones, so going backwards lets the magnitude listed first win a
    // shared key or symbol: if the second and the fifth use the same symbol, the fifth is entered
    // first and the second then replaces it. Within one magnitude the rows run forwards, so there
    // the last one wins.
    for (const auto& [magnitude, rows] : table | std::views::reverse) {
        Units units;
        for (const auto& row : rows) {
            const auto unit = units.emplace_back(make<Unit>(Unit(magnitude, row)));
            catalogue.byKey[unit->key()] = unit;
            catalogue.bySymbol[unit->unit()] = unit;
        }
        // The first row gives the magnitude's derived unit, so the order of rows matters and no
        // magnitude may come without any.
        catalogue.derivedUnits[magnitude] = units.front();
        catalogue.byMagnitude[magnitude] = units;
    }
}

bool Magnitudes::deepEqualCompare(const Value& a, const Value& b) {
    if (a.isList() && b.isList())
        return deepIterableEqualCompare(a, b);
    // A list of one item equals the item itself: [5] matches 5, while [] and [5, 6] do not. Nested
    // lists such as [[5]] are unwrapped one level per call.
    if (a.isList() || b.isList()) {
        const auto items = (a.isList() ? a : b).items();
        return items.size() == 1 && deepEqualCompare(items.front(), a.isList() ? b : a);
    }
    // One text is enough to have both sides compared as strings, so this must come before the
    // check for numbers.
    if (a.isText() || b.isText())
        return a.toString() == b.toString();
    if (a.isNumber() || a.isBool() || b.isNumber() || b.isBool())
        return a == b;
    // Only members that both sides have are compared, so {x: 1, y: 2} matches {x: 1, z: 3}.
    return std::ranges::all_of(a.members(), [&](const ValueMap::Member& member) {
        return !b.contains(member.first) || b[member.first] == member.second;
    });
}

// Order and length count, but each pair of items is compared loosely: [[1], 2] matches [1, 2], as
// [1] matches 1.
bool Magnitudes::deepIterableEqualCompare(const Value& a, const Value& b) {
    return a.isList() && b.isList() && std::ranges::equal(a.items(), b.items(), deepEqualCompare);
}

} // namespace lm
