/*
 * Drives a program through one run on virtual time, from set-up to teardown. Set-up points the
 * data folder at a temporary home, installs the fakes and hooks the error reports; teardown turns
 * the messages still collected into test failures. Mouse, key and touch calls become input records
 * handed straight to the main window, and longer gestures are built from the single ones, most
 * with frames advanced between moves. Clicks on objects and colour checks convert between stage,
 * window and device pixels, so they depend on the current stage offsets and pixel ratio.
 */
#include "support/harness.h"

#include "platform/core/frames.h"
#include "platform/core/global.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/folders.h"
#include "support/fake_machine.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace lm::test {

using runtime::KeyInput;
using runtime::MouseButton;
using runtime::TouchInput;
using MouseKind = runtime::MouseInput::Kind;

namespace {

constexpr const char* DataHome = "XDG_DATA_HOME";

// Only a press of a printable character without Control carries text, so a shortcut reaches the
// window as a key and types nothing. The numpad test needs the numpad keys to stand together in
// `Key`.
KeyInput keyInput(bool isDown, Key key, Modifiers modifiers) {
    KeyInput input{isDown, key, runtime::impliedCharCode(key, modifiers.shift), {}, modifiers};
    if (isDown && !modifiers.control && QChar::isPrint(input.charCode))
        input.text = QString::fromUcs4(&input.charCode, 1);
    if (key >= Key::Numpad0 && key <= Key::NumpadDivide)
        input.location = runtime::KeyLocation::Numpad;
    return input;
}

} // namespace

// The former value is read before it is overwritten. The two folders are made here and not in
// `beginRun`, since they outlive a restart.
Harness::Harness() : _formerDataHome(qgetenv(DataHome)) {
    qputenv(DataHome, _home.path().toUtf8());
    QDir(_home.path()).mkdir("Desktop");
    QDir(_home.path()).mkdir("Documents");
    beginRun();
}

// The run ends before the messages are read, so that those gathered during teardown count too.
Harness::~Harness() {
    endRun();
    for (const QString& message : _uncaughtErrors)
        ADD_FAILURE() << "Uncaught error: " << message.toStdString();
    // A null value means that the variable was not set at all, which differs from set but empty.
    if (_formerDataHome.isNull())
        qunsetenv(DataHome);
    else
        qputenv(DataHome, _formerDataHome);
}

// Holds what each run needs anew; `restart` calls it again, with the storage left as it was.
void Harness::beginRun() {
    problems().on(Problems::UNCAUGHT_ERROR, Owner::none(),
                  [this](const Error& error) { _uncaughtErrors.append(error.message()); });
    // A missing picture joins the uncaught errors, so it fails the test unless the test takes the
    // messages.
    display::missingTextureHandler() = {
        Owner::none(), [this](const QString& name) { _uncaughtErrors.append("Missing picture: " + name); }};
    fakeDesktop();
    fakeMedia();
    runtime::folders().desktop = _home.filePath("Desktop");
    runtime::folders().documents = _home.filePath("Documents");
    runtime::Window::keepOffScreen(_pixelRatio);
    window().setBounds({0, 0, 1280, 720});
    // Byte work ends as time is advanced, on this thread, and not whenever a worker happens to finish.
    runtime::BackgroundWork::setModeForTests(runtime::BackgroundWork::Mode::ByTheClock);
}

// The harness's own stage goes first, while the frames it listens to still exist. No event loop
// returns here to carry out deferred deletions, so they are forced for all objects.
void Harness::endRun() {
    disposeAndClear(_ownStage);
    resetGlobals();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::restart() {
    endRun();
    beginRun();
}

// A stage made by the program wins. Otherwise the first call makes one, which becomes the current
// stage and is moved on by every frame.
display::GpuStage& Harness::stage() {
    if (!display::GpuStage::current()) {
        _ownStage = make<display::GpuStage>(nativeStage());
        frames().on(Frames::ENTER_FRAME, _ownStage, &display::GpuStage::nextFrame);
    }
    return *display::GpuStage::current();
}

// The ratio is kept because a restart applies it again and `colorAt` scales by it.
void Harness::setPixelRatio(double ratio) {
    _pixelRatio = ratio;
    runtime::Window::keepOffScreen(ratio);
}

// Cleaning drops the trailing slash, so an empty argument gives the folder itself.
QString Harness::storagePath(const QString& relative) const {
    return QDir::cleanPath(_home.filePath("lumetras/" + relative));
}

// The condition is tested before any frame and again after the last, so one that already holds
// costs no time.
bool Harness::advanceUntil(const std::function<bool()>& condition, Millis limit) {
    for (const Millis end = time.now() + limit; !condition(); advanceFrames())
        if (time.now() >= end)
            return false;
    return true;
}

bool Harness::waitUntil(const std::function<bool()>& condition, Millis realLimit) {
    const QDeadlineTimer deadline(toInt64(realLimit.count()));
    // Virtual time never runs ahead of real time here, or requests would time out while they are being answered.
    QTimer pulse;
    // The timer only sets a flag, so virtual time advances outside the event handling. Late pulses
    // that merge count as one millisecond, which keeps virtual time from running ahead.
    bool hasPulsed = false;
    pulse.setTimerType(Qt::PreciseTimer);
    pulse.callOnTimeout([&] { hasPulsed = true; });
    // The pulse also wakes the blocking wait below; without it the deadline would go unchecked
    // while nothing arrives.
    pulse.start(1);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // `processEvents` leaves deferred deletions alone, so they are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (std::exchange(hasPulsed, false))
            advance(1ms);
    }
    return true;
}

