/*
 * Lays a movable selection frame over the native stage, either across the whole stage with a bar
 * of buttons or within an area given by the caller. The two factory methods make a tool only when
 * `openTool` is empty, and the tool then holds itself until it is disposed. A press on the frame
 * or on a corner stores a function in `_drag`, which the stage's mouse moves feed until the button
 * is released. Changes to the selection end in draw. Notifications tell the program when the tool
 * appears and when it goes.
 */
#include "projects/pictures/print_screen_handler.h"

#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/tween/tween.h"
#include "model/records/module_info.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/image.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/shape.h"
#include "platform/gestures/touch_manager.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/button.h"
#include "projects/pictures/picture_commands.h"
#include "services/lang/term.h"
#include "theme/textures.h"

namespace lm {
namespace {

using display::MouseEvent;

/// Of the bar's buttons, in design pixels; the bar is as high.
constexpr double ButtonSide = 110;
constexpr double ShadeAlpha = 0.8;
/// The click that closes the tool must not reach what lies beneath it.
constexpr Millis ReleaseDelay = 100ms;

// Weak, so it does not keep the tool alive; the tool's hold on itself does that.
Global<Weak<PrintScreenHandler>> openTool;

/// A picture centred on the sprite's origin, which is hit within a square at least that large.
Ref<display::Sprite> centred(const QString& picture, double hitSide = 0) {
    const auto sprite = make<display::Sprite>();
    // An invisible square that widens the area to hit. With the default side of 0 it is empty.
    sprite->addChild(make<display::Shape>())->fillRect({-hitSide / 2, -hitSide / 2, hitSide, hitSide}, 0x000000, 0);
    sprite->addChild(make<display::Image>(Textures::named(picture)))->alignPivot();
    sprite->setTouchGroup(true);
    sprite->setUseHandCursor(true);
    return sprite;
}

/// A button of the bar: a picture centred in a square, which the pointer clicks (the native stage has no touches) and
/// the keyboard presses.
Ref<kit::Button> barButton(const QString& picture, const QString& speech, double side, const Callback<>& action) {
    const auto button = make<kit::Button>();
    const auto hitArea = make<display::Quad>(side, side);
    hitArea->setAlpha(0);
    button->editSkins().normal = hitArea;
    button->editIcons().normal = make<display::Image>(Textures::named(picture));
    button->setSpeech(speech);
    button->setUseHandCursor(true);
    button->setSize(side, side);
    button->addListener(MouseEvent::CLICK, action);
    button->addListener(kit::Button::TRIGGERED, action);
    return button;
}

void setBlocksProgram(bool blocks) {
    // Lifting the block still leaves user interaction blocked while a dialog is open. The GPU
    // stage follows the argument alone.
    shellState().blocksUserInteraction = blocks || Modal::current();
    stelkStage().setTouchable(!blocks);
}

} // namespace

/// The bar along the top, which slides in.
class PrintScreenHandler::ControlPanel final : public display::Sprite {
public:
    ControlPanel(const Callback<>& onOk, const Callback<>& onCancel)
        : _ok(addChild(barButton("camera_png", term("SCREENSHOT_TAKE"), _height, onOk))),
          _cancel(addChild(barButton("white_x_close_png", term("SCREENSHOT_CLOSE"), _height, onCancel))) {
        nativeStage().on(display::Stage::RESIZE, this, &ControlPanel::layOut);
        layOut();
        // Starts just above the visible stage, from where the tween brings it down to 0.
        setY(-_height);
        Tween::doTween(this, {.values = {{"y", 0}}});
    }

private:
    void layOut() {
        const double width = nativeStage().stageWidth();
        _background->clear();
        _background->fillRect({0, 0, width, _height}, 0x000000, ShadeAlpha);
        _background->fillRect({0, std::floor(_height), width, 1}, 0xFFFFFF);
        // On a stage 1000 wide at a scale of 1, the buttons of 110 stand at 445 and 880.
        _ok->setPosition(std::floor((width - _height) / 2), 0);
        _cancel->setPosition(std::floor(width - _height - 10 * uiScale()), 0);
    }

