#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/numbers.h"
#include "platform/core/value.h"

#include <QPainterPath>

namespace lm::display {
class DisplayObject;
}

namespace lm::nembrel {

/// Announces that one style value of a shape changed, so that its owner can draw it again.
class GraphicEvent : public Event {
public:
    static constexpr EventType<GraphicEvent> UPDATE{"graphic_update"};

    explicit GraphicEvent(QString changedProperty) : Event(UPDATE), _changedProperty(std::move(changedProperty)) {}
    const QString& changedProperty() const { return _changedProperty; }
    GraphicEvent clone() const { return GraphicEvent(_changedProperty); }

private:
    QString _changedProperty;
};

/// Width, height and corner radius, for boxes.
struct Dimension {
    int width = 0;
    int height = 0;
    int radius = 0;
};

/// Everything a shape knows about its look. Whole numbers are cut toward zero when stored; reals are NaN while unset.
struct GraphicProperties {
    QString type;
    int x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int dashWidth = 0, dashSpace = 0;
    int width = 0, height = 0;
    int lineThickness = 0;
    double lineColor = NaN, lineAlpha = NaN, backgroundColor = NaN, backgroundAlpha = NaN;
    int radius = 0, topLeftRadius = 0, topRightRadius = 0, bottomLeftRadius = 0, bottomRightRadius = 0;
    bool showLines = true, showBackground = true, drawGradient = false, pixelHinting = true;
    QString gradientFillType = "linear";
    int gradientColor1 = -1, gradientColor2 = -1, gradientRotation = 0;
    int gradientXOffset = 0, gradientYOffset = 0, gradientWidth = -1, gradientHeight = -1;
};

/// A figure with its stroke and fill, which `draw` adds to a target's drawing surface (a `VectorSprite` or a
/// `Shape`) without clearing it. One shape may be drawn onto many targets. A shape never draws by itself: each style
/// change raises GraphicEvent::UPDATE, and the owner clears its target and draws again.
class Graphic : public EventDispatcher {
public:
    Graphic() = default;

    virtual void draw(display::DisplayObject& target);
    virtual QString toString() const { return "nembrel.graphics.Graphic"; }

    int x() const { return _p.x; }
    void setX(double x) { _p.x = whole(x); }
    int y() const { return _p.y; }
    void setY(double y) { _p.y = whole(y); }
    void showLines(bool show);
    void showBackground(bool show);
    int lineThickness() const { return _p.lineThickness; }
    void setLineThickness(double thickness);
    double lineColor() const { return _p.lineColor; }
    void setLineColor(double color);
    double lineAlpha() const { return _p.lineAlpha; }
    void setLineAlpha(double alpha);
    bool pixelHinting() const { return _p.pixelHinting; }
    void setPixelHinting(bool hinting);

    /// The live record.
    GraphicProperties& getInfos() { return _p; }
    const GraphicProperties& getInfos() const { return _p; }

    /// Cuts toward zero; NaN and infinities give 0.
    static int whole(double value);

protected:
    /// Whether the target carries a drawing surface; prints a debug line when it does not.
    static bool checkObject(const display::DisplayObject& target);
    /// The stroke (none when lines are off) and the fill (none when the background is off).
    QPen stroke(bool evenWithoutLines = false) const;
    QBrush fill() const;
    void informListeners(const QString& name);
    /// Stores one style value and tells the listeners which one changed.
    template <class T>
    void restyle(T& field, T value, const QString& name) {
        field = value;
        informListeners(name);
    }
    /// Adds the path to the target's surface; with pixel hinting, a stroked path is first put on whole pixels.
    void drawOn(display::DisplayObject& target, const QPainterPath& path, const QBrush& brush, const QPen& pen) const;

    GraphicProperties _p;
};

/// A shape with a size, a background and a gradient. Plain, it draws nothing: an empty look.
class FilledGraphic : public Graphic {
public:
    FilledGraphic() = default;

    int width() const { return _p.width; }
    void setWidth(double width);
    int height() const { return _p.height; }
    void setHeight(double height);
    double backgroundColor() const { return _p.backgroundColor; }
    void setBackgroundColor(double color);
    double backgroundAlpha() const { return _p.backgroundAlpha; }
    void setBackgroundAlpha(double alpha);

