#pragma once

#include "platform/display/sprite.h"

namespace lm {

class IconButton;
class UIKeyboard;
class UnitLabel;

/// The choices of a `UnitLabel`: its display unit and, if it offers that, scientific notation. They take effect at
/// once. The panel builds itself when it reaches the stage.
class UnitPanel : public display::Sprite {
protected:
    UnitPanel(QSizeF size, double padding, UnitLabel& label, Callback<> closeHandler);

    virtual void build();
    /// Where the check box stands, given the bottom of the buttons and the line beneath them.
    virtual double checkTop(double buttonBottom, double separatorTop) const = 0;
    Ref<IconButton> addButton(const QString& icon, Callback<> action);

    const double _padding;

private:
    /// Answers its bottom.
    double addCheck(double top);
    void addUnitList(double top);

    QSizeF _size;
    Weak<UnitLabel> _label;
    Callback<> _closeHandler;
};

/// Takes the place of a keypad, which it hides until its back button is pressed. Add it to the keypad's parent.
class OptionPanel final : public UnitPanel {
public:
    OptionPanel(UIKeyboard& keyboard, UnitLabel& label, Callback<> closeHandler);

private:
    void build() override;
    double checkTop(double buttonBottom, double) const override { return buttonBottom + 6 * _padding; }

    Weak<UIKeyboard> _keyboard;
};

/// Stands alone, for a label whose value cannot be changed.
class ConfigPanel final : public UnitPanel {
public:
    ConfigPanel(double width, double height, UnitLabel& label, Callback<> closeHandler, double padding)
        : UnitPanel({width, height}, padding, label, std::move(closeHandler)) {}

private:
    double checkTop(double, double separatorTop) const override { return separatorTop + 10 * _padding; }
};

} // namespace lm
