#include "platform/runtime/window/window_widget.h"

#include "platform/core/errors.h"
#include "platform/runtime/window/glyph_cache_warmup.h"
#include "platform/runtime/window/graphics.h"
#include "platform/runtime/window/layer_stack.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

namespace lm::runtime {
namespace {

Modifiers modifiersOf(const QInputEvent& event) {
    const auto held = event.modifiers();
    return {held.testFlag(Qt::ControlModifier), held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::AltModifier)};
}

KeyInput translate(const QKeyEvent& event) {
    KeyInput input{.modifiers = modifiersOf(event), .isRepeat = event.isAutoRepeat()};
    input.location = event.modifiers().testFlag(Qt::KeypadModifier) ? KeyLocation::Numpad : KeyLocation::Standard;
    input.key = keyFromQt(event.key(), input.location);
    const char32_t character = event.text().toUcs4().value(0);
    const bool isPrintable = QChar::isPrint(character);
    input.charCode = isPrintable ? character : impliedCharCode(input.key, input.modifiers.shift);
    // Some systems report AltGr as Control with Alt.
    if (isPrintable && (!input.modifiers.control || input.modifiers.alt))
        input.text = event.text();
    return input;
}

} // namespace

/// The canvas while nothing stands over it: a native window of its own, whose surface the layers' multisampled frame is
/// resolved straight into. Input passes through it to the window beneath, which owns the keyboard and the pointer.
class WindowWidget::SurfaceCanvas final : public QWindow {
public:
    explicit SurfaceCanvas(WindowWidget& parent) : _parent(parent) {
        setSurfaceType(OpenGLSurface);
        setFormat(contextFormat());
        setFlag(Qt::WindowTransparentForInput);
    }

    void requestPaint() {
        if (isExposed())
            requestUpdate();
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed())
            paint();
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            paint();
            return true;
        }
        return QWindow::event(event);
    }

private:
    void paint() {
        const auto window = _parent._window.lock();
        if (!window || window->isDisposed())
            return;
        if (window->_layers->paintOnto(*this, size() * devicePixelRatio(), devicePixelRatio(), window->clearColor()))
            _parent.painted(*window);
    }

    WindowWidget& _parent;
};

/// The canvas while something of the desktop's, such as a web view, stands over it: a widget that Qt composes with its
/// neighbours. The layers are painted in their own context and resolved into the widget's texture.
class WindowWidget::ComposedCanvas final : public QOpenGLWidget {
public:
    explicit ComposedCanvas(WindowWidget& parent) : QOpenGLWidget(&parent), _parent(parent) {
        // Every frame fills the texture whole; this spares Qt's clearing it first.
        setUpdateBehavior(PartialUpdate);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

private:
    void paintGL() override {
        const auto window = _parent._window.lock();
        if (!window || window->isDisposed())
            return;
        QOpenGLFunctions& gl = *context()->functions();
        gl.glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        GLint texture = 0;
        gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                 GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
        window->_layers->paintIntoTexture(texture, size() * devicePixelRatio(), devicePixelRatio(),
                                          window->clearColor());
        // Qt composes the widget in its own context, which it expects to find current.
        makeCurrent();
        _parent.painted(*window);
    }

    WindowWidget& _parent;
};

class WindowWidget::RasterCanvas final : public QWidget {
public:
    explicit RasterCanvas(WindowWidget& parent) : QWidget(&parent), _window(parent._window) {}

private:
    void paintEvent(QPaintEvent*) override {
        if (_window && !_window->isDisposed())
            _window->_layers->paintWithoutGl(*this, size() * devicePixelRatio(), devicePixelRatio(),
                                             _window->clearColor(), Window::Everything);
    }

