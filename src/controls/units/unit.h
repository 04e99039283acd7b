#pragma once

#include "platform/core/object.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace lm {

class Unit;
struct UnitRow;
using Units = std::vector<Ref<Unit>>;
using UnitMap = QHash<QString, Ref<Unit>>;
/// Takes a value in one unit and gives it in another.
using Converter = std::function<double(double)>;

/// A physical unit, and the lookups and conversions between units. Only the catalogue (`Magnitudes`) creates units.
///
/// Several magnitudes share some symbols ("J", "m", "K"), so pass the magnitude where you know it. With a magnitude, a
/// symbol may also be a listed one with a metric prefix: "nm", "Mcal", "km²".
class Unit {
public:
    static constexpr auto NONE = "none";
    static constexpr auto ANGLE = "°";
    static constexpr auto DEGREE = "°";
    static constexpr auto METER = "m";
    static constexpr auto NANO_METER = "nm";
    static constexpr auto MILLI_METER = "mm";
    static constexpr auto CENTI_METER = "cm";
    static constexpr auto KILO_METER = "km";
    static constexpr auto INCH = "in";
    static constexpr auto FOOT = "ft";
    static constexpr auto MILE = "mi";
    static constexpr auto YARD = "yd";
    static constexpr auto FARAD = "F";
    static constexpr auto MILLI_FARAD = "mF";
    static constexpr auto MICRO_FARAD = "μF";
    static constexpr auto OHM = "Ω";
    static constexpr auto VOLT = "V";
    static constexpr auto AMPERE = "A";
    static constexpr auto WATT = "W";
    static constexpr auto HENRY = "H";
    static constexpr auto MILLI_HENRY = "mH";
    static constexpr auto HERTZ = "Hz";
    static constexpr auto MEGA_HERTZ = "MHz";

    /// Lookups give null for what the catalogue lacks. `getUnit` prefers the magnitude's units, then tries all others.
    static Ref<Unit> getUnit(const QString& symbol, const QString& magnitude = {});
    static Ref<Unit> getUnitByKey(const QString& key);
    static Ref<Unit> getUnitBySymbol(const QString& symbol);
    /// For "dimension_less" this is a unit with the empty symbol.
    static Ref<Unit> siUnitFor(const QString& magnitude);
    static Units getUnitsForMagnitude(const QString& magnitude);
    /// The translated names, one for each of the magnitude's units and in their order.
    static QStringList getUnitLabelsForMagnitude(const QString& magnitude);
    /// Throws for a magnitude that has no units.
    static bool magnitudeHasUnit(const QString& magnitude, const QString& symbol);
    static const UnitMap& getSIBaseUnits();
    static const UnitMap& getSIDerivedUnits();

    /// Empty when the two do not convert.
    static Converter conversionFunction(const QString& from, const QString& to, const QString& magnitude = {});
    /// The same, remembered by the pair of symbols.
    static Converter getConverter(const QString& from, const QString& to, const QString& magnitude);
    /// NaN when the two do not convert, or not by a factor.
    static double conversionFactor(const QString& from, const QString& to, const QString& magnitude = {});

    /// Reads the translated names again.
    static void reload();

    const QString& magnitude() const { return _magnitude; }
    /// The symbol, as shown and typed.
    const QString& unit() const { return _symbol; }
    const QString& key() const { return _key; }
    /// One of this unit in the SI unit; NaN for a unit that converts by its two functions.
    double factor() const { return _factor; }
    const Converter& conversionFunction() const { return _toSi; }
    const Converter& inverseConversionFunction() const { return _fromSi; }

    /// Both throw for a unit of another magnitude, the factor also for units that convert by functions.
    Converter conversionFunctionToUnit(const Unit& other) const;
    double converseFactorToUnit(const Unit& other) const;

    /// Drops the two functions.
    void dispose() { _toSi = _fromSi = nullptr; }
    QString toString() const { return _symbol; }

private:
    friend class Magnitudes;
    Unit(QString magnitude, const UnitRow& row);

    /// The unit that a symbol means in a conversion, with its prefix worked in.
    static Ref<Unit> resolve(const QString& symbol, const QString& magnitude);
    void scale(double multiple);
    void requireSameMagnitude(const Unit& other) const;

    QString _magnitude;
    QString _symbol;
    QString _key;
    double _factor;
    Converter _toSi;
    Converter _fromSi;
};

} // namespace lm
