#pragma once

#include "drawcanvas/commands/canvas_history.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/mementos/events.h"
#include "drawcanvas/remote/remote_object.h"
#include "foundation/designpatterns/memento.h"
#include "platform/core/global.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"

#include <functional>

namespace lm::drawcanvas {

class BaseRenderCanvas;
class BrushController;
class CanvasActions;
class CanvasHistory;
class CanvasKeyHandler;
class RecordManager;

/// How a recording made on a stage of another size is fitted into this one: scaled to fit, keeping its proportions,
/// and centred. Valid once both reference sides are set.
struct ViewportMetrics {
    double scale = 1;
    double xOffset = 0;
    double yOffset = 0;
    double referenceWidth = std::numeric_limits<double>::quiet_NaN();
    double referenceHeight = std::numeric_limits<double>::quiet_NaN();
    bool isValid() const { return !std::isnan(referenceWidth) && !std::isnan(referenceHeight); }
};

/// The drawing surface: a background, the render canvas above it, and the drawing overlay's shape containers on top.
/// It makes and wires the parts of the drawing canvas (the entry point, the recorder, its own history of 10 levels,
/// the actions and shortcuts, the pointer and the brush); they are process-wide, bound to this one root, and end
/// with its disposal. Only one root exists at a time.
///
/// Its own setters, `clear` and `position` serve the overlay's settings and state: they are neither recorded nor sent.
/// Everything the user does goes as a command through `action()` or the brush.
class DrawCanvas : public display::Sprite, public IRemoteObject, public IOriginator, public ICanvasHistoryHolder {
public:
    /// The factor of the canvas's UI-sized lengths (brush limits, the remote pointer); the overlay sets it first.
    static inline Global<double>& UI_SCALE = canvasUiScale;
    /// Renders the whole 2D stage into a picture; a host may replace it. Cleared when a canvas is disposed.
    static inline Global<std::function<QImage()>> drawToBitmapData;

    DrawCanvas(int size = 2048, const QString& id = "main");

    QString remoteId() const override { return _remoteId; }
    QString id() const override { return _remoteId; }
    void setId(const QString&) override {}
    const QString& canvasId() const { return _canvasId; }
    int canvasSize() const { return _canvasSize; }

    BaseRenderCanvas* canvas() const { return _renderCanvas.get(); }
    RecordManager* recorder() const { return _recorder.get(); }
    BrushController* brush() const { return _brush.get(); }
    CanvasActions* action() const { return _actions.get(); }
    CanvasKeyHandler* keyHandler() const { return _keyHandler.get(); }
    display::Quad* background() const { return _background.get(); }
    bool isKeyHandlerEnabled() const;
    void setIsKeyHandlerEnabled(bool enabled);

    /// The current history: the own one, or a recording's.
    CanvasHistory* history() const override { return _history.get(); }
    void setHistory(CanvasHistory* history);
    CanvasHistory* ownHistory() const { return _ownHistory.get(); }
    bool useHistory() const { return _useHistory; }
    void setUseHistory(bool use);

    std::uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::uint32_t color);
    void showBackground();
    void hideBackground();
    bool isDrawEnabled() const { return _isDrawEnabled; }
    void setIsDrawEnabled(bool enabled);

    std::uint32_t brushColor() const;
    void setBrushColor(std::uint32_t color);
    double brushAlpha() const;
    void setBrushAlpha(double alpha);
    double brushSize() const;
    void setBrushSize(double size);
    double brushSizeFactor() const;
    void setBrushSizeFactor(double factor);
    void setBrushMode();
    void setEraseMode();

    /// Replaces the render canvas, which clears the drawing.
    void createCanvas(bool useBitmapRenderCanvas = false);
    QImage getBitmapData(bool renderVisibleArea = true, std::optional<QRectF> rectangle = {});

    void setViewPortSizeReference(double width, double height);
    /// Forgets the reference and realigns the render canvas and the shape containers with the plain view.
    void resetViewportReference();
    void updateViewport();
    const ViewportMetrics& viewport() const { return _viewport; }
    double contentScale() const { return _viewport.scale; }
    double contentXOffset() const { return _viewport.xOffset; }
    double contentYOffset() const { return _viewport.yOffset; }

    /// Clears the render canvas and the current history (disposing its commands when asked, which also unloads a
    /// finished recording). A stroke that is open is ended first.
    void clear(bool disposeStoredCommandsAndRecords);
    void playRecording();
    void restoreOriginalHistory();

    bool isStopped() const;
    bool isPaused() const;
    bool isPlaying() const;
    Millis position() const;
    void setPosition(Millis position);

    Ref<IMemento> getMemento(std::optional<QRectF> region = {}) override;
    void restoreFromMemento(const Ref<IMemento>& memento) override;

    void addChildAt(Ref<display::DisplayObject> child, int index) override;

protected:
    void construct() override;
    void onDispose() override;

private:
    void listenToHistory(CanvasHistory& history);
    void onHistoryEvent(Event& event);
    void onStageResize();
    void onAddedToStage();
    void alignShapeContainers();

    QString _canvasId;
    QString _remoteId;
    int _canvasSize;
    Ref<BrushController> _brush;
    Ref<BaseRenderCanvas> _renderCanvas;
    Weak<CanvasHistory> _history;
    Ref<CanvasHistory> _ownHistory;
    bool _useHistory = true;
    Ref<CanvasActions> _actions;
    Ref<display::Quad> _background;
    std::uint32_t _backgroundColor = 0xFFFFFF;
    bool _isDrawEnabled = true;
    Ref<RecordManager> _recorder;
    Ref<CanvasKeyHandler> _keyHandler;
    ViewportMetrics _viewport;
    bool _hasViewport = false;
};

} // namespace lm::drawcanvas