    Weak<Window> _window;
};

WindowWidget::WindowWidget(Window& window, Canvas canvas) : _window(&window) {
    if (window._kind == Window::Kind::Borderless) {
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
    } else if (window._kind == Window::Kind::Utility) {
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    }
    setAttribute(Qt::WA_DontShowOnScreen, canvas == Canvas::None);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    if (canvas == Canvas::None)
        return;
    if (canvas == Canvas::OpenGL) {
        _surface = new SurfaceCanvas(*this);
        _canvas.reset(QWidget::createWindowContainer(_surface, this));
        _canvas->setFocusPolicy(Qt::NoFocus);
        // Made at once, hidden, so that the window is one that Qt composes from its first showing: a first web view
        // would otherwise have Qt make the window anew.
        _composed = std::make_unique<ComposedCanvas>(*this);
        _composed->hide();
        window._layers->setIsOnScreen(true);
    } else {
        _canvas = std::make_unique<RasterCanvas>(*this);
    }
    _canvas->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QInputMethod* inputMethod = QGuiApplication::inputMethod();
    const auto reportSoftKeyboard = [this, inputMethod] {
        const QRectF covered = inputMethod->isVisible() ? inputMethod->keyboardRectangle() : QRectF();
        if (const auto held = _window.lock())
            guarded([&] { held->setSoftKeyboardRect(covered); });
    };
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, reportSoftKeyboard);
    connect(inputMethod, &QInputMethod::visibleChanged, this, reportSoftKeyboard);
}

void WindowWidget::requestPaint() {
    if (_composed && !_composed->isHidden())
        _composed->update();
    else if (_surface)
        _surface->requestPaint();
    else if (_canvas)
        _canvas->update();
}

void WindowWidget::detach() {
    _window = nullptr;
    hide();
}

bool WindowWidget::isOurs(const QObject* child) const {
    return child == _canvas.get() || child == _composed.get();
}

bool WindowWidget::isStandingOver(const QObject* child) const {
    const auto* widget = qobject_cast<const QWidget*>(child);
    // A dialog is a window of its own, which the desktop stacks.
    return widget && !isOurs(widget) && !widget->isWindow() && !widget->isHidden();
}

void WindowWidget::chooseCanvas() {
    if (!_composed)
        return;
    const bool composes =
        std::ranges::any_of(children(), [this](const QObject* child) { return isStandingOver(child); });
    if (composes == !_composed->isHidden())
        return;
    // The new canvas shows before the old one goes, so that the desktop never shows what lies beneath.
    if (composes) {
        _composed->lower();
        _composed->setGeometry(rect());
        _composed->show();
        _canvas->hide();
    } else {
        _canvas->setGeometry(rect());
        _canvas->show();
        _composed->hide();
    }
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched->parent() == this && !isOurs(watched) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        chooseCanvas();
    return false;
}

void WindowWidget::painted(Window& window) {
    // Once the context's first frame is on its way to the screen.
    if (std::exchange(_growsGlyphCache, false))
        QTimer::singleShot(0, this, [this] {
            if (const auto held = _window.lock(); held && held->_layers->makeCurrent())
                growGlyphCacheOnce(0);
        });
    if (window._layers->takeRenewal()) {
        _growsGlyphCache = true;
        window.after(0ms, [held = _window] {
            if (held)
                held->dispatch(Window::CONTEXT_CREATED);
        });
    }
}

QVariant WindowWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImCursorRectangle && _window && _window->textEntry())
        return _window->textEntry()->caret.toAlignedRect();
    return QWidget::inputMethodQuery(query);
}

bool WindowWidget::event(QEvent* event) {
    const auto window = _window.lock();
    if (!window || !_canvas)
        return QWidget::event(event);

    const QScopedValueRollback busy(_eventDepth, _eventDepth + 1);
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && !isOurs(child) && event->type() == QEvent::ChildAdded)
            child->installEventFilter(this);
        chooseCanvas();
    }
    if (event->type() == QEvent::Close) {
        event->ignore();
        guarded([&] { window->requestClose(); });
        return true;
    }
    if (handleInput(*window, *event)) {
        event->accept();
        return true;
    }
    guarded([&] { handleWindowChange(*window, *event); });
    return QWidget::event(event);
}

bool WindowWidget::handleInput(Window& window, QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: handleKey(window, static_cast<QKeyEvent&>(event)); return true;
    case QEvent::InputMethod: {
        const auto& text = static_cast<QInputMethodEvent&>(event);
        window.handleInput(TextInput{text.commitString(), text.preeditString()});
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: handleMouse(window, static_cast<QMouseEvent&>(event)); return true;
    case QEvent::Wheel: handleWheel(window, static_cast<QWheelEvent&>(event)); return true;
    case QEvent::Leave: window.handleInput(MouseInput{.kind = MouseInput::Kind::Leave}); return true;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto& touch = static_cast<QTouchEvent&>(event);
        // Fingers on a touch pad move the mouse; they are not on the picture.
        if (touch.deviceType() == QInputDevice::DeviceType::TouchPad)
            return false;
        handleTouch(window, touch);
        return true;
    }
    default: return false;
    }
}