    /// The gradient's settings change silently. A colour of −1 is the background colour (the first) or the first's
    /// complement (the second); a size of −1 is the shape's.
    bool drawGradient() const { return _p.drawGradient; }
    void setDrawGradient(bool on) { _p.drawGradient = on; }
    const QString& gradientFillType() const { return _p.gradientFillType; }
    void setGradientFillType(const QString& type) { _p.gradientFillType = type; }
    int gradientColor1() const { return _p.gradientColor1; }
    void setGradientColor1(double color) { _p.gradientColor1 = whole(color); }
    int gradientColor2() const { return _p.gradientColor2; }
    void setGradientColor2(double color) { _p.gradientColor2 = whole(color); }
    int gradientRotation() const { return _p.gradientRotation; }
    void setGradientRotation(double degrees) { _p.gradientRotation = whole(degrees); }
    int gradientXOffset() const { return _p.gradientXOffset; }
    void setGradientXOffset(double x) { _p.gradientXOffset = whole(x); }
    int gradientYOffset() const { return _p.gradientYOffset; }
    void setGradientYOffset(double y) { _p.gradientYOffset = whole(y); }
    int gradientWidth() const { return _p.gradientWidth; }
    void setGradientWidth(double width) { _p.gradientWidth = whole(width); }
    int gradientHeight() const { return _p.gradientHeight; }
    void setGradientHeight(double height) { _p.gradientHeight = whole(height); }

    /// By the names of the record, for skins: every numeric or switch field a box can take.
    const PropertyTable& properties() const override;

protected:
    /// A figure of the kind named, with that size, stroke and background.
    FilledGraphic(const QString& type, double width, double height, double lineThickness, double lineColor,
                  double lineAlpha, double backgroundColor, double backgroundAlpha);
};

class Box : public FilledGraphic {
public:
    explicit Box(double width = 100, double height = 100, double lineThickness = 0, double lineColor = 0x666666,
                 double lineAlpha = 1, double backgroundColor = 0x999999, double backgroundAlpha = 1,
                 double radius = 0);

    static Ref<Box> fromRectangle(const QRectF& rect);

    void draw(display::DisplayObject& target) override;
    QString toString() const override { return "nembrel.graphics.Box"; }

    /// The common radius as last set; setting it sets all four corners.
    int radius() const { return _p.radius; }
    void setRadius(double radius);
    int topLeftRadius() const { return _p.topLeftRadius; }
    void setTopLeftRadius(double radius);
    int topRightRadius() const { return _p.topRightRadius; }
    void setTopRightRadius(double radius);
    int bottomLeftRadius() const { return _p.bottomLeftRadius; }
    void setBottomLeftRadius(double radius);
    int bottomRightRadius() const { return _p.bottomRightRadius; }
    void setBottomRightRadius(double radius);

    void setDimension(const Dimension& dimension);
    Dimension getDimension() const { return {_p.width, _p.height, _p.radius}; }

    const PropertyTable& properties() const override;
};

class Ellipse : public FilledGraphic {
public:
    explicit Ellipse(double width = 100, double height = 100, double lineThickness = 0, double lineColor = 0x666666,
                     double lineAlpha = 1, double backgroundColor = 0x999999, double backgroundAlpha = 1);

    void draw(display::DisplayObject& target) override;
    QString toString() const override { return "nembrel.graphics.Ellipse"; }
};

/// An ellipse of equal sides. Its `radius` is the side of its box, so a circle of radius 100 is 100 across, and `point`
/// is the box's corner, not the centre.
class Circle : public Ellipse {
public:
    explicit Circle(double radius = 100, double lineThickness = 0, double lineColor = 0x666666, double lineAlpha = 1,
                    double backgroundColor = 0x999999, double backgroundAlpha = 1);

    QString toString() const override { return "nembrel.graphics.Circle"; }
    int radius() const { return _p.width; }
    void setRadius(double radius);
    QPointF point() const { return QPointF(_p.x, _p.y); }
};

/// A straight line, dashed (5 on, 3 off) unless a dash value is 0.
class Line : public Graphic {
public:
    explicit Line(double x1 = 0, double y1 = 0, double x2 = 100, double y2 = 100, double lineThickness = 0,
                  double lineColor = 0x666666, double lineAlpha = 1, double dashWidth = 5, double dashSpace = 3);

    void draw(display::DisplayObject& target) override;
    QString toString() const override { return "nembrel.graphics.Line"; }

    int x1() const { return _p.x1; }
    void setX1(double value);
    int y1() const { return _p.y1; }
    void setY1(double value);
    int x2() const { return _p.x2; }
    void setX2(double value);
    int y2() const { return _p.y2; }
    void setY2(double value);
    int dashWidth() const { return _p.dashWidth; }
    void setDashWidth(double value);
    int dashSpace() const { return _p.dashSpace; }
    void setDashSpace(double value);

    /// The dashes that `draw` strokes, as pairs of end points.
    std::vector<std::pair<QPointF, QPointF>> dashes() const;
};

} // namespace lm::nembrel
