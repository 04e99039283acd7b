/*
 * Holds one quantity as two numbers, `_value` in the default unit and `_userValue` in the display
 * unit, and turns the second into HTML text. `setValue` and `assignValue` start from the first,
 * typed and dragged numbers from the second; the other is derived by `convert`, then clamped by
 * `checkValueLimits`, then drawn by `renderValue`. Precision is state too: it is taken from a
 * number's text, bounded while formatting, and read again as the step size of a drag. Off stage
 * nothing is drawn; joining the stage draws what was set before.
 */
#include "controls/units/unit_label.h"

#include "controls/math/math_exp.h"
#include "controls/units/number_notation.h"
#include "controls/units/unit_editor.h"
#include "foundation/globals/globals.h"
#include "foundation/util/format_util.h"
#include "platform/core/errors.h"
#include "platform/core/property_table.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/sliced_image.h"
#include "theme/textures.h"

namespace lm {

namespace {

const Unit& requireUnit(const QString& symbol, const QString& magnitude) {
    const auto unit = Unit::getUnit(symbol, magnitude);
    if (!unit)
        throw Error("UnitLabel: there is no unit '" + symbol + "'.");
    return *unit;
}

} // namespace

UnitLabel::UnitLabel(const QString& magnitude, double size, Rgb color, bool bold)
    : LMLabel(size, color, bold), _magnitude(magnitude), _availableUnits(Unit::getUnitsForMagnitude(magnitude)),
      _defaultUnit(Unit::siUnitFor(magnitude)), _unit(_defaultUnit), _defaultColor(color),
      _underline(addChild(make<display::TiledImage>(Textures::named("dash-8-4-blue")))) {
    // `_unit` was copied from `_defaultUnit`, so one test covers both; later code dereferences
    // them unchecked.
    if (!_unit)
        throw Error("UnitLabel: the magnitude '" + magnitude + "' has no units.");
    _underline->setColor(color);
    _underline->setWidth(0);
    on(display::TouchEvent::TOUCH, this, &UnitLabel::onTouch);
    on(ADDED_TO_STAGE, this, &UnitLabel::renderValue);
    // The wheel listener sits on the native stage and the held container belongs to others, so
    // both must be undone when the label leaves.
    on(REMOVED_FROM_STAGE, this, [this] {
        stopWheel();
        restoreScrolling();
    });
}

void UnitLabel::initialize() {
    LMLabel::initialize();
    textRenderer().setIsHtml(true);
}

void UnitLabel::assignValue(double value) {
    _expression = nullptr;
    _value = value;
    _userValue = valueInDisplayUnit();
    definePrecision(numberText(_userValue));
    checkValueLimits();
    renderValue();
}

void UnitLabel::setValue(double value, bool redefinePrecision) {
    _expression = nullptr;
    _value = value;
    if (const double userValue = valueInDisplayUnit(); userValue != _userValue) {
        _userValue = redefinePrecision ? userValue : withoutNoise(userValue);
        if (redefinePrecision)
            definePrecision(numberText(_userValue));
    }
    checkValueLimits();
    renderValue();
}

double UnitLabel::normalizedValue() const {
    const bool isUnitless = unit().isEmpty();
    return withoutNoise(_userValue *
                        (isUnitless ? 1 : Magnitudes::conversionFactor(unit(), _defaultUnit->unit(), _magnitude)));
}

void UnitLabel::setMinimum(double minimum) {
    _minimum = minimum;
    checkValueLimits();
    renderValue();
}

void UnitLabel::setMaximum(double maximum) {
    _maximum = maximum;
    checkValueLimits();
    renderValue();
}

void UnitLabel::setMinFractionDigits(int count) {
    if (_maxFractionDigits != -1 && count > _maxFractionDigits)
        return;
    _minFractionDigits = count;
    renderValue();
}

void UnitLabel::setMaxFractionDigits(int count) {
    if (count != -1 && count < _minFractionDigits)
        return;
    _maxFractionDigits = count;
    renderValue();
}

void UnitLabel::setForceScientificNotation(bool force) {
    if (std::exchange(_forceScientificNotation, force) == force)
        return;
    // The mantissa's digits say nothing of the plain number's.
    if (!force)
        definePrecision(numberText(_userValue));
    renderValue();
}

// Restates the same quantity: `_value` stays and only the display number changes. With metres as
// default unit, 1500 becomes 1.5 in km, with precision 1. The event is raised even when the symbol
// is the current one.
void UnitLabel::setUnit(const QString& symbol) {
    if (!Unit::magnitudeHasUnit(_magnitude, symbol))
        return;
    _unit = Unit::getUnit(symbol, _magnitude);
    if (const double userValue = valueInDisplayUnit(); userValue != _userValue) {
        _userValue = withoutNoise(userValue);
        definePrecision(numberText(_userValue));
    }
    renderValue();
    dispatch(UnitLabelEvent::UNIT_CHANGED);
}

double UnitLabel::getUnitConvertFactorTo(const QString& symbol) const {
    return _unit->converseFactorToUnit(requireUnit(symbol, _magnitude));
}

Converter UnitLabel::getUnitConvertFunctionTo(const QString& symbol) const {
    return _unit->conversionFunctionToUnit(requireUnit(symbol, _magnitude));
}

Converter UnitLabel::getUserUnitToDefaultUnitConverter() const {
    return Magnitudes::getConverter(unit(), _defaultUnit->unit(), _magnitude);
}

Converter UnitLabel::getDefaultUnitToUserUnitConverter() const {
    return Magnitudes::getConverter(_defaultUnit->unit(), unit(), _magnitude);
}

void UnitLabel::setColor(Rgb color) {
    _defaultColor = color;
    applyColor(color);
}

void UnitLabel::applyColor(Rgb color) {
    LMLabel::setColor(color);
    _underline->setColor(color);
}

void UnitLabel::setIsEnabled(bool isEnabled) {
    if (isEnabled == this->isEnabled())
        return;
    LMLabel::setIsEnabled(isEnabled);
    setTouchable(isEnabled);
    setAlpha(isEnabled ? 1 : 0.5);
}

// The underline's visibility is the only record of this flag.
bool UnitLabel::isEditable() const {
    return _underline->visible();
}

void UnitLabel::setIsEditable(bool isEditable) {
    _underline->setVisible(isEditable);
}

const PropertyTable& UnitLabel::properties() const {
    static const PropertyTable table{LMLabel::properties(),
                                     {property("value", &UnitLabel::value, &UnitLabel::assignValue),
                                      property("color", &UnitLabel::color, &UnitLabel::setColor)}};
    return table;
}

double UnitLabel::convert(double value, const Ref<Unit>& from, const Ref<Unit>& to) const {
    if (from == to)
        return value;
    const Converter converter = Magnitudes::getConverter(from->unit(), to->unit(), _magnitude);
    // Without a converter the answer is `_value`, whatever was passed: the display then shows it
    // unconverted, and `validateValue` leaves it as it was.
    return converter ? converter(value) : _value;
}

void UnitLabel::validateValue(double userValue) {
    if (std::isnan(userValue))
        return;
    _userValue = userValue;
    _value = convert(userValue, _unit, _defaultUnit);
    checkValueLimits();
}

// The maximum is tested last and so wins over a minimum above it: with limits 5 and 3, a value of
// 4 goes to 5 and then to 3. NaN compares false and passes unchanged.
void UnitLabel::checkValueLimits() {
    const auto moveTo = [this](double limit) {
        _value = limit;
        _userValue = withoutNoise(valueInDisplayUnit());
    };
    if (_value < _minimum)
        moveTo(_minimum);
    if (_value > _maximum)
        moveTo(_maximum);
}

// During a drag the precision is the step size, so a listener that sets the value between steps
// must not alter it. An expression keeps at least its typed digits: 1.25*4 gives 5 with precision
// 2, not 0.
void UnitLabel::definePrecision(const QString& numberText) {
    if (_isDragging || numberText.isEmpty() || !std::isfinite(parseNumber(numberText)))
        return;
    _precision = std::max(fractionLength(numberText), _expression ? _typedFractionDigits : 0);
}

int UnitLabel::boundedDigits(int count) const {
    if (_maxFractionDigits != -1)
        count = std::min(count, _maxFractionDigits);
    // The minimum is applied last, and 0 covers a bound of −1: a count of 6 under the default
    // bounds gives 4.
    return std::max({count, _minFractionDigits, 0});
}

void UnitLabel::renderValue() {
    const Rendering rendering{_value, _unit.get(), _forceScientificNotation, _minFractionDigits, _maxFractionDigits};
    // The stage is tested first, so nothing is recorded as drawn while off it. Precision is no
    // part of the comparison, which is why typed entries go through `renderAfresh`: 2.50 typed
    // over 2.5 has the same value but another text.
    if (!stage() || std::exchange(_lastRendering, rendering) == rendering)
        return;
    LMLabel::setText(getStringRepresentation());
    after(10ms, &UnitLabel::alignLine);
    if (_editor)
        _editor->followLabel();
}

void UnitLabel::renderAfresh() {
    _lastRendering.reset();
    renderValue();
}

QString UnitLabel::getStringRepresentation() {
    const bool showsUnit = !unit().isEmpty() && unit() != Unit::NONE && std::isfinite(_userValue);
    return getFormattedValue() + (showsUnit ? ' ' + unit() : QString());
}

// More than a query: it stores the precision and exponent that it used, and `incrementValueBy`
// builds its next step on them.
QString UnitLabel::getFormattedValue() {
    if (std::isnan(_userValue))
        return NaNSymbol;
    if (std::isinf(_userValue))
        return (_userValue > 0 ? '+' : '-') + infinitySymbol;

    if (!_isDragging && !_forceScientificNotation)
        _fixedExponent.reset();
    const QString shortest = numberText(_userValue);
    // Unless forced, a number whose text has an exponent is shown so only if it came from an
    // expression or a drag already holds an exponent. Text without one turns scientific only in a
    // drag that holds an exponent other than 0.
    const bool isScientific = _forceScientificNotation || (shortest.contains(u'e') ? _expression || _fixedExponent
                                                                                   : _fixedExponent.value_or(0) != 0);
    if (const auto form = ExponentForm::of(shortest); form && isScientific) {
        _precision = boundedDigits(_expression ? _expression->maxMantissaLength() - 1 : fractionLength(form->mantissa));
        _fixedExponent = form->exponent;
        return form->toHtml(_precision);
    }
    if (!_isDragging)
        _precision = boundedDigits(_precision);
    return NumberUtil::formatNumber(_userValue, _precision);
}

void UnitLabel::alignLine() {
    if (!stage())
        return;
    // Baseline and layout size are read next and must be current. The width is a multiple of 4: at
    // scale 1, text 51 wide gives (51 − 8) / 4 = 10.75, rounded to 11, so 44.
    validate();
    const double inset = 8 * uiScale();
    _underline->setPosition(inset, roundHalfUp(baseline() + 4 * uiScale()));
    _underline->setWidth(std::max(0.0, 4 * roundHalfUp((textRenderer().layout().size().width() - inset) / 4)));
}

void UnitLabel::onDispose() {
    disposeAndClear(_editor);
    // Tested before `stopWheel`, which empties `_wheelListener`; afterwards nothing would tell
    // that a hover had changed the cursor.
    if (_wheelListener || _isDragging)
        setCursor({});
    stopWheel();
    restoreScrolling();
    LMLabel::onDispose();
}

} // namespace lm