void WindowWidget::handleWindowChange(Window& window, QEvent& event) {
    switch (event.type()) {
    case QEvent::Resize:
        window.boundsChanged(geometry());
        // Resizing the canvas paints it at once, so the layers must be up to date first.
        window.renderFrame();
        _canvas->setGeometry(rect());
        if (_composed)
            _composed->setGeometry(rect());
        break;
    case QEvent::Move: window.boundsChanged(geometry()); break;
    case QEvent::WindowStateChange: window.stateChanged(isFullScreen(), isMaximized()); break;
    case QEvent::WindowActivate: window.dispatch(Window::ACTIVATE); break;
    case QEvent::WindowDeactivate:
        _pressedKeys.clear();
        window.dispatch(Window::DEACTIVATE);
        break;
    default: break;
    }
}

void WindowWidget::handleKey(Window& window, const QKeyEvent& event) {
    KeyInput input = translate(event);
    if (event.type() == QEvent::KeyPress) {
        _pressedKeys.insert(event.nativeScanCode(), input);
    } else {
        // A key that went down in a child, such as a web view, comes up there too, but the child lets the release
        // through to its parent: it is not the program's.
        if (event.isAutoRepeat() || !_pressedKeys.contains(event.nativeScanCode()))
            return;
        input = _pressedKeys.take(event.nativeScanCode());
        input = {false, input.key, input.charCode, {}, modifiersOf(event), input.location};
    }
    if (input.key != Key::None || input.charCode != 0)
        window.handleInput(input);
}

void WindowWidget::handleMouse(Window& window, const QMouseEvent& event) {
    // The stage makes its own mouse events from the first finger.
    if (event.deviceType() == QInputDevice::DeviceType::TouchScreen && !_fingers.isEmpty())
        return;
    MouseInput input{.position = event.position(), .modifiers = modifiersOf(event)};
    if (event.type() != QEvent::MouseMove) {
        input.kind = event.type() == QEvent::MouseButtonRelease ? MouseInput::Kind::Up : MouseInput::Kind::Down;
        switch (event.button()) {
        case Qt::LeftButton: input.button = MouseButton::Left; break;
        case Qt::RightButton: input.button = MouseButton::Right; break;
        case Qt::MiddleButton: input.button = MouseButton::Middle; break;
        default: return;
        }
    }
    window.handleInput(input);
}

void WindowWidget::handleWheel(Window& window, const QWheelEvent& event) {
    // Touch pads report fractions of a line, which have to add up.
    constexpr int AnglePerLine = QWheelEvent::DefaultDeltasPerStep / 3;
    _wheelRemainder += event.angleDelta().y();
    const int lines = _wheelRemainder / AnglePerLine;
    _wheelRemainder %= AnglePerLine;
    if (lines != 0)
        window.handleInput(MouseInput{MouseInput::Kind::Wheel, event.position(), {}, modifiersOf(event), lines});
}

void WindowWidget::handleTouch(Window& window, const QTouchEvent& event) {
    if (event.type() == QEvent::TouchCancel) {
        for (const TouchInput& finger : std::exchange(_fingers, {}))
            window.handleInput(TouchInput{TouchInput::Kind::Cancel, finger.id, finger.position});
        return;
    }
    for (const QEventPoint& point : event.points()) {
        const bool isNew = point.state() == QEventPoint::Pressed;
        if (point.state() == QEventPoint::Stationary || (!isNew && !_fingers.contains(point.id())))
            continue;
        TouchInput input{TouchInput::Kind::Begin, isNew ? ++_lastFingerId : _fingers[point.id()].id, point.position()};
        if (!isNew)
            input.kind = point.state() == QEventPoint::Released ? TouchInput::Kind::End : TouchInput::Kind::Move;
        if (input.kind == TouchInput::Kind::End)
            _fingers.remove(point.id());
        else
            _fingers.insert(point.id(), input);
        window.handleInput(input);
    }
}

} // namespace lm::runtime
