#pragma once

#include "foundation/globals/globals.h"

namespace lm {

/// How a control's tooltip looks and what it says. Each control keeps its own copy: clone a shared template.
class ToolTipProperties {
public:
    enum Alignment {
        ALIGN_AUTO,
        ALIGN_NONE,
        ALIGN_TOP,
        ALIGN_TOP_LEFT,
        ALIGN_TOP_RIGHT,
        ALIGN_LEFT,
        ALIGN_LEFT_TOP,
        ALIGN_LEFT_BOTTOM,
        ALIGN_RIGHT,
        ALIGN_RIGHT_TOP,
        ALIGN_RIGHT_BOTTOM,
        ALIGN_BOTTOM,
        ALIGN_BOTTOM_LEFT,
        ALIGN_BOTTOM_RIGHT,
    };
    enum Animation { ANIMATE_AUTO, ANIMATE_NONE, ANIMATE_FADE, ANIMATE_SLIDE };

    /// Splits a text into what is shown and what is spoken. An empty text changes nothing.
    void setTooltip(const QString& text);
    /// The text without its speech tags.
    const QString& tooltipLabel() const { return _label; }
    /// The speech tags, whole, or else the label.
    const QString& tooltipSpeech() const { return _speech; }

    /// Paddings are cut to whole numbers.
    void setPadding(double padding) { paddingTop = paddingRight = paddingBottom = paddingLeft = toInt(padding); }
    void setPaddingVertical(double padding) { paddingTop = paddingBottom = toInt(padding); }
    void setPaddingHorizontal(double padding) { paddingLeft = paddingRight = toInt(padding); }
    double backgroundCornerRadius() const { return backgroundCornerRadiusTopLeft; }
    void setBackgroundCornerRadius(double radius);

    /// Everything but the texts.
    Ref<ToolTipProperties> clone() const;

    Alignment align = ALIGN_AUTO;
    Animation animation = ANIMATE_AUTO;
    int offsetX = 0;
    int offsetY = 0;
    Millis showDelay = 1500ms;
    Millis showDuration = 8000ms;
    /// The length of the show animation, in seconds.
    double animtationSpeed = 0.3;
    Rgb backgroundColor = 0x000000;
    double backgroundAlpha = 0.8;
    double fontSize = 34 * uiScale();
    Rgb fontColor = 0xFFFFFF;
    int paddingTop = toInt(20 * uiScale());
    int paddingRight = paddingTop;
    int paddingBottom = paddingTop;
    int paddingLeft = paddingTop;
    double backgroundCornerRadiusTopLeft = 0;
    double backgroundCornerRadiusTopRight = 0;
    double backgroundCornerRadiusBottomLeft = 0;
    double backgroundCornerRadiusBottomRight = 0;

private:
    QString _label;
    QString _speech;
};

} // namespace lm