    // The height and the background are declared before the buttons because members are
    // initialised in that order: the buttons need the height, and the background must be added
    // first to lie beneath them.
    const double _height = ButtonSide * uiScale();
    const Ref<display::Shape> _background = addChild(make<display::Shape>());
    const Ref<kit::Button> _ok;
    const Ref<kit::Button> _cancel;
};

PrintScreenHandler* PrintScreenHandler::instance() {
    return openTool.get().get();
}

void PrintScreenHandler::makeScreenShot() {
    // The new tool is not kept here, as it holds itself from construct on.
    if (!openTool)
        make<PrintScreenHandler>(std::nullopt, Unset);
}

Ref<PrintScreenHandler> PrintScreenHandler::captureImageInArea(const QRectF& area, double ratio) {
    // If a tool is already open, the area and ratio are ignored, so a caller with a new area must
    // follow up with updateBounds.
    return openTool ? openTool.get().lock() : make<PrintScreenHandler>(area, ratio);
}

// Without an area the tool covers the full stage. A ratio that is not positive leaves width and
// height independent.
PrintScreenHandler::PrintScreenHandler(const std::optional<QRectF>& area, double ratio)
    : _isFullStage(!area), _ratio(ratio > 0 ? ratio : Unset),
      _bounds(area.value_or(QRectF({}, nativeStage().stageSize()))) {}

void PrintScreenHandler::construct() {
    holdSelf();
    openTool = this;
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_SCREENSHOT_PANEL_OPENING);
    gestures::touchManager().setIsEnabled(false);
    auto& stage = nativeStage();
    stage.setFocus(nullptr);
    // With a given area the rest stays usable, since the dialog around it still needs its own
    // buttons.
    if (_isFullStage)
        setBlocksProgram(true);

    // A tool with a given area only redraws here; its owner has to pass the new place through
    // updateBounds.
    stage.on(display::Stage::RESIZE, this,
             [this] { updateBounds(_isFullStage ? QRectF({}, nativeStage().stageSize()) : _bounds); });
    // Moves and releases are heard on the stage and not on the handle, so a drag goes on when the
    // pointer leaves it.
    stage.on(MouseEvent::MOUSE_MOVE, this, [this](const MouseEvent& event) { _drag(event.stagePosition); });
    stage.on(MouseEvent::MOUSE_UP, this, [this] { _drag = nullptr; });
    _overlay = make<display::Sprite>();
    _overlay->setSpeech(term("SCREENSHOT_TOOL"));
    // The keys are the tool's while it stands, and Escape closes it alone; while it is hidden, they are meant for the
    // dialog that covers it.
    _overlay->on(display::KeyboardEvent::KEY_DOWN, this, [this](const display::KeyboardEvent& event) {
        if (event.key == Key::Escape && !event.isRepeat && _overlay->visible())
            close();
    });
    _shade = _overlay->addChild(make<display::Shape>());
    _shade->on(MouseEvent::MOUSE_DOWN, this, &PrintScreenHandler::onPress);
    for (const Qt::Edge row : {Qt::TopEdge, Qt::BottomEdge})
        for (const Qt::Edge column : {Qt::LeftEdge, Qt::RightEdge})
            addHandle(row | column);
    if (_isFullStage)
        _overlay->addChild(make<ControlPanel>(Callback<>{this, &PrintScreenHandler::takePicture},
                                              Callback<>{this, &PrintScreenHandler::close}));
    // Comes after the shade and handles have been made, because draw uses them.
    resetSelection();
    stage.addChild(_overlay);
    _keys = kit::FocusManager::push(*_overlay);
}

void PrintScreenHandler::addHandle(Qt::Edges corner) {
    const auto handle = _overlay->addChild(centred("drag_dot_png"));
    _handles.emplace_back(corner, handle);
    handle->on(MouseEvent::MOUSE_DOWN, this, [this, corner](const MouseEvent& event) {
        // The grip is the point within the handle that was pressed. Subtracting it keeps the
        // corner from jumping: with a grip of (3, -2), a pointer at (203, 98) gives the corner
        // (200, 100).
        _drag = {this, [this, corner, grip = event.localPosition()](QPointF pointer) {
                     moveCorner(corner, {roundHalfUp(pointer.x() - grip.x()), roundHalfUp(pointer.y() - grip.y())});
                 }};
    });
}

