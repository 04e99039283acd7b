/*
 * Keeps a window's bounds, state, cursor, text entry and background in fields of its own and
 * passes them on to a native widget that is made only when first needed. A setter called before
 * that has only its field to change, and the widget catches up from the fields when it is made. On
 * the frame event, the layers are recorded, and a change in them or a set paint flag has the
 * widget ask for a paint; a capture records and paints at once instead. Off the screen, the fields
 * carry the state alone, with or without a widget.
 */
#include "platform/runtime/window/window.h"

#include "platform/core/errors.h"
#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/graphics.h"
#include "platform/runtime/window/layer_stack.h"
#include "platform/runtime/window/window_widget.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace lm::runtime {
namespace {

/// Set when windows stay off the screen.
Global<std::optional<double>> offScreenPixelRatio;
Global<std::uint64_t> presses;

bool isPress(const Input& input) {
    if (const auto* key = std::get_if<KeyInput>(&input))
        return key->isDown;
    if (const auto* mouse = std::get_if<MouseInput>(&input))
        return mouse->kind == MouseInput::Kind::Down;
    if (const auto* touch = std::get_if<TouchInput>(&input))
        return touch->kind == TouchInput::Kind::Begin;
    return false;
}

bool isOffScreen() {
    return offScreenPixelRatio.get().has_value();
}

// Without a widget the primary screen stands in, so the application and a screen must exist by
// then.
const QScreen& screenOf(const QWidget* widget) {
    return *(widget ? widget->screen() : QGuiApplication::primaryScreen());
}

} // namespace

// The size is 1280 by 720 or what fits of it: a free area of 1024 by 700 gives 1024 by 700,
// centred there.
Window::Window(Kind kind) : _kind(kind), _layers(std::make_unique<LayerStack>(this)) {
    const QRect screen = usableScreenBounds();
    _bounds.setSize(QSize(1280, 720).boundedTo(screen.size()));
    _bounds.moveCenter(screen.center());
    // Taken here so that the first frame does not raise RESIZE for a ratio that has not changed.
    _announcedPixelRatio = pixelRatio();
    frames().on(Frames::RENDER, this, &Window::renderFrame);
}

Window::~Window() {
    releaseWidget();
}

void Window::keepOffScreen(double pixelRatio) {
    offScreenPixelRatio = pixelRatio;
}

// A size below the minimum grows in that direction only, with the top left corner kept: 200 by 600
// under a minimum of 400 by 300 becomes 400 by 600.
void Window::setBounds(const QRect& bounds) {
    const QRect allowed(bounds.topLeft(), bounds.size().expandedTo(_minimumSize));
    if (_widget)
        _widget->setGeometry(allowed);
    boundsChanged(allowed);
}

void Window::setMinimumSize(QSize size) {
    _minimumSize = size.expandedTo({1, 1});
    if (_widget)
        _widget->setMinimumSize(_minimumSize);
    if (_bounds.size() != _bounds.size().expandedTo(_minimumSize))
        setBounds(_bounds);
}

void Window::boundsChanged(const QRect& bounds) {
    // The field changes before the events, so listeners read the new bounds, and a repeated call
    // with the same bounds raises nothing.
    const QRect former = std::exchange(_bounds, bounds);
    if (former.topLeft() != bounds.topLeft())
        dispatch(MOVE);
    if (former.size() != bounds.size()) {
        _needsPaint = true;
        dispatch(RESIZE);
    }
}

double Window::pixelRatio() const {
    return offScreenPixelRatio.get().value_or(screenOf(_widget.get()).devicePixelRatio());
}

QRect Window::screenBounds() const {
    return screenOf(_widget.get()).geometry();
}

QRect Window::usableScreenBounds() const {
    return screenOf(_widget.get()).availableGeometry();
}

void Window::setTitle(const QString& title) {
    _title = title;
    if (_widget)
        _widget->setWindowTitle(title);
}

void Window::setIcon(const QImage& icon) {
    _icon = icon;
    if (_widget)
        _widget->setWindowIcon(QPixmap::fromImage(icon));
}

