/*
 * Finds units in the catalogue and converts between them by way of the SI unit. A conversion first
 * resolves both symbols, working in a metric prefix where one is used, and then checks that the
 * magnitudes agree. Units related by a plain factor convert by a ratio, and the others through a
 * pair of functions to and from SI. Translated labels and finished converters are kept in two
 * globals shared by the whole program, and reloading replaces only the labels.
 */
#include "controls/units/unit.h"

#include "controls/units/magnitudes.h"
#include "controls/units/unit_table.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "services/lang/term.h"

namespace lm {
namespace {

/// Only one-letter prefixes are read, so "da" is not among them.
const QHash<QChar, int> STANDARD_UNIT_PREFIXES_POWERS = {{u'Y', 24},  {u'Z', 21},  {u'E', 18},  {u'P', 15}, {u'T', 12},
                                                         {u'G', 9},   {u'M', 6},   {u'k', 3},   {u'h', 2},  {u'd', -1},
                                                         {u'c', -2},  {u'm', -3},  {u'μ', -6},  {u'n', -9}, {u'p', -12},
                                                         {u'f', -15}, {u'a', -18}, {u'z', -21}, {u'y', -24}};

/// The power of a symbol's first unit, which a prefix shares: 2 for "m²/s", 1 for "m/s²", −1 for "sˉ¹".
int leadingPower(const QString& symbol) {
    // The unit's letters must run up to the raised digit. "m/s²" fails at the slash and falls back
    // to 1, because a prefix there belongs to the metre alone.
    static const QRegularExpression raised("^[^/∙ˉ¹²³]+(ˉ?)([¹²³])");
    const auto match = raised.match(symbol);
    if (!match.hasMatch())
        return 1;
    return (match.captured(1).isEmpty() ? 1 : -1) * match.captured(2).front().digitValue();
}

Ref<Unit> findSymbol(const Units& units, const QString& symbol) {
    const auto found = std::ranges::find(units, symbol, &Unit::unit);
    return found == units.end() ? nullptr : *found;
}

QHash<QString, QStringList> readLabels() {
    // These two labels are put in before the table is read, so labels from table rows of the same
    // magnitudes follow them. The catalogue's lists must keep that order too.
    QHash<QString, QStringList> labels = {{Magnitudes::LINEAR_DENSITY, {term("UNIT_KILOGRAM_PER_METER")}},
                                          {Magnitudes::AREA_DENSITY, {term("UNIT_KILOGRAM_PER_SQUARED_METER")}}};
    for (const auto& [magnitude, rows] : unitTable())
        for (const auto& row : rows)
            labels[magnitude] << (row.nameKey.isEmpty() ? row.symbol : term(row.nameKey));
    return labels;
}

Global<QHash<QString, QStringList>> labels{readLabels};
Global<QHash<QString, Converter>> converters;

} // namespace

Unit::Unit(QString magnitude, const UnitRow& row)
    : _magnitude(std::move(magnitude)), _symbol(row.symbol), _key(row.key.isEmpty() ? row.symbol : row.key),
      _factor(row.factor), _toSi(row.toSi), _fromSi(row.fromSi) {}

Ref<Unit> Unit::getUnit(const QString& symbol, const QString& magnitude) {
    // Only listed symbols are found here, without prefixes. After the fallback the unit may belong
    // to another magnitude than the one asked for, so check `magnitude()` where that matters.
    const auto own = findSymbol(getUnitsForMagnitude(magnitude), symbol);
    return own ? own : getUnitBySymbol(symbol);
}

Ref<Unit> Unit::getUnitByKey(const QString& key) {
    return Magnitudes::catalogue().byKey.value(key);
}

Ref<Unit> Unit::getUnitBySymbol(const QString& symbol) {
    return Magnitudes::catalogue().bySymbol.value(symbol);
}

Ref<Unit> Unit::siUnitFor(const QString& magnitude) {
    // Each call makes a new unit, so do not compare it by pointer. Its NaN factor turns any
    // arithmetic with it into NaN.
    if (magnitude == Magnitudes::DIMENSION_LESS)
        return make<Unit>(Unit(magnitude, {"", NaN}));
    return getSIBaseUnits().value(magnitude, getSIDerivedUnits().value(magnitude));
}

Units Unit::getUnitsForMagnitude(const QString& magnitude) {
    return Magnitudes::catalogue().byMagnitude.value(magnitude);
}

QStringList Unit::getUnitLabelsForMagnitude(const QString& magnitude) {
    return labels->value(magnitude);
}

// Prefixed forms do not count: only a symbol that stands in the list gives true.
bool Unit::magnitudeHasUnit(const QString& magnitude, const QString& symbol) {
    const auto units = getUnitsForMagnitude(magnitude);
    if (units.empty())
        throw Error("Magnitude '" + magnitude + "' not found!");
    return findSymbol(units, symbol) != nullptr;
}

const UnitMap& Unit::getSIBaseUnits() {
    return Magnitudes::catalogue().baseUnits;
}

const UnitMap& Unit::getSIDerivedUnits() {
    return Magnitudes::catalogue().derivedUnits;
}

void Unit::reload() {
    labels = readLabels();
}

Ref<Unit> Unit::resolve(const QString& symbol, const QString& magnitude) {
    if (magnitude.isEmpty())
        return getUnitBySymbol(symbol);
    // The whole symbol is tried before any prefix is split off, so a listed unit that happens to
    // begin with a prefix letter keeps its own meaning.
    const auto units = getUnitsForMagnitude(magnitude);
    if (const auto listed = findSymbol(units, symbol))
        return listed;

    // An empty symbol stops at `!base`: its remainder is empty too, and that search has just
    // failed. So `front()` is not reached without a character.
    const auto base = findSymbol(units, symbol.mid(1));
    if (!base || !STANDARD_UNIT_PREFIXES_POWERS.contains(symbol.front()))
        return nullptr;
    // Scales a copy, because the catalogue's own unit is shared. For "km²" the base is "m²" and
    // the multiple 10^(3 * 2) = 1000000. The copy keeps the symbol "m²".
    const auto prefixed = make<Unit>(*base);
    prefixed->scale(std::pow(10, STANDARD_UNIT_PREFIXES_POWERS[symbol.front()] * leadingPower(base->unit())));
    return prefixed;
}

// Adapts the unit to a prefix. Going to SI, the value is multiplied before the old function runs;
// coming back, the result is divided after it. Both functions are wrapped when `_toSi` is set, so
// a unit needs both or neither.
void Unit::scale(double multiple) {
    _factor *= multiple;
    if (!_toSi)
        return;
    // Captures the old function by value, since the member is being replaced by the lambda that
    // calls it.
    _toSi = [toSi = _toSi, multiple](double value) { return toSi(value * multiple); };
    _fromSi = [fromSi = _fromSi, multiple](double value) { return fromSi(value) / multiple; };
}

Converter Unit::conversionFunction(const QString& from, const QString& to, const QString& magnitude) {
    // Equal symbols give the identity without a lookup, even when the catalogue does not know
    // them.
    if (from == to)
        return std::identity();
    const auto source = resolve(from, magnitude);
    const auto target = resolve(to, magnitude);
    if (!source || !target || source->_magnitude != target->_magnitude)
        return nullptr;
    return source->conversionFunctionToUnit(*target);
}

Converter Unit::getConverter(const QString& from, const QString& to, const QString& magnitude) {
    // The reference stays valid only while nothing is added to this hash, so `conversionFunction`
    // must not insert into it. An empty result is worked out again at the next call.
    auto& converter = (*converters)[from + '-' + to];
    if (!converter)
        converter = conversionFunction(from, to, magnitude);
    return converter;
}

double Unit::conversionFactor(const QString& from, const QString& to, const QString& magnitude) {
    if (from == to)
        return 1;
    const auto source = resolve(from, magnitude);
    const auto target = resolve(to, magnitude);
    // Factors of 1000 and 0.01 give 100000. A unit that converts by functions has the factor NaN,
    // which carries through the division.
    return source && target && source->_magnitude == target->_magnitude ? source->_factor / target->_factor : NaN;
}

Converter Unit::conversionFunctionToUnit(const Unit& other) const {
    requireSameMagnitude(other);
    if (!_toSi && !other._fromSi)
        return [ratio = _factor / other._factor](double value) { return value * ratio; };
    // Copies both units, so the converter still works when a prefixed unit made only for this
    // conversion is gone. Each side uses its function if it has one and its factor otherwise.
    return [source = *this, target = other](double value) {
        const double si = source._toSi ? source._toSi(value) : value * source._factor;
        return target._fromSi ? target._fromSi(si) : si / target._factor;
    };
}

double Unit::converseFactorToUnit(const Unit& other) const {
    requireSameMagnitude(other);
    if (_toSi || other._toSi)
        throw Error("You must use conversionFunctionToUnit to generate a conversion function to these units.");
    return _factor / other._factor;
}

void Unit::requireSameMagnitude(const Unit& other) const {
    if (_magnitude != other._magnitude)
        throw Error("Inconversible units. The units must have the same magnitude!");
}

} // namespace lm