void PrintScreenHandler::onPress(const MouseEvent& event) {
    // A press on the shade outside the selection starts no drag.
    if (_selection.contains(event.stagePosition))
        _drag = {this, [this, former = event.stagePosition](QPointF pointer) mutable {
                     // Each step is measured from the previous pointer position, even if a bound
                     // held the frame back. The frame thus follows at once when the pointer turns
                     // round.
                     moveSelection(pointer - std::exchange(former, pointer));
                 }};
}

void PrintScreenHandler::moveSelection(QPointF step) {
    _selection.translate(step);
    // A selection may be wider than the bounds after the window has shrunk, and std::clamp is
    // undefined when its limits cross. This order is defined: for bounds from 0 to 100 and a width
    // of 120 it gives x = -20, which aligns the right edges.
    _selection.moveTo(std::min(std::max(_selection.x(), _bounds.left()), _bounds.right() - _selection.width()),
                      std::min(std::max(_selection.y(), _bounds.top()), _bounds.bottom() - _selection.height()));
    draw();
}

// Works in distances from the opposite corner, which stays.
void PrintScreenHandler::moveCorner(Qt::Edges corner, QPointF target) {
    const bool isLeft = corner & Qt::LeftEdge, isTop = corner & Qt::TopEdge;
    const QPointF fixed(isLeft ? _selection.right() : _selection.left(),
                        isTop ? _selection.bottom() : _selection.top());
    const QPointF outward(isLeft ? -1 : 1, isTop ? -1 : 1);
    const QSizeF handle = _handles.front().second->bounds().size();
    const double least = toInt(_isFullStage ? 4 * ButtonSide * uiScale() : handle.width() / 4);

    // The factor of -1 makes distances to the left or top positive: with the right edge fixed at
    // 500 and a target of 200, the width is 300. A pointer that crosses the fixed corner gives a
    // negative distance, which the minimum replaces.
    double width = std::max(least, outward.x() * (std::clamp(target.x(), _bounds.left(), _bounds.right()) - fixed.x()));
    double height =
        std::max(least, outward.y() * (std::clamp(target.y(), _bounds.top(), _bounds.bottom()) - fixed.y()));
    if (isSet(_ratio)) {
        // With a ratio the pointer's width leads and the room up to the bound limits it. At a
        // ratio of 1, a width of 300 with only 250 of room below gives 250 by 250.
        height = std::min(width / _ratio, isTop ? fixed.y() - _bounds.top() : _bounds.bottom() - fixed.y());
        width = height * _ratio;
    }
    // Below twice a handle's size the handles would crowd each other, so the former selection
    // stays.
    if (width < 2 * handle.width() || height < 2 * handle.height())
        return;
    // For a left or top corner the size is negative, and normalized turns that into a rectangle
    // with a proper top left corner.
    _selection = QRectF(fixed, QSizeF(outward.x() * width, outward.y() * height)).normalized();
    draw();
}

void PrintScreenHandler::updateBounds(const QRectF& bounds) {
    // The selection moves along with a given area but keeps its size, so an owner whose area
    // changes shape should also call resetSelection. On the full stage the selection stays where
    // it is and may end up outside.
    if (!_isFullStage)
        _selection.translate(bounds.topLeft() - _bounds.topLeft());
    _bounds = bounds;
    draw();
}

void PrintScreenHandler::resetSelection() {
    if (_isFullStage) {
        // Half of the stage in its middle: 800 by 600 gives 400 by 300 at (200, 150).
        _selection = {_bounds.topLeft() + QPointF(_bounds.width(), _bounds.height()) / 4, _bounds.size() / 2};
    } else {
        // For an area of 1160 by 870 at (20, 20) and a ratio of 1, this gives 580 by 580 at (310,
        // 165).
        const int width = toInt(_bounds.width() / 2);
        const int height = toInt(isSet(_ratio) ? _bounds.width() / 2 / _ratio : _bounds.height() / 2);
        _selection = QRect(toInt(_bounds.x() + (toInt(_bounds.width() - width) >> 1)),
                           toInt(_bounds.y() + (toInt(_bounds.height() - height) >> 1)), width, height);
    }
    draw();
}