void Window::setVisible(bool visible) {
    if (isDisposed() || std::exchange(_visible, visible) == visible)
        return;
    // Off the screen no widget is made just for this; the flag alone then tells that the window
    // shows.
    if (_widget || !isOffScreen())
        widget().setVisible(visible);
}

void Window::setIsFullScreen(bool isFullScreen) {
    if (isFullScreen == _isFullScreen)
        return;
    // Comes first because applyState() reads the fields that this sets.
    stateChanged(isFullScreen, _isMaximized);
    applyState();
    // The bounds must be saved before setBounds() below replaces them with the screen's, or
    // leaving full screen would have nothing to return to.
    if (isOffScreen() && isFullScreen)
        _windowedBounds = _bounds;
    if (isOffScreen())
        setBounds(isFullScreen ? screenBounds() : _windowedBounds);
}

void Window::applyState() {
    if (_widget && !isOffScreen())
        _widget->setWindowState(
            Qt::WindowStates().setFlag(Qt::WindowFullScreen, _isFullScreen).setFlag(Qt::WindowMaximized, _isMaximized));
}

void Window::stateChanged(bool isFullScreen, bool isMaximized) {
    _isMaximized = isMaximized;
    if (std::exchange(_isFullScreen, isFullScreen) != isFullScreen)
        dispatch(FULL_SCREEN);
}

void Window::activate() {
    setVisible(true);
    if (!_widget || isOffScreen())
        return;
    // Clears only the minimized flag, so a maximized or full-screen window comes back as it was.
    _widget->setWindowState(_widget->windowState().setFlag(Qt::WindowMinimized, false));
    _widget->raise();
    _widget->activateWindow();
}

void Window::requestClose() {
    // Holds the window through the events, since a listener may drop the last other reference or
    // dispose of it.
    const auto self = ref(this);
    // A listener that fails must not leave the user with a window that cannot be closed.
    bool mayClose = true;
    guarded([&] { mayClose = dispatch(CLOSING); });
    if (mayClose)
        close();
}

void Window::close() {
    const auto self = ref(this);
    setVisible(false);
    guarded([&] { dispatch(CLOSED); });
    if (_kind == Kind::Main)
        Application::exit();
    else
        dispose();
}

void Window::setCursor(const QString& name) {
    if (std::exchange(_cursor, name) != name)
        applyCursor();
}

void Window::setCursorVisible(bool visible) {
    _isCursorVisible = visible;
    applyCursor();
}

void Window::setHoverCursor(const QString& name) {
    if (std::exchange(_hoverCursor, name) != name)
        applyCursor();
}

QString Window::shownCursor() const {
    if (!_isCursorVisible)
        return {};
    return _cursor == cursors::AUTO ? _hoverCursor : _cursor;
}

void Window::applyCursor() {
    if (_widget)
        _widget->setCursor(_isCursorVisible ? cursors::named(shownCursor()) : QCursor(Qt::BlankCursor));
}

void Window::setTextEntry(const std::optional<TextEntry>& entry) {
    if (std::exchange(_textEntry, entry) != entry)
        applyTextEntry();
}

void Window::applyTextEntry() {
    if (!_widget || isOffScreen())
        return;
    QInputMethod& inputMethod = *QGuiApplication::inputMethod();
    // The widget's attribute still tells the former state. When only the caret moves, from one
    // entry to another, this is false, so the composition under way is not reset and the soft
    // keyboard is left as it is.
    const bool isSwitching = _textEntry.has_value() != _widget->testAttribute(Qt::WA_InputMethodEnabled);
    if (isSwitching)
        inputMethod.reset();
    const bool isSecret = _textEntry && _textEntry->isSecret;
    _widget->setInputMethodHints(isSecret ? Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                          : Qt::ImhNone);
    _widget->setAttribute(Qt::WA_InputMethodEnabled, _textEntry.has_value());
    inputMethod.update(Qt::ImQueryInput);
    if (isSwitching)
        inputMethod.setVisible(_textEntry.has_value());
}