// Virtual time may lag far behind, so the real limit is at least a minute: 200 ms of virtual time
// may take up to 60 s.
void Harness::waitFor(Millis duration) {
    const Millis end = time.now() + duration;
    (void)waitUntil([&] { return time.now() >= end; }, std::max(duration, Millis(60s)));
}

void Harness::keyDown(Key key, Modifiers modifiers) {
    window().handleInput(keyInput(true, key, modifiers));
}
void Harness::keyUp(Key key, Modifiers modifiers) {
    window().handleInput(keyInput(false, key, modifiers));
}

void Harness::press(Key key, Modifiers modifiers) {
    keyDown(key, modifiers);
    keyUp(key, modifiers);
}

// Works on whole code points, so a character outside the basic plane is one press and not two
// halves.
void Harness::type(const QString& text) {
    for (const char32_t character : text.toUcs4()) {
        if (character == '\n' || character == '\t') {
            press(character == '\n' ? Key::Enter : Key::Tab);
            continue;
        }
        const Key key = runtime::keyForCharacter(character);
        // Shift is held when the key alone would give another character: if it gives 'a', then 'A'
        // needs Shift. A character without a key goes in as text, without Shift.
        const Modifiers modifiers{.shift = key != Key::None && runtime::impliedCharCode(key, false) != character};
        window().handleInput(KeyInput{true, key, character, QString::fromUcs4(&character, 1), modifiers});
        window().handleInput(KeyInput{false, key, character, {}, modifiers});
    }
}

void Harness::sendMouse(MouseKind kind, QPointF point, MouseButton button, int wheelDelta) {
    window().handleInput(runtime::MouseInput{kind, point, button, heldModifiers, wheelDelta});
}

void Harness::mouseMove(QPointF point) {
    sendMouse(MouseKind::Move, point);
}

// A real pointer has to get there first.
void Harness::mouseDown(QPointF point, MouseButton button) {
    if (nativeStage().mousePosition() != point)
        mouseMove(point);
    sendMouse(MouseKind::Down, point, button);
}

// A release elsewhere is preceded by a move, so it ends a drag there.
void Harness::mouseUp(QPointF point, MouseButton button) {
    if (nativeStage().mousePosition() != point)
        mouseMove(point);
    sendMouse(MouseKind::Up, point, button);
}

void Harness::mouseLeave() {
    sendMouse(MouseKind::Leave, {});
}

void Harness::click(QPointF point, MouseButton button) {
    mouseDown(point, button);
    mouseUp(point, button);
}

// An object without a stage ends the call before any input is sent; a wrong hit is reported, but
// the click still goes out.
void Harness::click(const display::DisplayObject& object) {
    display::Stage* stage = object.stage();
    ASSERT_TRUE(stage) << object.className().toStdString() << " is not on a stage";
    // Listeners may change the layout, so they run before the centre is measured.
    stage->dispatch(display::Stage::VALIDATE);
    const QPointF point = centreOf(object);
    // Takes off the offsets that `centreOf` added. Hitting the bare stage counts as a miss,
    // although the stage contains the object.
    const display::DisplayObject* hit = stage->targetAt(point - stage->position() - stage->alignOffset());
    // A label's tap goes to the control around it.
    EXPECT_TRUE(hit->isWithin(&object) || (hit != stage && object.isWithin(hit)))
        << "The click meant for " << object.className().toStdString() << " hits " << hit->className().toStdString();
    click(point);
}

// From x = 0 to 100 in 10 steps the moves go to 10, 20 and so on up to 100, so the release needs
// no move of its own. No frame runs after the release.
void Harness::drag(QPointF from, QPointF to, int steps, MouseButton button) {
    mouseDown(from, button);
    for (int step = 1; step <= steps; ++step) {
        mouseMove(from + (to - from) * step / steps);
        advanceFrames();
    }
    mouseUp(to, button);
}

