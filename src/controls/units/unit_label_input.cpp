/*
 * Turns pointer, wheel and typed input into changes of the label's value. Hovering arms the wheel,
 * a press starts a drag, and both feed whole steps to `incrementValueBy`; a short tap opens the
 * editor, and `applyEntry` sorts a typed entry into number, number with unit, or expression. Hover
 * and drag share `_startingValue`: the first to begin sets it, and `checkFinalValue` consumes it
 * when the interaction ends. While `_isDragging` is set, as it also is for a wheel step,
 * formatting does not drop a held exponent.
 */
#include "controls/math/math_exp.h"
#include "controls/units/number_notation.h"
#include "controls/units/unit_editor.h"
#include "controls/units/unit_label.h"
#include "input/touch/drag_util.h"
#include "input/touch/mouse_cursor.h"
#include "platform/core/errors.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "platform/runtime/window/cursors.h"
#include "platform/runtime/window/window.h"

#include <QRegularExpression>

namespace lm {

using display::MouseEvent;
using display::Touch;
using display::TouchEvent;
using display::TouchPhase;

namespace {

constexpr Millis LongestTap = 100ms;
/// In pixels: a drag waits for more than the first, and each further stretch of the second makes it ten times faster.
constexpr double DragThreshold = 3;
constexpr double DragStretch = 10;
constexpr double LargestChange = 100;

QString withoutSpace(QString text) {
    return text.removeIf([](QChar character) { return character.isSpace(); });
}

// Looks at every number in the text: 1.5+2.125 gives 3, and no point gives 0.
int mostFractionDigits(const QString& text) {
    static const QRegularExpression fraction(R"(\.([0-9]+))");
    qsizetype most = 0;
    for (const auto& match : fraction.globalMatch(text))
        most = std::max(most, match.capturedLength(1));
    return static_cast<int>(most);
}

} // namespace

void UnitLabel::edit() {
    if (!stage())
        return;
    if (!_editor && (isInputEnabled || isConfigurable))
        _editor = make<UnitEditor>(*this);
    // The extra reference keeps the editor alive until `open` returns, even if `_editor` is
    // cleared on the way.
    if (_editor)
        Ref<UnitEditor>(_editor)->open();
}

void UnitLabel::onTouch(const TouchEvent& event) {
    if (UnitEditor::isAnyOpen() || !(isEditable() || isConfigurable))
        return;

    // Must precede `beginHover`, which looks for a container whose wheel is on: it would pass over
    // the one it holds itself and switch off the next one up.
    restoreScrolling();
    const Touch* began = event.touchOn(this, TouchPhase::Began);
    if (event.touchOn(this, TouchPhase::Hover))
        beginHover();
    else if (!_isDragging && !began)
        endHover();

    if (began) {
        _touchStart = Clock::now();
        if (draggingIsEnabled && !_isDragging)
            beginDrag();
    } else if (const Touch* ended = event.touchOn(this, TouchPhase::Ended)) {
        if (!ended->isCancelled && ended->tapCount == editAfterTapCounts && Clock::now() - _touchStart < LongestTap) {
            // While an editor is open `onTouch` returns at once and `endHover` does not run, so
            // the wheel would go on changing the value.
            stopWheel();
            edit();
        }
    }
}

void UnitLabel::beginHover() {
    for (auto* above = parent(); above; above = above->parent()) {
        if (auto* container = dynamic_cast<kit::ScrollContainer*>(above); container && container->isWheelEnabled()) {
            container->setIsWheelEnabled(false);
            _heldContainer = container;
            break;
        }
    }
    applyColor(hoverColor);
    rememberStartingValue();
    if (!_wheelListener)
        _wheelListener = display::nativeStage().on(MouseEvent::MOUSE_WHEEL, this,
                                                   [this](const MouseEvent& event) { onMouseWheel(event.delta); });
    if (isInputEnabled)
        setCursor(MouseCursor::FINGER_ARROWS);
}

void UnitLabel::endHover() {
    applyColor(_defaultColor);
    setCursor({});
    stopWheel();
    checkFinalValue();
}

void UnitLabel::beginDrag() {
    _isDragging = true;
    rememberStartingValue();
    const auto follow = [this](auto&, QPointF, QPointF, QPointF movement, TouchEvent& event) {
        event.stopImmediatePropagation();
        onDrag(movement);
    };
    DragUtil::dragUntilRelease(*this, {this, follow}, {this, &UnitLabel::onDragStop}, false);
    if (isInputEnabled)
        setCursor(MouseCursor::FINGER_ARROWS_DRAGGING);
    stopWheel();
}

// Collects movement until it exceeds the threshold, then uses it up and starts from zero. A
// movement of 25 gives 10² = 100 steps, one of 5 gives 1, and from 40 on it is 10,000.
void UnitLabel::onDrag(QPointF movement) {
    _dragOffset += movement;
    const double distance = std::hypot(_dragOffset.x(), _dragOffset.y());
    if (distance <= DragThreshold)
        return;
    const QPointF offset = std::exchange(_dragOffset, {});
    // The longer axis decides, the horizontal one on a tie; y grows downwards, so upward movement
    // counts as forward.
    const double forward = std::abs(offset.x()) >= std::abs(offset.y()) ? offset.x() : -offset.y();
    const int steps = roundToInt(std::pow(10, std::min(4, toInt(distance / DragStretch))));
    incrementValueBy(forward > 0 ? steps : -steps);
}

void UnitLabel::onDragStop() {
    _isDragging = false;
    setCursor({});
    applyColor(_defaultColor);
    // A tap has opened the keypad by now, and that interaction goes on.
    if (!_editor)
        checkFinalValue();
}

void UnitLabel::onMouseWheel(int delta) {
    _isDragging = true;
    incrementValueBy(delta);
    _isDragging = false;
}

void UnitLabel::stopWheel() {
    if (_wheelListener)
        display::nativeStage().off(MouseEvent::MOUSE_WHEEL, std::exchange(_wheelListener, {}));
}

void UnitLabel::restoreScrolling() {
    // The container may be gone by now, hence the weak reference; emptying it makes a second call
    // do nothing.
    if (const auto container = std::exchange(_heldContainer, {}).lock())
        container->setIsWheelEnabled(true);
}

void UnitLabel::setCursor(const QString& name) {
    // A fixed arrow would stay on after the label, over links and text inputs too.
    runtime::mainWindow().setCursor(runtime::cursors::exists(name) ? name : runtime::cursors::AUTO);
}

void UnitLabel::incrementValueBy(int steps) {
    if (steps == 0 || !isInputEnabled)
        return;
    // One step is one unit of the last digit shown: with precision 2, three steps take 1.25 to
    // 1.28. Rounding to that grid stops binary errors from adding up. With an exponent of 6 and
    // precision 1, a step is 0.1 · 10⁶. The event follows even if a limit held the value.
    const double stepsInOne = std::pow(10, _precision);
    const double change = std::clamp(steps / stepsInOne, -LargestChange, LargestChange);
    validateValue(_fixedExponent ? withoutNoise(_userValue + change * std::pow(10, *_fixedExponent))
                                 : roundHalfUp((_userValue + change) * stepsInOne) / stepsInOne);
    renderValue();
    dispatch(UnitLabelEvent::VALUE_CHANGED);
}

void UnitLabel::rememberStartingValue() {
    if (!_startingValue)
        _startingValue = _value;
}

void UnitLabel::checkFinalValue() {
    // Emptied before the event, so `endHover` after `onDragStop` does not raise it a second time.
    if (const auto start = std::exchange(_startingValue, {}); start && !isSame(*start, _value))
        dispatch(UnitLabelEvent::FINAL_VALUE_CHANGED);
}

void UnitLabel::applyEntry(QString entry) {
    // Matches the empty string at least. 12.5km splits into 12.5 and km; 2*3 leaves *3, which is
    // no unit, so the whole entry is calculated.
    static const QRegularExpression leadingNumber("^-?(Infinity|[0-9.]*)");
    // The slash of "km/h" presses the division key.
    entry = withoutSpace(entry).replace(u'÷', u'/');
    const QString number = leadingNumber.match(entry).captured();
    const QString rest = entry.mid(number.size());

    const auto typedUnit =
        std::ranges::find(_availableUnits, rest, [](const auto& unit) { return withoutSpace(unit->unit()); });
    if (rest.isEmpty())
        applyNumber(number, _unit);
    else if (typedUnit != _availableUnits.end())
        applyNumber(number, *typedUnit);
    else
        applyExpression(entry);
}

void UnitLabel::applyNumber(const QString& number, const Ref<Unit>& unit) {
    // All points but the last are taken for grouping.
    static const QRegularExpression groupingPoint(R"(\.(?=.*\.))");
    // 1.234.567 becomes 1234.567.
    const QString text = QString(number).remove(groupingPoint);

    _expression = nullptr;
    // Restates the old value in the new unit first; if the number then parses to NaN,
    // `validateValue` leaves that in place.
    if (unit != _unit) {
        _unit = unit;
        _userValue = withoutNoise(valueInDisplayUnit());
        definePrecision(numberText(_userValue));
    }
    // The typed text decides the digits, so 2.50 keeps two; an empty one leaves the precision as
    // it is.
    definePrecision(text);
    validateValue(parseLeadingNumber(text));
    renderAfresh();
    dispatch(UnitLabelEvent::VALUE_CHANGED);
}

void UnitLabel::applyExpression(const QString& text) {
    QStringList symbols;
    MathVariables worths;
    for (const auto& other : _availableUnits) {
        symbols << withoutSpace(other->unit());
        // What one of the other unit is worth in the display unit: when that is m, km is worth
        // 1000, and 2*km+5*m gives 2005.
        worths.emplace_back(symbols.last(), other->unit() == unit() ? 1 : other->factor() / _unit->factor());
    }

    Ref<MathExp> expression;
    double result = NaN;
    try {
        expression = make<MathExp>(text, 0, symbols);
        // An unknown name leaves the result NaN, and the label stays untouched until the tests
        // below have passed.
        if (std::ranges::all_of(expression->variableNames(), [&](const auto& name) { return symbols.contains(name); }))
            result = withoutNoise(expression->calculateWithVariables(worths));
    } catch (const Error&) {
        return;
    }
    if (std::isnan(result))
        return;

    // `definePrecision` reads this and the digit count, so both are set before it.
    _expression = expression;
    _typedFractionDigits = mostFractionDigits(text);
    definePrecision(numberText(result));
    validateValue(result);
    renderAfresh();
}

} // namespace lm
