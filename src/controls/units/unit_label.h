#pragma once

#include "controls/text/lm_label.h"
#include "controls/units/magnitudes.h"

namespace lm {

class MathExp;
class UnitEditor;
namespace display {
class TiledImage;
class TouchEvent;
} // namespace display
namespace kit {
class ScrollContainer;
}

/// What a `UnitLabel` raises.
struct UnitLabelEvent {
    /// `setUnit` was given a symbol of the magnitude.
    static constexpr EventType<> UNIT_CHANGED{"unit_changed"};
    /// After each step of a drag or the wheel, and after a typed number; never for a value set by code.
    static constexpr EventType<> VALUE_CHANGED{"value_changed"};
    /// Once, when an interaction ends with another value than it began with.
    static constexpr EventType<> FINAL_VALUE_CHANGED{"final_value_changed"};
};

/// A physical quantity that the user changes by dragging, with the wheel, on a keypad, or by choosing another unit. The
/// value and its limits are in the default unit, which starts as the SI one; it is shown and typed in the display unit.
class UnitLabel : public LMLabel {
public:
    static constexpr Rgb DefaultColor = 0x666666;

    /// Throws for a magnitude that has no units.
    explicit UnitLabel(const QString& magnitude = Magnitudes::DIMENSION_LESS, double size = Unset,
                       Rgb color = DefaultColor, bool bold = false);

    double value() const { return _value; }
    /// Shows the value with as many fraction digits as it has, within the bounds below.
    void assignValue(double value);
    /// Keeps the number of fraction digits, unless told otherwise and the value differs.
    void setValue(double value, bool redefinePrecision = false);
    /// The shown number converted back; NaN for a unit that does not convert by a factor.
    double normalizedValue() const;

    /// Unset for none.
    double minimum() const { return _minimum; }
    void setMinimum(double minimum);
    double maximum() const { return _maximum; }
    void setMaximum(double maximum);

    /// −1 for no bound. A bound that would cross the other is refused.
    int minFractionDigits() const { return _minFractionDigits; }
    void setMinFractionDigits(int count);
    int maxFractionDigits() const { return _maxFractionDigits; }
    void setMaxFractionDigits(int count);
    bool forceScientificNotation() const { return _forceScientificNotation; }
    void setForceScientificNotation(bool force);

    const QString& magnitude() const { return _magnitude; }
    /// The display unit's symbol. One that the magnitude lacks is ignored.
    const QString& unit() const { return _unit->unit(); }
    void setUnit(const QString& symbol);
    const QString& unitUID() const { return _unit->key(); }
    /// Replacing it converts nothing.
    const Ref<Unit>& defaultUnit() const { return _defaultUnit; }
    void setDefaultUnit(Ref<Unit> unit) { _defaultUnit = std::move(unit); }

    /// From the display unit. These two throw for a unit to which it does not convert in that way.
    double getUnitConvertFactorTo(const QString& symbol) const;
    Converter getUnitConvertFunctionTo(const QString& symbol) const;
    double getUnitConvertFactorToSI() const { return _unit->factor(); }
    double getUnitConvertFactorFromSI() const { return 1 / _unit->factor(); }
    /// Empty when there is none.
    Converter getUserUnitToDefaultUnitConverter() const;
    Converter getDefaultUnitToUserUnitConverter() const;

    void setColor(Rgb color);
    /// Until the next hover or drag ends.
    void applyColor(Rgb color);
    /// Only the label itself sets its text, which is HTML.
    void setText(const QString&) override {}
    void setIsEnabled(bool isEnabled) override;
    /// Underlines the text. A label that is neither editable nor configurable ignores touches.
    bool isEditable() const;
    void setIsEditable(bool isEditable);

    /// Opens the keypad or, while input is disabled, the choice of units. Another label's closes first.
    void edit();

    bool keepsDrags() const override { return _isDragging && isInputEnabled; }
    /// Adds value.
    const PropertyTable& properties() const override;

    Rgb hoverColor = 0x264367;
    QString NaNSymbol = "-";
    QString infinitySymbol = "∞";
    /// The unit and the notation may be changed.
    bool isConfigurable = true;
    /// The value may be changed.
    bool isInputEnabled = true;
    bool draggingIsEnabled = true;
    int editAfterTapCounts = 1;

    // The editor.
    bool showInputBorder = true;
    bool showInputKeyboard = false;
    double inputPaddingLeft = 0, inputPaddingRight = 0, inputPaddingTop = 0, inputPaddingBottom = 0;
    double minInputWidth = Unset, maxInputWidth = Unset;
    /// Also decides whether the panels offer scientific notation.
    bool showScientificNotationKey = true;
    bool showExponentKey = true;
    bool showOptionsKey = true;
    /// The symbols that the panels leave out.
    QStringList filterUnits;
    /// Runs when the input closes, whether or not its entry was applied.
    Callback<> callbackInputEnd;

protected:
    void initialize() override;
    void onDispose() override;

private:
    friend class UnitEditor;

    /// What the text was made from.
    struct Rendering {
        double value;
        const Unit* unit;
        bool isScientific;
        int minFractionDigits, maxFractionDigits;
        bool operator==(const Rendering&) const = default;
    };

    // unit_label.cpp: the value and its text.
    double convert(double value, const Ref<Unit>& from, const Ref<Unit>& to) const;
    double valueInDisplayUnit() const { return convert(_value, _defaultUnit, _unit); }
    void validateValue(double userValue);
    void checkValueLimits();
    void definePrecision(const QString& numberText);
    int boundedDigits(int count) const;
    void renderValue();
    void renderAfresh();
    QString getStringRepresentation();
    QString getFormattedValue();
    void alignLine();

    // unit_label_input.cpp: touches, the wheel and typed entries.
    void onTouch(const display::TouchEvent& event);
    void beginHover();
    void endHover();
    void beginDrag();
    void onDrag(QPointF movement);
    void onDragStop();
    void onMouseWheel(int delta);
    void stopWheel();
    void restoreScrolling();
    void setCursor(const QString& name);
    void incrementValueBy(int steps);
    void rememberStartingValue();
    void checkFinalValue();
    /// A malformed entry changes nothing.
    void applyEntry(QString entry);
    void applyNumber(const QString& number, const Ref<Unit>& unit);
    void applyExpression(const QString& text);

    QString _magnitude;
    Units _availableUnits;
    Ref<Unit> _defaultUnit;
    Ref<Unit> _unit;
    double _value = 0;
    double _userValue = 0;
    double _minimum = Unset;
    double _maximum = Unset;

    int _precision = 0;
    int _minFractionDigits = -1;
    int _maxFractionDigits = 4;
    bool _forceScientificNotation = false;
    /// What the value was typed as, and the most fraction digits in that.
    Ref<MathExp> _expression;
    int _typedFractionDigits = 0;
    /// That of the last scientific text; a drag keeps to it.
    std::optional<int> _fixedExponent;
    std::optional<Rendering> _lastRendering;
    Rgb _defaultColor;
    Ref<display::TiledImage> _underline;

    bool _isDragging = false;
    QPointF _dragOffset;
    Millis _touchStart{};
    std::optional<double> _startingValue;
    Listener _wheelListener;
    /// The container whose wheel is switched off while the pointer is on the label.
    Weak<kit::ScrollContainer> _heldContainer;
    Ref<UnitEditor> _editor;
};

} // namespace lm
