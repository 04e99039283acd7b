#pragma once

#include "drawing/shapes/shape_object.h"

namespace lm {
class DashedLine;
}
namespace lm::drawcanvas {
class DrawCanvas;
}
namespace lm::display {
class MouseEvent;
}

namespace lm::drawing {

/// The drag that makes a new shape of one kind: a preview follows the pointer on the canvas, and a large enough drag
/// ends in a `CMDNewShape`. There is one per kind at a time; starting another ends the one before without a shape.
class ShapeDrag final : public Object {
public:
    /// Builds the preview from the start and current points in the canvas's coordinates; answers the memento of a drag
    /// that is large enough, or null.
    struct Kind {
        QString type;
        std::function<void(display::Shape& preview, QPointF start, QPointF current, const Color& color)> drawPreview;
        std::function<Ref<ShapeMemento>(QPointF start, QPointF current, const Color& color)> memento;
    };

    ShapeDrag(Kind kind, drawcanvas::DrawCanvas& canvas, const Color& color, QPointF start);
    static void start(const Kind& kind, drawcanvas::DrawCanvas& canvas, const Color& color, QPointF start);
    /// The drag of a kind that is in progress, if any.
    static ShapeDrag* running(const QString& type);

protected:
    void construct() override;
    void onDispose() override;

private:
    void follow(QPointF stagePosition);
    void onMove(display::MouseEvent& event);
    void onRelease(display::MouseEvent& event);

    Kind _kind;
    Weak<drawcanvas::DrawCanvas> _canvas;
    Color _color;
    QPointF _start, _current, _pointer;
    Ref<display::Shape> _preview;
};

/// What the rectangle and the ellipse share: a body centred on the origin, fill and border, a centre mark, a
/// rotation guide, and remove, fill and border buttons.
class BoxShape : public ShapeObject {
public:
    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    void restoreFromMemento(const Ref<IMemento>& memento) override;
    void showControls() override;
    void removeControls() override;

    /// The colours of a new box from the chosen one: a clear fill and a border 40% darker.
    static void newColors(const Color& chosen, Color& fill, Color& border);
    static Ref<ShapeMemento> newMemento(const QString& type, QPointF start, QPointF current, const Color& chosen,
                                        bool addBorder);

    ButtonRemoveShape& btnRemove() const { return *_btnRemove; }
    ButtonShapeColor& btnFillColor() const { return *_btnFillColor; }
    ButtonShapeColor& btnBorderColor() const { return *_btnBorderColor; }
    const std::vector<Ref<ControlDot>>& dots() const { return _dots; }

protected:
    void construct() override;
    void onDispose() override;

    virtual Ref<BoxMemento> emptyMemento() const = 0;
    /// Places the dots for the current state.
    virtual void placeDots() = 0;
    /// The children of the controls in the order in which they are added.
    virtual std::vector<Ref<display::DisplayObject>> controls() = 0;
    bool canRemoveControls(const display::Touch& touch) override;
    void onSelectedColor(display::DisplayObject& target, const Color& color, double lineThickness) override;

    Ref<ControlDot> makeDot(std::function<void(BoxMemento&, double x, double y)> change);
    void placeControls();
    void placeButtons();
    void guard();

    std::vector<Ref<ControlDot>> _dots;
    Ref<display::Image> _centerDot;
    Ref<DashedLine> _rotationLine;
    Ref<ButtonRemoveShape> _btnRemove;
    Ref<ButtonShapeColor> _btnFillColor;
    Ref<ButtonShapeColor> _btnBorderColor;
    std::vector<Ref<kit::Button>> _buttons;
    Weak<display::DisplayObject> _pressed;
    bool _flagDotRelease = false;
};

class RectangleObject final : public BoxShape {
public:
    QString type() const override { return ShapeTypes::RECTANGLE; }
    static void startDrawing(drawcanvas::DrawCanvas& target, const Color& color, QPointF start);

protected:
    void construct() override;
    void draw() override;
    Ref<BoxMemento> emptyMemento() const override { return make<RectangleMemento>(); }
    void placeDots() override;
    std::vector<Ref<display::DisplayObject>> controls() override;

private:
    bool _alignRotationDot = true;
};

class EllipseObject final : public BoxShape {
public:
    QString type() const override { return ShapeTypes::ELLIPSE; }
    static void startDrawing(drawcanvas::DrawCanvas& target, const Color& color, QPointF start);

protected:
    void construct() override;
    void onDispose() override;
    void draw() override;
    Ref<BoxMemento> emptyMemento() const override { return make<EllipseMemento>(); }
    void placeDots() override;
    std::vector<Ref<display::DisplayObject>> controls() override;

private:
    Ref<display::Shape> _stroke;
};

/// A straight bar between two points relative to its origin. It takes touches on a clear band 60 design pixels wide
/// around the bar; its angle always follows its end points.
class LineObject final : public ShapeObject {
public:
    QString type() const override { return ShapeTypes::LINE; }
    static void startDrawing(drawcanvas::DrawCanvas& target, const Color& color, QPointF start);

    QPointF from() const { return _from; }
    QPointF to() const { return _to; }
    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    void restoreFromMemento(const Ref<IMemento>& memento) override;
    void showControls() override;
    void removeControls() override;
    ButtonRemoveShape& btnRemove() const { return *_btnRemove; }
    ButtonShapeColor& btnBorderColor() const { return *_btnBorderColor; }

protected:
    void construct() override;
    void onDispose() override;
    void draw() override;
    bool canRemoveControls(const display::Touch& touch) override;
    void onSelectedColor(display::DisplayObject& target, const Color& color, double lineThickness) override;

private:
    void placeControls();

    QPointF _from{0, 0};
    QPointF _to{100, 0};
    Ref<ControlDot> _dotFrom, _dotTo;
    Ref<ButtonRemoveShape> _btnRemove;
    Ref<ButtonShapeColor> _btnBorderColor;
    bool _flagDotRelease = false;
};

} // namespace lm::drawing
