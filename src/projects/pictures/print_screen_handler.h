#pragma once

#include "platform/display/input/mouse_event.h"

namespace lm {

namespace display {
class Shape;
class Sprite;
} // namespace display
namespace kit {
class FocusManager;
}

/// The selection tool: a dimmed area over everything else, with a clear frame that the user moves and resizes. Over the
/// whole stage it has a bar whose button takes the picture and saves it; a selection that the window no longer shows
/// is no picture, and the button puts it back in view instead. Over an area it only selects.
///
/// One tool is open at a time, and it holds itself until it closes. Gestures rest meanwhile, and the keys are the
/// tool's: Tab goes round its buttons alone, and Escape closes it and nothing else.
class PrintScreenHandler final : public Object {
public:
    /// Does nothing while a tool is open.
    static void makeScreenShot();
    /// Answers the open tool, which is an older one, unchanged, if there was one. `ratio` is width to height; NaN and 0
    /// leave it free.
    static Ref<PrintScreenHandler> captureImageInArea(const QRectF& area, double ratio);
    /// The open tool, or null.
    static PrintScreenHandler* instance();

    /// Without an area it is the tool for the whole stage.
    PrintScreenHandler(const std::optional<QRectF>& area, double ratio);

    /// An area's selection moves along with it.
    void updateBounds(const QRectF& bounds);
    /// Centred, and half as wide as the area (or the stage).
    void resetSelection();
    /// From the area's top left corner. It can still be read after closing.
    QRectF selectionArea() const { return _selection.translated(-_bounds.topLeft()); }

    void close();
    void hide();
    void show();

private:
    class ControlPanel;

    void construct() override;
    void onDispose() override;
    void addHandle(Qt::Edges corner);
    void onPress(const display::MouseEvent& event);
    void moveSelection(QPointF step);
    void moveCorner(Qt::Edges corner, QPointF target);
    void draw();
    void leave();
    void takePicture();

    bool _isFullStage;
    double _ratio;
    QRectF _bounds;
    QRectF _selection;
    Ref<display::Sprite> _overlay;
    Ref<display::Shape> _shade;
    Ref<kit::FocusManager> _keys;
    std::vector<std::pair<Qt::Edges, Ref<display::DisplayObject>>> _handles;
    /// Takes the pointer's positions while a drag lasts.
    Callback<QPointF> _drag;
};

} // namespace lm
