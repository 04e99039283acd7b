#pragma once

#include "controls/buttons/button_event.h"
#include "controls/buttons/lm_button.h"

namespace lm {

/// A coloured text button of dialogs and forms; it raises `ButtonEvent::CLICK`. It grows with its label. Its desktop
/// form is rounded, its mobile form a taller flat rectangle.
class SmallButton : public LMButton {
public:
    /// The least width that the button measures, in pixels; unset for none.
    double defaultWidth() const { return _defaultWidth; }
    void setDefaultWidth(double width);

    void convertToMobileButton() { convert(true); }
    void convertToDesktopButton() { convert(false); }

    void setIsEnabled(bool isEnabled) override;

protected:
    struct Colors {
        Rgb up, down, hover, label;
    };

    /// An unset width is 354 design pixels.
    SmallButton(const QString& label, double width, const Colors& colors);

private:
    void convert(bool toMobile);
    void restyle();

    Colors _colors;
    double _defaultWidth;
    bool _isMobile = false;
};

/// Cancels, refuses or closes.
class SmallRedButton : public SmallButton {
public:
    explicit SmallRedButton(const QString& label = {}, double width = Unset);
};

/// Gives the answer that goes on.
class SmallYellowButton : public SmallButton {
public:
    explicit SmallYellowButton(const QString& label = {}, double width = Unset);
};

class SmallGreenButton : public SmallButton {
public:
    explicit SmallGreenButton(const QString& label = {}, double width = Unset);
};

/// A text button of any colour and a fixed width; it raises `ButtonEvent::CLICK`.
class SmallColoredButton : public LMButton {
public:
    explicit SmallColoredButton(const QString& label = {}, Rgb color = 0xFFAA00, Rgb labelColor = 0x000000,
                                double width = Unset);

    double defaultWidth() const { return _defaultWidth; }
    /// Also sets the width.
    void setDefaultWidth(double width);
    Rgb labelColor() const { return _labelColor; }

private:
    double _defaultWidth = Unset;
    Rgb _labelColor;
};

/// Blue, and white while it is pressed or selected.
class BlueButton : public kit::Button {
protected:
    void construct() override;
    virtual void applyStyle();
};

class TinyButton : public kit::Button {
public:
    /// "yellow", "red" or "green".
    explicit TinyButton(const QString& color);
};

} // namespace lm