void PrintScreenHandler::draw() {
    if (isDisposed())
        return;
    for (const auto& [corner, handle] : _handles)
        handle->setPosition(corner & Qt::LeftEdge ? _selection.left() : _selection.right(),
                            corner & Qt::TopEdge ? _selection.top() : _selection.bottom());
    QPainterPath area, frame, outline;
    area.addRect(_bounds);
    frame.addRect(_selection);
    // The line is centred half a unit outside the rounded selection. For a left edge at 100 it
    // runs from 99 to 100, so it fills whole units and covers nothing of the selection.
    outline.addRect(QRectF(_selection.toRect()).adjusted(-0.5, -0.5, 0.5, 0.5));
    _shade->clear();
    _shade->fill(area.subtracted(frame), 0x000000, ShadeAlpha);
    _shade->stroke(outline, 1, 0xFFFFFF);
}

void PrintScreenHandler::hide() {
    // Does nothing when already hidden, so each closing notification answers one opening. The tool
    // keeps its selection and remains the open one.
    if (isDisposed() || !_overlay->visible())
        return;
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_SCREENSHOT_PANEL_CLOSED);
    _overlay->setVisible(false);
}

void PrintScreenHandler::show() {
    if (isDisposed() || _overlay->visible())
        return;
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_SCREENSHOT_PANEL_OPENING);
    _overlay->setVisible(true);
}

void PrintScreenHandler::close() {
    if (isDisposed())
        return;
    // Keeps the object alive through leave, which disposes it, until the notification has been
    // sent.
    const auto self = ref(this);
    // Read before leave. A hidden tool has already announced its closing in hide.
    const bool wasVisible = _overlay->visible();
    leave();
    if (wasVisible)
        NotificationCenter::dispatchEvent(this, NotificationCenter::ON_SCREENSHOT_PANEL_CLOSED);
}

void PrintScreenHandler::leave() {
    gestures::touchManager().setIsEnabled(true);
    // Looks at `openTool` when the delay is over, so a full-stage tool opened in the meantime
    // keeps its block. The function captures nothing of the disposed tool.
    Clock::after(ReleaseDelay, [] { setBlocksProgram(openTool && openTool->_isFullStage); });
    dispose();
}

void PrintScreenHandler::takePicture() {
    // A window that has shrunk leaves a part of the selection outside, or all of it: that is no picture, so the tool
    // stays and puts the frame back in view for the next press.
    const QRectF area = _selection & _bounds;
    const double density = nativeStage().contentsScaleFactor();
    if (toInt(area.width() * density) < 1 || toInt(area.height() * density) < 1) {
        resetSelection();
        return;
    }
    const auto self = ref(this);
    // The overlay must be gone before the capture, since CMDMakeScreenshot also draws the native
    // stage and would show the frame and the bar.
    leave();
    // Unlike in close, the end is announced only after the capture has succeeded or failed. The
    // captured reference keeps the sender alive until then.
    const Callback<> announce{
        Owner::none(),
        [self] { NotificationCenter::dispatchEvent(self, NotificationCenter::ON_SCREENSHOT_PANEL_CLOSED); }};
    const auto save = [announce](const QByteArray& picture, const QByteArray& thumbnail) {
        announce();
        const auto image = make<ImageInfo>();
        image->imageData = picture;
        image->thumbData = thumbnail;
        if (const auto& module = moduleCatalog().running)
            image->fileTypeId = module->fileTypeId;
        savePicture(image);
    };
    // A JPEG is asked for because saving to a file gives the picture that extension. `announce`
    // also serves as the error handler, so a failed capture still reports the closing.
    make<CMDMakeScreenshot>(area, false, Callback<QByteArray, QByteArray>{Owner::none(), save}, announce)->execute();
}

void PrintScreenHandler::onDispose() {
    // Cleared first, so that from here on the factory methods can make a new tool.
    openTool = nullptr;
    // The focus goes back to where it was before the tool opened.
    disposeAndClear(_keys);
    _overlay->dispose();
    Object::onDispose();
}

} // namespace lm
