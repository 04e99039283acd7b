#include "platform/runtime/window/window_widget.h"

#include "platform/core/errors.h"
#include "platform/runtime/window/glyph_cache_warmup.h"
#include "platform/runtime/window/graphics.h"
#include "platform/runtime/window/layer_stack.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QScopedValueRollback>
#include <QTimer>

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

class WindowWidget::GlCanvas final : public QOpenGLWidget {
public:
    explicit GlCanvas(WindowWidget& parent) : QOpenGLWidget(&parent), _window(parent._window) {
        QSurfaceFormat format = contextFormat();
        format.setSamples(MultisampleCount);
        setFormat(format);
        // The layers clear the frame themselves; this spares Qt's clearing it first.
        setUpdateBehavior(PartialUpdate);
    }
    ~GlCanvas() override { disconnect(_contextWatch); }

private:
    void initializeGL() override {
        if (!_window || _window->isDisposed())
            return;
        _window->_layers->switchContext(this);
        _kept = {};
        _growsGlyphCache = true;
        if (std::exchange(_hadContext, true))
            _window->after(0ms, [window = _window] {
                if (window)
                    window->dispatch(Window::CONTEXT_CREATED);
            });
        _contextWatch = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
            if (_window)
                _window->_layers->switchContext(nullptr);
        });
    }

    void paintGL() override {
        if (_window && !_window->isDisposed())
            _window->_layers->paintWithGl(size() * devicePixelRatio(), devicePixelRatio(), _window->clearColor(),
                                          Window::Everything, &_kept);
        // Once the context's first frame is on its way to the screen.
        if (std::exchange(_growsGlyphCache, false))
            QTimer::singleShot(0, this, [this] {
                makeCurrent();
                growGlyphCacheOnce(defaultFramebufferObject());
                doneCurrent();
            });
    }

    Weak<Window> _window;
    QMetaObject::Connection _contextWatch;
    /// The widget keeps its framebuffer's pixels between paints (`PartialUpdate`) until it is made anew, at another
    /// size or in another context.
    runtime::KeptFrame _kept;
    bool _hadContext = false;
    bool _growsGlyphCache = false;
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
    if (canvas == Canvas::OpenGL)
        _canvas = std::make_unique<GlCanvas>(*this);
    else
        _canvas = std::make_unique<RasterCanvas>(*this);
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
    if (_canvas)
        _canvas->update();
}

void WindowWidget::detach() {
    _window = nullptr;
    hide();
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
