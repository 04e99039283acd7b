#pragma once

#include "foundation/designpatterns/memento.h"
#include "platform/core/value.h"

#include <QPointF>

#include <limits>

namespace lm::drawing {

/// The type names of the editable shapes: each is the class's name, the `type` of its memento and of its plain form,
/// and the `shapeType` of every shape command. Nothing else may be built from a stored or received name.
struct ShapeTypes {
    static inline const QString RECTANGLE = QStringLiteral("RectangleObject");
    static inline const QString ELLIPSE = QStringLiteral("EllipseObject");
    static inline const QString LINE = QStringLiteral("LineObject");
    static bool isShapeType(const QString& name) { return name == RECTANGLE || name == ELLIPSE || name == LINE; }
};

/// A saved state of an editable shape. Commands carry them, the overlay's saved state lists them, and the undoable
/// settings command keeps the one from before. The plain form (`toObject`) leaves out `id` and `type`, and so does
/// `clone`; `equals` compares the plain forms field by field, so a memento holding NaN equals nothing, itself included.
class ShapeMemento : public IMemento {
public:
    static constexpr double Unset = std::numeric_limits<double>::quiet_NaN();

    QString id;
    QString type;

    virtual Value toObject() const { return Value::map(); }
    /// Reads the plain form; a field that is missing or of the wrong kind is left as it is.
    virtual void restoreFromObject(const Value&) {}
    virtual Ref<ShapeMemento> clone() const { return nullptr; }
    virtual bool equals(const ShapeMemento&) const { return false; }

    /// A new memento of the kind that the type name stands for; null for any other name.
    static Ref<ShapeMemento> forType(const QString& type);
    const PropertyTable& properties() const override;
};

/// The rectangle's and the ellipse's saved state: the body's centre, size and turn, and its colours.
class BoxMemento : public ShapeMemento {
public:
    double x = Unset;
    double y = Unset;
    double width = Unset;
    double height = Unset;
    double rotation = Unset;
    std::uint32_t fillColor = 0;
    double fillAlpha = Unset;
    double strokeThickness = Unset;
    std::uint32_t strokeColor = 0;
    double strokeAlpha = Unset;

    Value toObject() const override;
    void restoreFromObject(const Value& form) override;
    bool equals(const ShapeMemento& other) const override;
    const PropertyTable& properties() const override;

protected:
    void copyInto(BoxMemento& copy) const;
};

class RectangleMemento final : public BoxMemento {
public:
    RectangleMemento() { type = QStringLiteral("RectangleObject"); }
    Ref<ShapeMemento> clone() const override;
};

class EllipseMemento final : public BoxMemento {
public:
    EllipseMemento() { type = QStringLiteral("EllipseObject"); }
    Ref<ShapeMemento> clone() const override;
};

/// The line's saved state. Its end points are relative to the line's origin; its rotation is NaN until it is taken
/// from a line, so the first commit after a line is made is never skipped as unchanged.
class LineMemento final : public ShapeMemento {
public:
    LineMemento() { type = QStringLiteral("LineObject"); }

    double x = 0;
    double y = 0;
    double rotation = Unset;
    std::optional<QPointF> from;
    std::optional<QPointF> to;
    std::uint32_t strokeColor = 0;
    double strokeAlpha = Unset;
    double strokeThickness = Unset;

    Value toObject() const override;
    void restoreFromObject(const Value& form) override;
    Ref<ShapeMemento> clone() const override;
    bool equals(const ShapeMemento& other) const override;
    const PropertyTable& properties() const override;
};

/// Registers the AMF3 class aliases of the shape states and of the 2D point.
void registerShapeAliases();

} // namespace lm::drawing