// Needs at least one point; with just one it presses and releases in place.
void Harness::stroke(const std::vector<QPointF>& points, Millis stepTime,
                     const std::function<void(std::size_t)>& afterMove) {
    mouseMove(points.front());
    mouseDown(points.front());
    advanceFrames();
    for (std::size_t i = 1; i < points.size(); ++i) {
        advance(stepTime);
        mouseMove(points[i]);
        advanceFrames();
        if (afterMove)
            afterMove(i);
    }
    mouseUp(points.back());
    advanceFrames();
}

// Four steps give five points, the first being the press. `steps` must be at least 1.
void Harness::stroke(QPointF from, QPointF to, int steps) {
    std::vector<QPointF> points;
    for (int step = 0; step <= steps; ++step)
        points.push_back(from + (to - from) * step / steps);
    stroke(points);
}

// Each notch is an event of its own: -2 sends two of -3, and 0 only moves the pointer.
void Harness::wheel(QPointF point, int notches) {
    mouseMove(point);
    for (int i = 0; i < std::abs(notches); ++i)
        sendMouse(MouseKind::Wheel, point, {}, notches > 0 ? 3 : -3);
}

void Harness::touchBegin(int id, QPointF point) {
    window().handleInput(TouchInput{TouchInput::Kind::Begin, id, point});
}
void Harness::touchMove(int id, QPointF point) {
    window().handleInput(TouchInput{TouchInput::Kind::Move, id, point});
}
void Harness::touchEnd(int id, QPointF point) {
    window().handleInput(TouchInput{TouchInput::Kind::End, id, point});
}

void Harness::tap(QPointF point) {
    touchBegin(1, point);
    touchEnd(1, point);
}

// Finger 1 is on the left and finger 2 on the right, each half the distance from the centre. From
// 100 to 200 in 10 steps, the distance grows by 10 a frame and each finger moves 5.
void Harness::pinch(QPointF centre, double fromDistance, double toDistance, int steps) {
    const auto both = [&](auto send, double distance) {
        (this->*send)(1, centre - QPointF(distance / 2, 0));
        (this->*send)(2, centre + QPointF(distance / 2, 0));
    };
    both(&Harness::touchBegin, fromDistance);
    for (int step = 1; step <= steps; ++step) {
        both(&Harness::touchMove, std::lerp(fromDistance, toDistance, double(step) / steps));
        advanceFrames();
    }
    both(&Harness::touchEnd, toDistance);
}

// An object that is on no stage gets its centre without any offset.
QPointF Harness::centreOf(const display::DisplayObject& object) {
    const display::Stage* stage = object.stage();
    return object.boundsIn(nullptr).center() + (stage ? stage->position() + stage->alignOffset() : QPointF());
}

QImage Harness::capture(runtime::Window::Content content) {
    return window().capture(content);
}

// At a ratio of 2, the window point (10, 20) reads the pixel (20, 40).
Rgb Harness::colorAt(QPointF point) {
    return colorOf(capture(), toInt(point.x() * _pixelRatio), toInt(point.y() * _pixelRatio));
}

void Harness::saveShot(const QString& name) {
    const QString folder = qEnvironmentVariable("LUMETRAS_SHOTS");
    if (folder.isEmpty())
        return;
    QImage picture = capture();
    // Web views are native children over the window, which a capture does not paint: a picture for people shows
    // them where the screen does.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QPainter painter(&picture);
        for (QWidget* widget : QApplication::allWidgets()) {
            // The class is checked by name, so this needs no web engine header.
            if (!widget->inherits("QWebEngineView") || !widget->isVisible() || !widget->window()->isVisible())
                continue;
            const QPointF place = QPointF(widget->mapTo(widget->window(), QPoint())) * _pixelRatio;
            painter.drawPixmap(QRectF(place, QSizeF(widget->size()) * _pixelRatio).toAlignedRect(), widget->grab());
        }
    }
    EXPECT_TRUE(QDir().mkpath(folder) && picture.save(folder + '/' + name + ".png"));
}

namespace {

MATCHER_P2(IsNearColor, expected, tolerance,
           "is within " + std::to_string(tolerance) + " of " + QColor(expected).name().toStdString()) {
    *result_listener << "which is " << QColor(arg).name().toStdString();
    // Compares the three colour channels and ignores the alpha. The casts to `int` keep a negative
    // difference from wrapping round. With a tolerance of 3, 0x80 matches 0x83 but not 0x84.
    return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
        return std::abs(int(arg >> shift & 0xFF) - int(expected >> shift & 0xFF)) <= tolerance;
    });
}

} // namespace

testing::Matcher<Rgb> IsColor(Rgb expected, int tolerance) {
    return IsNearColor(expected, tolerance);
}

} // namespace lm::test
