/*
 * Lays a drawing canvas over the application, with one toolbar for drawing and one for playing
 * back a recorded drawing. `construct()` builds and wires the parts; once the panel is on the
 * stage, `openPanel` opens it for drawing or, in player mode, locked for playback. Toolbar input
 * goes to the canvas mostly through its `action()`, and canvas events come back to update the
 * buttons. `_playbackState` and `_isRemoteControlled` decide whether the canvas may take strokes,
 * so code that enables drawing checks both. The drawing is saved as a panel memento, the brush
 * settings separately through `Config`. `onDispose` gives back the shared things the panel took,
 * such as listeners, busy locks and the menu.
 */
#include "drawing/canvas_panel.h"

#include "controls/widgets/ui_slider.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/feedback/count_down_timer.h"
#include "drawcanvas/actions/canvas_actions.h"
#include "drawcanvas/canvas/render_canvas.h"
#include "drawcanvas/canvas/strategies/strategies.h"
#include "drawcanvas/canvas/vector_render_canvas.h"
#include "drawcanvas/canvas_mouse_pointer.h"
#include "drawcanvas/controllers/brush_controller.h"
#include "drawcanvas/draw_canvas.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/mementos/events.h"
#include "drawcanvas/remote/remote_manager.h"
#include "drawcanvas/shape_container.h"
#include "drawing/cmd/shape_commands.h"
#include "drawing/drawings_toolbar.h"
#include "drawing/shapes/shapes.h"
#include "drawing/toolbar/brush_size_button.h"
#include "drawing/toolbar/color_picker.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "model/config/config.h"
#include "platform/codec/class_aliases.h"
#include "platform/core/errors.h"
#include "platform/core/property_table.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/stage.h"
#include "platform/runtime/window/application.h"
#include "player/buttons/player_time_display.h"
#include "services/lang/message.h"
#include "shell/menubar/lumetra_tab_bar.h"
#include "viewmanager/view_3d_manager.h"

