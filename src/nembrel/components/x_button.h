#pragma once

#include "nembrel/graphics/graphic.h"
#include "nembrel/text_format.h"
#include "platform/core/global.h"
#include "platform/display/simple_button.h"
#include "platform/display/text/text_field.h"
#include "platform/display/vector_sprite.h"

namespace lm::nembrel {

class XButton;

/// One state of an `XButton`: its shape drawn on its own surface, and the label clipped to that shape above it. Its
/// width and height are the stored size only: writing them neither draws nor scales.
class ButtonCell : public display::VectorSprite {
public:
    ButtonCell(XButton& button, Rgb background, Rgb line, unsigned width, unsigned height, unsigned radius,
               const TextFormat& format);

    /// Clears, styles the shape for the button's mode, places the label and draws.
    void redraw();
    void setLabel(const QString& text);
    /// Applies a format to the label, without placing it again.
    void applyFormat(const TextFormat& format);
    const TextFormat& format() const { return _format; }

    const Ref<FilledGraphic>& shape() const { return _shape; }
    void setShape(Ref<FilledGraphic> shape) { _shape = std::move(shape); }
    const Ref<display::TextField>& labelField() const { return _label; }

    unsigned storedWidth() const { return _width; }
    unsigned storedHeight() const { return _height; }
    void setStoredWidth(unsigned width) { _width = width; }
    void setStoredHeight(unsigned height) { _height = height; }

protected:
    void construct() override;

private:
    void placeLabel();
    void clipLabelToShape();
    void sizeShape();

    Weak<XButton> _button;
    unsigned _width, _height;
    Ref<FilledGraphic> _shape;
    Ref<display::VectorSprite> _mask;
    Ref<display::TextField> _label;
    TextFormat _format;
    /// The format as built, before any underline of the text-only mode.
    bool _isUnderlined = false;
};

/// A label button of four vector states (up, over, down and the hit area), which can also show its label alone and
/// be dragged within bounds. The class-wide colours are read when a button is built.
class XButton : public display::SimpleButton {
public:
    static inline Global<Rgb> BACKGROUND_COLOR_UP{[] { return Rgb(0xF2F2F2); }};
    static inline Global<Rgb> BACKGROUND_COLOR_OVER{[] { return Rgb(0xFFFFFF); }};
    static inline Global<Rgb> BACKGROUND_COLOR_DOWN{[] { return Rgb(0xF2F2F2); }};
    static inline Global<Rgb> LINE_COLOR_UP{[] { return Rgb(0xFFFFFF); }};
    static inline Global<Rgb> LINE_COLOR_OVER{[] { return Rgb(0xFFFFFF); }};
    static inline Global<Rgb> LINE_COLOR_DOWN{[] { return Rgb(0xFFFFFF); }};

    explicit XButton(const QString& label = {}, unsigned width = 100, unsigned height = 20, unsigned radius = 5);

    /// The first label format; each cell copies it when the button is built.
    TextFormat textformat{.font = "Arial"};
    /// Free for the caller.
    Value data;

    const QString& label() const { return _label; }
    void setLabel(const QString& text);
    void redraw();
    bool onlyText() const { return _onlyText; }
    void setOnlyText(bool onlyText);
    double textWidth() const;
    double textHeight() const;

    /// The stored size of the up state, not what is seen.
    double width() const override;
    double height() const override;
    void setWidth(double width) override;
    void setHeight(double height) override;
    /// −1 keeps that side.
    void setSize(double width, double height) override;

    void setUpState(Ref<FilledGraphic> shape);
    void setOverState(Ref<FilledGraphic> shape);
    void setDownState(Ref<FilledGraphic> shape);

    void setFont(const QString& font);
    void setFontSize(double size);
    void setFontColor(Rgb color);
    TextFormat textFormatUpState() const { return cell(0).format(); }
    TextFormat textFormatOverState() const { return cell(1).format(); }
    TextFormat textFormatDownState() const { return cell(2).format(); }
    void setTextFormatUpState(const TextFormat& format) { cell(0).applyFormat(format); }
    void setTextFormatOverState(const TextFormat& format) { cell(1).applyFormat(format); }
    void setTextFormatDownState(const TextFormat& format) { cell(2).applyFormat(format); }

    void setLineColor(Rgb color);
    double lineColorUpState() const { return cell(0).shape()->lineColor(); }
    double lineColorOverState() const { return cell(1).shape()->lineColor(); }
    double lineColorDownState() const { return cell(2).shape()->lineColor(); }
    void setLineColorUpState(Rgb color) { setStateLine(0, color); }
    void setLineColorOverState(Rgb color) { setStateLine(1, color); }
    void setLineColorDownState(Rgb color) { setStateLine(2, color); }
    void setBackgroundColor(Rgb color);
    double backgroundColorUpState() const { return cell(0).shape()->backgroundColor(); }
    double backgroundColorOverState() const { return cell(1).shape()->backgroundColor(); }
    double backgroundColorDownState() const { return cell(2).shape()->backgroundColor(); }
    void setBackgroundColorUpState(Rgb color) { setStateBackground(0, color); }
    void setBackgroundColorOverState(Rgb color) { setStateBackground(1, color); }
    void setBackgroundColorDownState(Rgb color) { setStateBackground(2, color); }
    /// Every cell must hold a `Box`; throws otherwise.
    void setCornerRadius(double radius);

    /// Follows the pointer each frame, within `bounds` of the parent's space, until a release anywhere or `stopDrag`.
    void startDrag(bool lockCenter = false, const std::optional<QRectF>& bounds = {});
    void stopDrag();
    bool isDragging() const { return _isDragging; }

    ButtonCell& cell(int index) const { return *_cells[index]; }

protected:
    void construct() override;

private:
    void setStateLine(int index, Rgb color);
    void setStateBackground(int index, Rgb color);
    void followPointer();

    QString _label;
    bool _onlyText = false;
    std::array<Ref<ButtonCell>, 4> _cells;
    unsigned _initialWidth, _initialHeight, _radius;
    QPointF _grab;
    std::optional<QRectF> _limits;
    bool _isDragging = false;
    Listener _frameListener, _releaseListener;
};

} // namespace lm::nembrel