void Window::setSoftKeyboardRect(const QRectF& rect) {
    if (std::exchange(_softKeyboardRect, rect) != rect)
        dispatch(SOFT_KEYBOARD);
}

void Window::handleInput(const Input& input) {
    // Counted before the event, so a listener that reads pressCount() finds its own press
    // included.
    if (isPress(input))
        ++*presses;
    guarded([&] { dispatch(INPUT, input); });
}

std::uint64_t Window::pressCount() {
    return presses;
}

QWidget& Window::overlayParent() {
    return widget();
}

void Window::takeKeyboardFocus() {
    if (_widget)
        _widget->setFocus();
}

void Window::addLayer(const Ref<PaintLayer>& layer) {
    _layers->add(layer);
    // Set here because record() reports changes within layers; the flag makes sure that the new
    // set of layers is painted.
    _needsPaint = true;
}

void Window::removeLayer(PaintLayer& layer) {
    _layers->remove(layer);
    _needsPaint = true;
}

void Window::setBackgroundColor(Rgb color) {
    if (std::exchange(_backgroundColor, color) != color)
        _needsPaint = true;
}

QColor Window::clearColor() const {
    return _kind == Kind::Borderless ? QColor(0, 0, 0, 0) : QColor::fromRgb(_backgroundColor);
}

QImage Window::capture(Content content) {
    // The layers will not report this change again to the frame that has to show it.
    if (_layers->record(content))
        _needsPaint = true;
    // The product is rounded to whole device pixels: 801 logical pixels at a ratio of 1.5 become
    // 1202.
    return _layers->capture(size() * pixelRatio(), pixelRatio(), content.scene3D ? clearColor() : QColor(0, 0, 0, 0),
                            content, _kind == Kind::Main && graphicsInfo());
}

void Window::renderFrame() {
    // RESIZE goes out before the layers are recorded, so what its listeners change is still part
    // of this frame.
    if (std::exchange(_announcedPixelRatio, pixelRatio()) != pixelRatio()) {
        _needsPaint = true;
        dispatch(RESIZE);
    }
    // Called whether or not the flag is set, since the layers must be recorded for the paint in
    // either case.
    const bool hasChanged = _layers->record(Everything);
    // The exchange stands first so that the flag is cleared even when the layers changed;
    // otherwise the next frame would paint again for nothing.
    if (!std::exchange(_needsPaint, false) && !hasChanged)
        return;
    ++_changedFrameCount;
    if (_widget)
        _widget->requestPaint();
}

WindowWidget& Window::widget() {
    if (_widget)
        return *_widget;
    using Canvas = WindowWidget::Canvas;
    const Canvas canvas = isOffScreen()                           ? Canvas::None
                          : _kind == Kind::Main && graphicsInfo() ? Canvas::OpenGL
                                                                  : Canvas::Raster;
    // Assigned before the calls below, which do nothing to a widget that the field does not hold
    // yet.
    _widget = std::make_unique<WindowWidget>(*this, canvas);
    _widget->setMinimumSize(_minimumSize);
    _widget->setGeometry(_bounds);
    setTitle(_title);
    if (!_icon.isNull())
        setIcon(_icon);
    applyState();
    applyCursor();
    applyTextEntry();
    // Off the screen the window may have been shown before it had a widget; on the screen
    // setVisible() does this itself.
    if (isOffScreen())
        _widget->setVisible(_visible);
    return *_widget;
}

void Window::releaseWidget() {
    // Done while the widget still exists, before it is detached and destroyed.
    _layers->releaseContext();
    _layers->setIsOnScreen(false);
    // The field is empty from here on, so a second call, as from the destructor after disposal,
    // finds no widget and stops.
    auto widget = std::move(_widget);
    if (!widget)
        return;
    widget->detach();
    // A busy widget is left to the event loop to delete, instead of being destroyed at the end of
    // this scope.
    if (widget->isBusy())
        widget.release()->deleteLater();
}

void Window::onDispose() {
    _visible = false;
    releaseWidget();
    EventDispatcher::onDispose();
}

Window& mainWindow() {
    return singleton<Window>();
}

} // namespace lm::runtime