namespace lm::drawing {

using display::TouchEvent;
using display::TouchPhase;
using drawcanvas::DrawCanvasEvent;
using drawcanvas::DrawCanvasNotificationType;

namespace {

// A weak reference, so the global access does not keep a closed panel alive. The panel constructed
// last takes the place.
Weak<CanvasPanel>& current() {
    static Weak<CanvasPanel> panel;
    return panel;
}

constexpr Rgb DefaultColor = 0x003569;
constexpr double DefaultSize = 0.1;

} // namespace

// Names the two stored fields and pairs each with a getter for saving and a setter for loading.
// The table is built once, at the first call, and shared by all mementos.
const PropertyTable& CanvasPanelMemento::properties() const {
    static const PropertyTable table{
        Object::properties(),
        {
            NamedProperty{"renderCanvasMemento",
                          [](const Object& object) {
                              const auto& memento = static_cast<const CanvasPanelMemento&>(object);
                              // Null when the memento was taken from a canvas that is not a vector
                              // one; `restoreFromMemento` then leaves the strokes out.
                              return memento.renderCanvasMemento ? memento.renderCanvasMemento->toValue()
                                                                 : Value(nullptr);
                          },
                          [](Object& object, const Value& value) {
                              static_cast<CanvasPanelMemento&>(object).renderCanvasMemento =
                                  drawcanvas::CanvasMemento::fromValue(value);
                          }},
            NamedProperty{"shapes",
                          [](const Object& object) {
                              std::vector<Value> items;
                              for (const auto& shape : static_cast<const CanvasPanelMemento&>(object).shapes)
                                  items.emplace_back(Ref<Object>(shape));
                              return Value::list(std::move(items));
                          },
                          [](Object& object, const Value& value) {
                              auto& shapes = static_cast<CanvasPanelMemento&>(object).shapes;
                              // Cleared first, so that loading replaces the shapes instead of
                              // appending to them. Items that are not shape mementos are dropped
                              // without an error.
                              shapes.clear();
                              for (const auto& item : value.items())
                                  if (const auto shape = item.asObject<ShapeMemento>())
                                      shapes.push_back(shape);
                          }},
        }};
    return table;
}

// The aliases are the type names inside the encoded data: they must be registered before a saved
// drawing is read, and renaming one would cut off what was stored under it. The shapes' own
// aliases belong here too, since a panel memento contains them.
void registerDrawingAliases() {
    registerShapeAliases();
    codec::registerClassAlias<CanvasPanelMemento>("CanvasPanelMemento");
    codec::registerClassAlias<DrawingsToolbarMemento>("DrawingsToolbarMemento");
}

// --- the overlay ---

CanvasPanel* CanvasPanel::instance() {
    return current().get();
}

CanvasPanel::CanvasPanel(unsigned toolbarLayout, bool isPlayerMode)
    : _layout(toolbarLayout), _isPlayerMode(isPlayerMode) {}

void CanvasPanel::construct() {
    ICanvasPanel::construct();
    current() = this;
    registerDrawingTypes();
    registerDrawingAliases();

    auto strategy = make<drawcanvas::DrawToBMDWith3dRendererStrategy>();
    strategy->renderer = [] {
        try {
            View3DManager::render();
        } catch (const Error&) {
            // No 3D view is there to draw.
        }
    };
    drawcanvas::DrawCanvas::UI_SCALE = uiScale();
    _canvas = addChild(make<drawcanvas::DrawCanvas>(2048));
    _canvas->on(TouchEvent::TOUCH, this, &CanvasPanel::onCanvasTouch);
    _canvas->on(DrawCanvasEvent::ON_HISTORY_EVENT, this, &CanvasPanel::onHistory);
    _canvas->on(DrawCanvasEvent::CLEAR, this, &CanvasPanel::destroyShapes);
    _canvas->on(DrawCanvasEvent::ON_PLAYBACK_START, this, &CanvasPanel::onPlaybackStart);
    _canvas->on(DrawCanvasEvent::ON_PLAYBACK_PAUSE, this, &CanvasPanel::onPlaybackPause);
    _canvas->on(DrawCanvasEvent::ON_PLAYBACK_STOP, this, &CanvasPanel::onPlaybackStop);
    _canvas->on(DrawCanvasEvent::ON_RECORDING_STOP, this, &CanvasPanel::onRecordingStopped);
    if (auto* render = _canvas->canvas())
        render->setDrawToBitmapDataStrategy(strategy);
    // Given to the canvas directly; the toolbar is set to the same colour and size further down.
    // The two places must agree, or the toolbar would show a brush other than the one that draws.
    _canvas->setBrushColor(DefaultColor);
    _canvas->setBrushAlpha(1);
    _canvas->setBrushSizeFactor(DefaultSize);
    if (_layout == DrawingsToolbar::MODULE_DRAWING_TOOLS)
        _canvas->hideBackground();

    _toolbar = make<DrawingsToolbar>(_layout);
    _toolbar->btnUndo().on(kit::Button::TRIGGERED, this, &CanvasPanel::undo);
    _toolbar->btnRedo().on(kit::Button::TRIGGERED, this, &CanvasPanel::redo);
    _toolbar->btnNew().on(kit::Button::TRIGGERED, this, &CanvasPanel::clearCanvas);
    _toolbar->btnRecord().on(kit::Button::TRIGGERED, this, &CanvasPanel::startRecording);
    _toolbar->btnStop().on(kit::Button::TRIGGERED, this, [this] {
        _toolbar->btnStop().stopIconColorBlink();
        stopRecording();
    });
    // A change is also reported when the button is deselected, and only the selection counts here.
    // Freehand drawing is switched off so that a touch starts a shape in `onCanvasTouch` instead
    // of a stroke.
    _toolbar->btnShape().on(kit::Control::CHANGE, this, [this] {
        if (!_toolbar->btnShape().isSelected())
            return;
        _canvas->action()->setDrawDisabled();
        saveToolbarSettings();
    });
    _toolbar->btnBrush().on(kit::Control::CHANGE, this, [this] {
        if (!_toolbar->btnBrush().isSelected())
            return;
        // A locked canvas stays locked: the choice of the pen is kept for when it takes drawing again.
        if (!_playbackState && !_isRemoteControlled)
            _canvas->action()->setDrawEnabled();
        // Any sub-button other than "brush" selects the eraser.
        if (_toolbar->btnBrush().id() == "brush")
            _canvas->action()->setBrushMode();
        else
            _canvas->action()->setEraseMode();
        saveToolbarSettingsLater();
    });
    // Waits for the end of the interaction, so a drag over many sizes leads to one change of the
    // brush and one save.
    _toolbar->btnBrushSize().on(kit::Control::END_INTERACTION, this, [this] {
        _canvas->action()->setBrushSizeFactor(_toolbar->btnBrushSize().value());
        saveToolbarSettings();
    });
    _toolbar->on(ToolbarEventType::ON_COLOR_PICK, this, [this](const Color& color) {
        _canvas->action()->setColor(color.rgb(), color.alpha);
        saveToolbarSettings();
    });
    _toolbar->btnBrushSize().setValue(DefaultSize);
    // There is no history yet; `onHistory` enables these two as soon as the canvas reports steps.
    _toolbar->btnUndo().setIsEnabled(false);
    _toolbar->btnRedo().setIsEnabled(false);
    _toolbar->timeDisplay().setVisible(false);
    Color brush(DefaultColor);
    _toolbar->setColor(brush);
    addChild(_toolbar);

    // Takes the direction of the drawing toolbar, so `fitCanvas` can ask this one alone which edge
    // of the window is occupied.
    _playbackToolbar = make<CanvasAnimationPlaybackToolbar>(_toolbar->direction());
    _playbackToolbar->setVisible(_layout != DrawingsToolbar::MODULE_DRAWING_TOOLS);
    _playbackToolbar->btnPlay().on(kit::Button::TRIGGERED, this, &CanvasPanel::play);
    _playbackToolbar->btnPause().on(kit::Button::TRIGGERED, this, &CanvasPanel::pause);
    _playbackToolbar->btnSave().on(kit::Button::TRIGGERED, this, &CanvasPanel::saveRecording);
    _playbackToolbar->btnDiscard().on(kit::Button::TRIGGERED, this, &CanvasPanel::discard);
    _playbackToolbar->slider().on(kit::Control::BEGIN_INTERACTION, this, &CanvasPanel::onSliderBegin);
    _playbackToolbar->slider().on(kit::Control::CHANGE, this, &CanvasPanel::onSliderChange);
    _playbackToolbar->slider().on(kit::Control::END_INTERACTION, this, &CanvasPanel::onSliderEnd);
    if (_isPlayerMode) {
        _playbackToolbar->btnSave().setVisible(false);
        _playbackToolbar->btnDiscard().setVisible(false);
    }
    addChild(_playbackToolbar);
    _activeToolbar = _isPlayerMode ? static_cast<Toolbar*>(_playbackToolbar.get()) : _toolbar.get();

    // The receiver is shared by the whole program, so it captures no panel but looks up the
    // current one for each message. A message that comes when there is none is dropped.
    CMDCanvasMessage::receiver = [](const Value& message) {
        if (auto* panel = CanvasPanel::instance())
            panel->onRemoteMessage(message);
    };
    registerNotifications();
    // A panel that is already on the stage would wait in vain for the event, so both cases lead to
    // the same method.
    if (stage())
        onAddedToStage();
    else
        once(ADDED_TO_STAGE, this, &CanvasPanel::onAddedToStage);
}

// Every listener here is registered under this panel as its owner, which lets `onDispose` take
// them all off with one call. A listener added without that owner would outlast the panel.
void CanvasPanel::registerNotifications() {
    using DN = DrawCanvasNotificationType;
    // Any stroke or shape marks the drawing as changed; `clearCanvas` takes the mark back.
    for (const auto* name : {&DN::ON_BRUSH_PAINT_START, &DN::ON_BRUSH_PAINT_MOVE, &DN::ON_BRUSH_PAINT_STOP,
                             &DN::ON_SHAPE_CREATED, &DN::ON_SHAPE_TRANFORM})
        NotificationCenter::addEventListener(*name, this, [this] { _isDirty = true; });
    // Existing shapes go down to 30 % opacity while a stroke is being drawn and return to full at
    // its end. A drawing that is playing back leaves them as they are.
    NotificationCenter::addEventListener(NotificationCenter::ON_CANVAS_PANEL_DRAWING_BEGIN, this, [this] {
        if (!_canvas->isPlaying())
            fadeShapes(0.3);
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_CANVAS_PANEL_DRAWING_END, this, [this] {
        if (!_canvas->isPlaying())
            fadeShapes(1);
    });
    NotificationCenter::addEventListener(NotificationCenter::APP_MODULE_WILL_EXIT, this, [this] {
        if (auto* pointer = drawcanvas::CanvasMousePointer::getInstance())
            pointer->hide();
        _canvas->clear(true);
    });
    // These three openings and the three closings below feed one counter. A kind of overlay added
    // to one list must be added to the other, or the keys would stay disabled or return too early.
    for (const auto* name : {&NotificationCenter::ON_OPENED_MODAL, &NotificationCenter::ON_OPENED_CALLOUT,
                             &NotificationCenter::ON_OPENED_BUSY_INDICATOR})
        NotificationCenter::addEventListener(*name, this, &CanvasPanel::onOverlayOpened);
    for (const auto* name : {&NotificationCenter::ON_CLOSED_MODAL, &NotificationCenter::ON_CLOSED_CALLOUT,
                             &NotificationCenter::ON_CLOSED_BUSY_INDICATOR})
        NotificationCenter::addEventListener(*name, this, &CanvasPanel::onOverlayClosed);
    NotificationCenter::addEventListener(DN::ON_RECORDING_PARSE_END, this, &CanvasPanel::onRecordingParsed);
    // Releases the lock that belongs to the end of a recording once the audio data has been
    // generated; `onDispose` releases it if the panel goes before that.
    NotificationCenter::addEventListener(NotificationCenter::ON_GENERATED_AUDIO_DATA, this,
                                         [] { BusyIndicator::unlockAndHide(RecordEndLock); });
    NotificationCenter::addEventListener(NotificationCenter::RC_START_SERVER, this, &CanvasPanel::onConnected);
    NotificationCenter::addEventListener(NotificationCenter::RC_ON_CONNECTION_SUCCESS, this, &CanvasPanel::onConnected);
    NotificationCenter::addEventListener(NotificationCenter::RC_ON_CONNECTION_LOST, this,
                                         &CanvasPanel::onConnectionLost);
    for (const auto* name : {&NotificationCenter::RC_ON_CANCELED_CONNECTION,
                             &NotificationCenter::RC_ON_CONNECTION_ERROR, &NotificationCenter::RC_CANCEL})
        NotificationCenter::addEventListener(*name, this, &CanvasPanel::onDisconnected);
}

// The resize event reports only later changes, hence the direct call for the present size. The
// stage outlives the panel, so `onDispose` has to remove this listener.
void CanvasPanel::onAddedToStage() {
    stage()->on(display::Stage::RESIZE, this, &CanvasPanel::fitCanvas);
    fitCanvas();
    after(100ms, &CanvasPanel::openPanel);
}

void CanvasPanel::openPanel() {
    _isOpened = true;
    if (_isPlayerMode) {
        // Must be set before `restoreToolbarSettings` runs at the end, which would otherwise
        // enable drawing on the canvas locked here.
        _playbackState = true;
        _activeToolbar = _playbackToolbar.get();
        _toolbar->close();
        _playbackToolbar->setPauseState();
        _playbackToolbar->setTotalTime(toUint32(static_cast<double>(canvasRecorder()->totalTime().count())));
        _playbackToolbar->open();
        lockCanvas(true);
        if (auto* keys = _canvas->keyHandler()) {
            // A viewer can still start and stop the playback by key, while the control keys are
            // off.
            keys->enabledPlayStopEvents = true;
            keys->enabledControlEvents = false;
        }
        if (auto* pointer = drawcanvas::CanvasMousePointer::getInstance())
            pointer->hide();
    } else if (auto* toolbar = activeToolbar()) {
        toolbar->open();
    }
    restoreToolbarSettings();
}

// Without stored settings the defaults from `construct()` remain. The values are set on both the
// toolbar and the canvas, because restoring the one does not stand for the other here.
void CanvasPanel::restoreToolbarSettings() {
    if (const auto memento = as<DrawingsToolbarMemento>(Config::getMemento(SettingsKey))) {
        _toolbar->restoreFromMemento(memento);
        _canvas->setBrushColor(memento->color.rgb());
        _canvas->setBrushAlpha(memento->color.alpha);
        _canvas->setBrushSizeFactor(memento->btnBrushSize);
    }
    // The overlay always opens with the pen; colour and size persist.
    _toolbar->btnShape().Button::setIsSelected(false);
    _toolbar->btnBrush().setIsSelected(true);
    _toolbar->btnBrush().selectSubButton("brush");
    _toolbar->btnShape().layoutDecorations();
    if (!_playbackState && !_isRemoteControlled)
        _canvas->setIsDrawEnabled(true);
    // Set even while the canvas is locked: the mode only says what a stroke would do, and the lock
    // decides whether there is one.
    _canvas->setBrushMode();
}

void CanvasPanel::saveToolbarSettings() {
    // The delayed call from `saveToolbarSettingsLater` may find the panel closed, with its toolbar
    // already let go.
    if (_toolbar && !isDisposed())
        Config::saveMemento(SettingsKey, _toolbar->getMemento());
}

// Lets the current change event finish first, so the memento is taken from the toolbar as it
// stands after all handlers have run.
void CanvasPanel::saveToolbarSettingsLater() {
    after(10ms, &CanvasPanel::saveToolbarSettings);
}

// Computes the area that the toolbar and an open tab bar leave free. At scale 1, on a stage of
// 1280 by 720 with a tab bar of 40, a horizontal toolbar leaves 1280 by 582 from (0, 40), and a
// vertical one 1182 by 680 from (98, 40).
void CanvasPanel::fitCanvas() {
    auto* root = stage();
    if (!root)
        return;
    const double s = uiScale();
    const QSizeF size = root->stageSize();
    const double top = LumetraTabBar::exists() && LumetraTabBar::isOpen() ? LumetraTabBar::HEIGHT() : 0;
    if (_playbackToolbar && _playbackToolbar->isHorizontal())
        _visibleBounds = QRectF(0, top, size.width(), size.height() - 98 * s - top);
    else
        _visibleBounds = QRectF(98 * s, top, size.width() - 98 * s, size.height() - top);
    if (auto* bitmap = dynamic_cast<drawcanvas::RenderCanvas*>(_canvas->canvas()))
        bitmap->setVisibleBounds(_visibleBounds);
    if (_remainingDisplay) {
        // By what it draws: its ring reaches past its origin.
        const QRectF drawn = _remainingDisplay->boundsIn(_remainingDisplay.get());
        // Places the drawn edges, not the origin. At scale 1 and width 1280, a display that
        // reaches 30 to the right of its origin gets x 1200, so its edge lies at 1230, 50 from the
        // border. The full tab bar height counts here even when the bar is closed, so the display
        // does not jump as it opens.
        _remainingDisplay->setPosition(size.width() - 50 * s - drawn.right(),
                                       LumetraTabBar::HEIGHT() + 50 * s - drawn.top());
    }
}

Toolbar* CanvasPanel::activeToolbar() const {
    return _activeToolbar.get();
}

// A missing canvas counts as empty. A vector canvas is judged by its render states alone, so
// shapes lying over it do not make it count as filled.
bool CanvasPanel::canvasIsEmpty() const {
    if (!_canvas || !_canvas->canvas())
        return true;
    if (auto* vector = dynamic_cast<drawcanvas::VectorRenderCanvas*>(_canvas->canvas()))
        return vector->renderStates().empty();
    return _canvas->canvas()->isEmpty();
}

// Gives a null image once the canvas is gone. The 3D view is rendered again after the picture has
// been taken, and if that fails the picture is still returned.
QImage CanvasPanel::getBitmapData(bool renderVisibleArea, const std::optional<QRectF>& rectangle) {
    if (!_canvas || _canvas->isDisposed())
        return {};
    QImage picture = _canvas->getBitmapData(renderVisibleArea, rectangle);
    try {
        View3DManager::render();
    } catch (const Error&) {
    }
    return picture;
}

void CanvasPanel::undo() {
    _canvas->action()->undo();
}

void CanvasPanel::redo() {
    _canvas->action()->redo();
}

// The shapes are not touched here: they go with the canvas's CLEAR event, which `construct()` ties
// to `destroyShapes`.
void CanvasPanel::clearCanvas() {
    _isDirty = false;
    _canvas->action()->clear(!_isRecording);
}

bool CanvasPanel::isKeyHandlerEnabled() const {
    return _canvas && _canvas->isKeyHandlerEnabled();
}

void CanvasPanel::setIsKeyHandlerEnabled(bool enabled) {
    _canvas->setIsKeyHandlerEnabled(enabled);
}

// Each shape sits as the first child of its own container on the canvas. Empty containers and
// other children are skipped, and the result keeps the stacking order, which `getMemento` thereby
// saves.
std::vector<Ref<ShapeObject>> CanvasPanel::shapes() const {
    std::vector<Ref<ShapeObject>> found;
    if (!_canvas)
        return found;
    for (const auto& child : _canvas->children())
        if (const auto container = as<drawcanvas::ShapeContainer>(child); container && container->numChildren())
            if (const auto shape = as<ShapeObject>(container->childAt(0)))
                found.push_back(shape);
    return found;
}

void CanvasPanel::fadeShapes(double alpha) {
    for (const auto& child : _canvas->children())
        if (as<drawcanvas::ShapeContainer>(child))
            child->setAlpha(alpha);
}

void CanvasPanel::destroyShapes() {
    // A copy of the list, so that removing containers skips none.
    const auto children = _canvas->children();
    for (const auto& child : children)
        if (as<drawcanvas::ShapeContainer>(child)) {
            child->removeFromParent();
            child->dispose();
        }
}

// Starts a new shape where a touch begins, provided the shape tool is selected and no playback
// holds the canvas. An id that is none of the three kinds starts nothing.
void CanvasPanel::onCanvasTouch(TouchEvent& event) {
    const auto* touch = event.touchOn(_canvas.get(), TouchPhase::Began);
    if (!touch || _playbackState || !_toolbar->btnShape().isSelected())
        return;
    // The target may be a part deep inside a shape, so the whole chain of parents is searched. A
    // touch on an existing shape is left to that shape and does not start another on top of it.
    for (auto* object = touch->target(); object; object = object->parent())
        if (dynamic_cast<drawcanvas::ShapeContainer*>(object))
            return;
    const QPointF start = touch->locationIn(_canvas.get());
    const Color color = _toolbar->color();
    const QString& kind = _toolbar->btnShape().id();
    if (kind == "rectangle")
        RectangleObject::startDrawing(*_canvas, color, start);
    else if (kind == "ellipse")
        EllipseObject::startDrawing(*_canvas, color, start);
    else if (kind == "line")
        LineObject::startDrawing(*_canvas, color, start);
}

void CanvasPanel::onHistory(const HistoryEventData& data) {
    _toolbar->btnUndo().setIsEnabled(data.countUndoables > 0);
    _toolbar->btnRedo().setIsEnabled(data.countRedoables > 0);
    // A redone stroke lends the brush its own settings while it runs; once the step has ended, the toolbar shows what
    // the brush has.
    if (data.isUndo() || data.isRedo())
        after(0ms, &CanvasPanel::followBrush);
}

// Copies the brush back to the toolbar, the reverse of the usual direction, and saves the result,
// so the settings of an undone or redone stroke are also those the next panel opens with. Alpha is
// held apart from the colour and has to be put back in.
void CanvasPanel::followBrush() {
    auto* brush = _canvas->brush();
    if (!brush)
        return;
    Color color(_canvas->brushColor());
    color.alpha = _canvas->brushAlpha();
    _toolbar->setColor(color);
    _toolbar->btnBrushSize().setValue(_canvas->brushSizeFactor());
    saveToolbarSettings();
}

void CanvasPanel::onOverlayOpened() {
    auto* bitmap = dynamic_cast<drawcanvas::RenderCanvas*>(_canvas->canvas());
    if (!bitmap)
        return;
    // Overlays can nest, and only the first one acts. With a modal and then a busy indicator over
    // it the count goes 1, 2, and after both have closed 1, 0; the keys return only at 0.
    if (++_openOverlays == 1) {
        _canvas->setIsKeyHandlerEnabled(false);
        bitmap->showFakeShape();
    }
}

void CanvasPanel::onOverlayClosed() {
    auto* bitmap = dynamic_cast<drawcanvas::RenderCanvas*>(_canvas->canvas());
    if (!bitmap)
        return;
    // An overlay opened before this panel existed was not counted, yet its closing arrives.
    // Without the floor the count would drop to -1, and the next opening would reach 0 instead of
    // 1 and leave the keys enabled.
    _openOverlays = std::max(0, _openOverlays - 1);
    if (_openOverlays == 0) {
        _canvas->setIsKeyHandlerEnabled(true);
        bitmap->hideFakeShape();
    }
}

// --- saved state ---

Ref<IMemento> CanvasPanel::getMemento(std::optional<QRectF>) {
    auto memento = make<CanvasPanelMemento>();
    if (auto* vector = dynamic_cast<drawcanvas::VectorRenderCanvas*>(_canvas->canvas()))
        memento->renderCanvasMemento = vector->getFullMemento();
    for (const auto& shape : shapes())
        if (const auto state = shape->shapeMemento())
            memento->shapes.push_back(state);
    return memento;
}

// Anything but a panel memento leaves the present drawing untouched. The order matters: playback
// and recorder are reset first, then the old drawing is cleared, and only then are strokes and
// shapes put back, since a later clearing would take them away again.
void CanvasPanel::restoreFromMemento(const Ref<IMemento>& base) {
    const auto memento = as<CanvasPanelMemento>(base);
    if (!memento)
        return;
    _toolbar->btnStop().setIsEnabled(false);
    _toolbar->btnRecord().setIsEnabled(true);
    setPlaybackState(false);
    _playbackToolbar->reset();
    if (auto* recorder = canvasRecorder())
        recorder->unload();
    _canvas->resetViewportReference();
    clearCanvas();
    if (auto* vector = dynamic_cast<drawcanvas::VectorRenderCanvas*>(_canvas->canvas());
        vector && memento->renderCanvasMemento)
        vector->restoreFromMemento(memento->renderCanvasMemento);
    // Only the three shape kinds are built, whatever a stored form names.
    for (const auto& state : memento->shapes)
        if (state && ShapeTypes::isShapeType(state->type))
            ShapeCommand::buildShape(state->type, state->id, _canvas->remoteId(), state);
}

// --- closing ---

void CanvasPanel::closeAnimated() {
    TweenUtil::fade(_canvas, 0, 0.3);
    // The panel has to live until its toolbar has finished closing: 0.4 seconds, a little longer
    // than the canvas takes to fade. Without an opened toolbar there is nothing to wait for, and
    // it goes at once.
    if (auto* toolbar = activeToolbar(); toolbar && _isOpened)
        toolbar->close(0.4, {this, [this] {
                                 removeFromParent();
                                 dispose();
                             }});
    else {
        removeFromParent();
        dispose();
    }
    if (auto* toolbar = activeToolbar(); toolbar && !toolbar->stage()) {
        removeFromParent();
        dispose();
    }
}

// Unlike `closeAnimated`, keeps the panel and its drawing for `show()`. The recording is unloaded,
// however, and `show()` does not load it again.
void CanvasPanel::hide() {
    TweenUtil::fade(_canvas, 0, 0.3);
    const auto done = Callback<>{this, [this] {
                                     setVisible(false);
                                     if (auto* recorder = canvasRecorder())
                                         recorder->unload();
                                 }};
    if (auto* toolbar = activeToolbar())
        toolbar->close(0.4, done);
}

void CanvasPanel::show() {
    // Comes before the fade, which would otherwise run on an invisible panel.
    setVisible(true);
    TweenUtil::fade(_canvas, 1, 0.3);
    if (auto* toolbar = activeToolbar())
        toolbar->open(0.4);
}

void CanvasPanel::onDispose() {
    // Holds the panel until the end of the method, since letting go of its parts may release the
    // last other reference to it.
    const auto self = ref(this);
    if (auto* root = stage())
        root->off(display::Stage::RESIZE, this);
    off(ENTER_FRAME, this);
    NotificationCenter::bus().offAll(Owner(this));
    if (_startCountDown)
        disposeAndClear(_startCountDown);
    if (_remainingDisplay)
        disposeAndClear(_remainingDisplay);
    removeScreenBlocker();
    if (auto* recorder = canvasRecorder())
        recorder->unload();
    // What a recording took is given back, however far it had come.
    for (const auto& lock : {RecordEndLock, AnalysisLock})
        if (BusyIndicator::hasLock(lock))
            BusyIndicator::unlockAndHide(lock);
    // Gives the menu back only if this panel disabled it; a menu that someone else disabled stays
    // so.
    if (_menuDisabledByUs)
        setMenuEnabled(true);
    ToolbarColorPickerComponent::closeCallout();
    // Both toolbars are disposed, not only the active one, because each was built in `construct()`
    // whatever the mode.
    for (auto* toolbar : {static_cast<Toolbar*>(_toolbar.get()), static_cast<Toolbar*>(_playbackToolbar.get())})
        if (toolbar) {
            toolbar->removeFromParent();
            toolbar->dispose();
        }
    if (_canvas) {
        // The shapes go while the canvas still holds them, as they are found only through its
        // children.
        destroyShapes();
        _canvas->removeFromParent();
        _canvas->dispose();
    }
    // A newer panel may already have taken the place, and must not be cleared out of it by an
    // older one that closes late.
    if (current().get() == this)
        current() = nullptr;
    CMDCanvasMessage::receiver = nullptr;
    _toolbar = nullptr;
    _playbackToolbar = nullptr;
    _toolbarAtRecordStart = nullptr;
    // Sent after this panel's own listeners have been removed, so it reaches the other listeners
    // but does not come back here.
    NotificationCenter::dispatchEvent({}, DrawCanvasNotificationType::DISPOSE_ALL);
    ICanvasPanel::onDispose();
    _canvas = nullptr;
    // The canvas's pictures are large, and go as their last holder lets go of them.
    runtime::Application::returnFreedMemorySoon();
}

} // namespace lm::drawing
