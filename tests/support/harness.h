#pragma once

#include "platform/core/errors.h"
#include "platform/core/time_sources.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/window/window.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace lm::test {

/// The fixture for anything that needs time, storage, input or pixels. Each test is one run of a program on the virtual
/// clock, with an empty storage folder and a 1280 × 720 main window that never reaches the screen. An uncaught error
/// fails the test. The desktop, sound and camera are those of `fake_machine.h`.
///
/// Input goes in where the window's real input does, and takes no time unless it says so. Points are window pixels.
class Harness : public testing::Test {
public:
    Harness();
    ~Harness() override;

    runtime::Window& window() { return runtime::mainWindow(); }
    display::NativeStage& nativeStage() { return display::nativeStage(); }
    /// The program's GPU stage. When the program has made none, the harness makes one and drives its frames.
    display::GpuStage& stage();
    /// Puts an object on the GPU stage and hands it back.
    template <class T>
    Ref<T> show(Ref<T> object) {
        return stage().addChild(std::move(object));
    }
    void resize(int width, int height) { window().setSize({width, height}); }
    /// For a high-density screen.
    void setPixelRatio(double ratio);

    /// The program's storage folder, or a path below it.
    QString storagePath(const QString& relative = {}) const;
    /// Ends the run as quitting does and begins another with the same storage. Drop your references to the old run's
    /// objects first, and start the program again afterwards.
    void restart();

    void advance(Millis duration) { time.advance(duration); }
    void advanceFrames(int count = 1) { time.advanceFrames(count); }
    /// Runs frames until the condition holds; false when it does not within that much virtual time.
    [[nodiscard]] bool advanceUntil(const std::function<bool()>& condition, Millis limit = 30s);
    /// For what comes from outside (sockets, processes): serves Qt's events until the condition holds, while virtual
    /// time passes no faster than real time. False when it does not within that much real time. The limit only tells
    /// a thing lost from one that is late: on a machine loaded several times over, work that takes a second alone
    /// takes a minute, so it is far above any wait's usual length.
    [[nodiscard]] bool waitUntil(const std::function<bool()>& condition, Millis realLimit = 120s);
    /// Serves Qt's events while this much virtual time passes, which on a busy machine takes longer in real time.
    void waitFor(Millis duration);

    void keyDown(Key key, Modifiers modifiers = {});
    void keyUp(Key key, Modifiers modifiers = {});
    void press(Key key, Modifiers modifiers = {});
    /// One key press for each character.
    void type(const QString& text);

    void mouseMove(QPointF point);
    void mouseDown(QPointF point, runtime::MouseButton button = runtime::MouseButton::Left);
    void mouseUp(QPointF point, runtime::MouseButton button = runtime::MouseButton::Left);
    void mouseLeave();
    void click(QPointF point, runtime::MouseButton button = runtime::MouseButton::Left);
    /// At the object's centre. It fails the test when something else is hit there.
    void click(const display::DisplayObject& object);
    void click(const Ref<display::DisplayObject>& object) { click(*object); }
    /// Presses, moves in even steps with a frame after each, and releases.
    void drag(QPointF from, QPointF to, int steps = 10, runtime::MouseButton button = runtime::MouseButton::Left);
    /// Presses at the first point, moves through the others `stepTime` apart with a frame after each, and releases at
    /// the last, as a hand draws a line; `afterMove` is told the index of each point once its frames have run, before
    /// the release.
    void stroke(const std::vector<QPointF>& points, Millis stepTime = 33ms,
                const std::function<void(std::size_t)>& afterMove = {});
    /// A straight stroke, in `steps` even moves.
    void stroke(QPointF from, QPointF to, int steps = 4);
    /// Positive notches roll away from the user.
    void wheel(QPointF point, int notches);

    void touchBegin(int id, QPointF point);
    void touchMove(int id, QPointF point);
    void touchEnd(int id, QPointF point);
    /// With a finger.
    void tap(QPointF point);
    /// Two fingers, level about a centre, going from one distance apart to another.
    void pinch(QPointF centre, double fromDistance, double toDistance, int steps = 10);

    /// In window pixels.
    static QPointF centreOf(const display::DisplayObject& object);

    /// What the window shows now, in device pixels.
    QImage capture(runtime::Window::Content content = runtime::Window::Everything);
    /// The colour at one point. Each call paints a frame; capture once to look at many.
    Rgb colorAt(QPointF point);
    /// Writes the capture as <name>.png into the folder that LUMETRAS_SHOTS names; does nothing without it.
    void saveShot(const QString& name);

    /// The messages of the uncaught errors so far; taking them keeps them from failing the test.
    QStringList takeUncaughtErrors() { return std::exchange(_uncaughtErrors, {}); }

    VirtualTime time;
    /// Held during mouse input.
    Modifiers heldModifiers;

private:
    void beginRun();
    void endRun();
    void sendMouse(runtime::MouseInput::Kind kind, QPointF point, runtime::MouseButton button = {}, int wheelDelta = 0);

    QTemporaryDir _home;
    QByteArray _formerDataHome;
    double _pixelRatio = 1;
    Ref<display::GpuStage> _ownStage;
    QStringList _uncaughtErrors;
};

/// The colour of an image's pixel, without its alpha.
inline Rgb colorOf(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).rgb() & 0xFFFFFF;
}

/// The contrast of two colours as the accessibility guidelines reckon it, from 1 to 21.
inline double contrast(Rgb one, Rgb other) {
    const auto luminance = [](Rgb color) {
        double sum = 0;
        for (const auto& [shift, weight] : {std::pair{16, 0.2126}, {8, 0.7152}, {0, 0.0722}}) {
            const double c = ((color >> shift) & 0xFF) / 255.0;
            sum += weight * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double a = luminance(one), b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// Matches an `Rgb` whose channels are each within `tolerance`.
testing::Matcher<Rgb> IsColor(Rgb expected, int tolerance = 3);

} // namespace lm::test
