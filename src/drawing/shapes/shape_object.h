#pragma once

#include "drawcanvas/remote/remote_object.h"
#include "drawing/shapes/shape_mementos.h"
#include "foundation/util/color.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/kit/buttons/button.h"

namespace lm {
class TextureManager;
}
namespace lm::display {
class Image;
class TouchEvent;
struct Touch;
} // namespace lm::display

namespace lm::drawing {

class ToolbarColorPickerComponent;

/// The base of the editable line, rectangle and ellipse on the drawing canvas. It never changes itself for good: every
/// gesture step, dot drag, colour edit and removal is a shape command through the canvas's entry point, so the view,
/// the undo history, recordings and a peer all see the same changes. While a finger moves, each step is a command that
/// cannot be undone; when it lifts, one undoable command holds the whole gesture.
///
/// Whoever builds a shape completes it in this order: id, canvas id, first memento restored, that memento as the
/// baseline (`setActualSettings`), then a new `ShapeContainer` on the canvas. Commits need that baseline.
class ShapeObject : public display::Sprite, public IOriginator, public drawcanvas::IRemoteObject {
public:
    /// The colour callout's thickness slider spans 0 to this; set by every shape construction.
    static inline double MAX_LINE_THICKNESS = 20;
    static double MIN_WIDTH();
    static double MIN_HEIGHT();

    ShapeObject();

    QString id() const override { return _id; }
    /// Takes the id over from whatever held it, and leaves the old one.
    void setId(const QString& id) override;
    QString remoteId() const override { return _id; }
    /// The type name; every concrete shape names its own.
    virtual QString type() const;
    const QString& canvasId() const { return _canvasId; }
    void setCanvasId(const QString& id) { _canvasId = id; }

    /// A clone of the baseline, the last committed state; null before there is one.
    Ref<ShapeMemento> actualSettings() const;
    void setActualSettings(Ref<ShapeMemento> settings) { _actualSettings = std::move(settings); }

    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    Ref<ShapeMemento> shapeMemento() { return as<ShapeMemento>(getMemento()); }
    void restoreFromMemento(const Ref<IMemento>&) override {}
    /// `type`, `id` and the plain form of a fresh memento.
    Value serialize() override;
    /// Takes `id` and restores from `memento`; the baseline stays.
    void deserialize(const Value& form) override;

    /// The shape keeps the very object it is given and draws again.
    Color& fillColor() { return _fillColor; }
    void setFillColor(const Color& color);
    Color& lineColor() { return _lineColor; }
    void setLineColor(const Color& color);
    double lineThickness() const { return _lineThickness; }
    void setLineThickness(double thickness);
    /// Whole numbers: fractions are cut towards zero.
    int shapeWidth() const;
    void setShapeWidth(double width);
    int shapeHeight() const;
    void setShapeHeight(double height);
    double shapeRotation() const { return _shapeRotation; }
    void setShapeRotation(double radians);
    double minWidth() const { return _minWidth; }
    double maxWidth() const { return _maxWidth; }
    double minHeight() const { return _minHeight; }
    double maxHeight() const { return _maxHeight; }
    void setSizeLimits(double minWidth, double maxWidth, double minHeight, double maxHeight);

    bool isEditMode() const { return _editModus; }
    display::Shape& body() const { return *_shape; }

    /// Removes the shape from its parent and disposes it.
    void destroy();
    /// Runs the delete command for this shape.
    virtual void deleteMe();
    /// Commits a state: an undoable one equal to the baseline is skipped.
    virtual void applyTransformation(const Ref<ShapeMemento>& settings, bool undoable);

    virtual void showControls();
    virtual void removeControls();

protected:
    void construct() override;
    void onDispose() override;

    virtual void onStage();
    virtual void onTouch(display::TouchEvent& event);
    virtual void onScale(double fx, double fy);
    virtual void onMove(double x, double y);
    virtual void onRotate(double rotation);
    virtual void onStageTouch(display::TouchEvent& event);
    void openColorPickerCallout(display::DisplayObject& target, Color& color, double lineThickness = -1);
    virtual void onSelectedColor(display::DisplayObject&, const Color&, double) {}
    virtual void onCloseColorPicker();
    virtual bool canRemoveControls(const display::Touch&) { return true; }
    virtual void draw() {}
    /// Draws when a memento or a setter changed something.
    void redraw() { draw(); }

    TextureManager& textures() const { return *_textureManager; }

    Ref<display::Shape> _shape;
    Color _fillColor{0x708FAB};
    Color _lineColor{0x344A5E};
    double _lineThickness;
    double _shapeHeight;
    double _shapeWidth;
    double _shapeRotation = 0;
    bool _moveEnabled = true;
    bool _rotateEnabled = true;
    bool _scaleEnabled = true;
    bool _hasMoved = false;
    Ref<TextureManager> _textureManager;
    bool _editModus = false;
    double _minWidth, _maxWidth, _minHeight, _maxHeight;
    Ref<ShapeMemento> _actualSettings;
    QString _canvasId;
    QString _id;
};

/// A drag handle of a shape's controls: the image "drag-dot" centred on its origin. One moved touch moves it in the
/// shape's frame and calls the move handler; the end of a touch calls the release handler.
class ControlDot final : public display::Sprite {
public:
    using MoveHandler = Callback<ControlDot*, double, double>;
    using ReleaseHandler = Callback<ControlDot*>;

    /// The handlers belong to the shape that holds the dot and end with it.
    ControlDot(MoveHandler onMove, ReleaseHandler onRelease);
    bool isHovering(const display::Touch& touch) const;

protected:
    void construct() override;
    void onDispose() override;

private:
    void onTouch(display::TouchEvent& event);

    MoveHandler _onMove;
    ReleaseHandler _onRelease;
    Ref<TextureManager> _textures;
};

/// The remove control of a shape; its trigger is the removal.
class ButtonRemoveShape final : public kit::Button {
public:
    ButtonRemoveShape();

protected:
    void onDispose() override;

private:
    Ref<TextureManager> _textures;
};

/// A colour control of a shape: a round skin with a dot in the colour that it edits.
class ButtonShapeColor final : public kit::Button {
public:
    ButtonShapeColor();
    void setColor(Rgb color);

protected:
    void construct() override;
    void onDispose() override;

private:
    Ref<TextureManager> _textures;
    Ref<display::Image> _dot;
};

} // namespace lm::drawing
