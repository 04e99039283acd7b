#include "platform/core/global.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/painted_area.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/graphics.h"
#include "support/harness.h"
#include "support/heap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QScreen>
#include <QSurface>
#include <QWidget>

#include <map>
#include <numeric>

namespace lm::runtime {
namespace {

using testing::ElementsAre;

/// Fills the frame, and notes in which GL contexts it lives.
struct Backdrop : PaintLayer {
    Depth depth() const override { return Depth::Scene3D; }
    bool record() override { return std::exchange(hasChanged, false); }
    void paint(const PaintTarget& target) override {
        EXPECT_TRUE(!context || context == QOpenGLContext::currentContext());
        context = QOpenGLContext::currentContext();
        surface = context->surface()->surfaceClass();
        ++paintsInto[surface];
        context->functions()->glGetIntegerv(GL_SAMPLES, &samples);
        QPainter(&target.device).fillRect(0, 0, 5000, 5000, color);
        ++paintCount;
    }
    void releaseGpuResources() override {
        EXPECT_TRUE(!context || context == QOpenGLContext::currentContext());
        context = nullptr;
    }

    QOpenGLContext* context = nullptr;
    /// What the last paint went into, and how many paints went into each kind of surface.
    QSurface::SurfaceClass surface = QSurface::Offscreen;
    std::map<QSurface::SurfaceClass, int> paintsInto;
    GLint samples = 0;
    QColor color = Qt::red;
    bool hasChanged = false;
    int paintCount = 0;
};

/// A window that Qt really makes, fed with Qt's events.
class RealWindow : public test::Harness {
protected:
    RealWindow() {
        // Undoes the harness's keeping windows off the screen.
        resetGlobals();
        problems().on(Problems::UNCAUGHT_ERROR, Owner::none(),
                      [](const Error& error) { ADD_FAILURE() << error.what(); });
        window().on(Window::INPUT, Owner::none(), [this](const Input& input) { inputs.push_back(input); });
    }
    void TearDown() override { restart(); }

    void send(QEvent&& event) { QApplication::sendEvent(&window().overlayParent(), &event); }
    /// The window as the screen shows it.
    QColor shownAt(QPoint point) {
        const QPixmap shown = QGuiApplication::primaryScreen()->grabWindow(window().overlayParent().winId());
        return shown.toImage().pixelColor(point);
    }
    template <class Kind>
    Kind next() {
        const Input input = inputs.at(0);
        inputs.erase(inputs.begin());
        return std::get<Kind>(input);
    }

    std::vector<Input> inputs;
};

TEST_F(RealWindow, KeysCarryTheirCodeTheirCharacterAndTheirText) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers held;
        QString qtText;
        int code;
        char32_t character;
        QString typed;
    };
    const Case cases[] = {
        {Qt::Key_A, {}, "a", 65, 'a', "a"},
        {Qt::Key_S, Qt::ControlModifier, "\x13", 83, 's', ""},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", 187, '+', "+"},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", 107, '+', "+"},
        {Qt::Key_7, Qt::KeypadModifier, "7", 103, '7', "7"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 13, ""},
        {Qt::Key_Tab, {}, "\t", 9, 9, ""},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", 9, 9, ""},
        {Qt::Key_F9, {}, "", 120, 0, ""},
        {Qt::Key_Ccedilla, {}, "ç", 0, U'ç', "ç"},
        {Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", 50, '@', "@"},
    };
    for (const Case& c : cases) {
        send(QKeyEvent(QEvent::KeyPress, c.qtKey, c.held, c.qtText));
        const auto input = next<KeyInput>();
        EXPECT_EQ(std::tuple(int(input.key), input.charCode, input.text), std::tuple(c.code, c.character, c.typed));
    }
}

TEST_F(RealWindow, AHeldKeyGoesUpOnceAndAsWhatItWentDown) {
    constexpr quint32 ScanCode = 21;
    // The release of a key that went down elsewhere, in a web view that passes it on, is no input.
    send(QKeyEvent(QEvent::KeyRelease, Qt::Key_A, {}, 38, 0, 0, "a"));
    send(QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, ScanCode, 0, 0, "+"));
    send(QKeyEvent(QEvent::KeyRelease, Qt::Key_Plus, Qt::ShiftModifier, ScanCode, 0, 0, "+", true));
    send(QKeyEvent(QEvent::KeyRelease, Qt::Key_Equal, {}, ScanCode, 0, 0, "="));
    send(QKeyEvent(QEvent::KeyRelease, Qt::Key_Equal, {}, ScanCode, 0, 0, "="));
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_TRUE(next<KeyInput>().isDown);
    const auto up = next<KeyInput>();
    EXPECT_TRUE(!up.isDown && up.charCode == '+' && !up.modifiers.shift);
}

TEST_F(RealWindow, SmallWheelTurnsAddUpToLines) {
    for (const int angle : {120, -15, -15, -15})
        send(QWheelEvent({5, 5}, {5, 5}, {}, {0, angle}, {}, {}, Qt::NoScrollPhase, false));
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(next<MouseInput>().wheelDelta, 3);
    EXPECT_EQ(next<MouseInput>().wheelDelta, -1);
}

TEST_F(RealWindow, FingersKeepTheirIdsUntilTheyLiftOrAreCancelled) {
    const QPointingDevice screen("screen", 77, QInputDevice::DeviceType::TouchScreen,
                                 QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    const auto touch = [&](QEvent::Type type, std::initializer_list<std::pair<int, QEventPoint::State>> states) {
        QList<QEventPoint> points;
        for (const auto& [id, state] : states)
            points.append(QEventPoint(id, state, {}, {}));
        send(QTouchEvent(type, &screen, {}, points));
    };
    touch(QEvent::TouchBegin, {{0, QEventPoint::Pressed}});
    touch(QEvent::TouchUpdate, {{0, QEventPoint::Stationary}, {5, QEventPoint::Pressed}});
    touch(QEvent::TouchUpdate, {{0, QEventPoint::Released}, {5, QEventPoint::Updated}});
    touch(QEvent::TouchCancel, {});

    using enum TouchInput::Kind;
    for (const auto& expected : {std::pair{Begin, 1}, {Begin, 2}, {End, 1}, {Move, 2}, {Cancel, 2}}) {
        const auto input = next<TouchInput>();
        EXPECT_EQ(std::pair(input.kind, input.id), expected);
    }
}

TEST_F(RealWindow, ClosingCanBeVetoedAndOtherwiseEndsTheProgram) {
    window().once(Window::CLOSING, Owner::none(), [](Event& event) { event.preventDefault(); });
    send(QCloseEvent());
    EXPECT_EQ(Application::exitCode(), std::nullopt);
    send(QCloseEvent());
    EXPECT_EQ(Application::exitCode(), 0);
}

TEST_F(RealWindow, ASecondWindowMayBeClosedAndDroppedInItsOwnInput) {
    auto second = make<Window>(Window::Kind::Borderless);
    const Weak<Window> weak = second;
    second->setVisible(true);
    second->on(Window::INPUT, second, [&] { std::exchange(second, nullptr)->close(); });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, {});
    QApplication::sendEvent(&second->overlayParent(), &escape);
    EXPECT_FALSE(weak);
    EXPECT_EQ(Application::exitCode(), std::nullopt);
}

TEST_F(RealWindow, LayersMoveIntoTheWindowsContextAndArePaintedOnlyOnChange) {
    const auto layer = make<Backdrop>();
    window().addLayer(layer);
    window().setSize({200, 100});
    EXPECT_EQ(colorAt({5, 5}), 0xFF0000u);

    window().setVisible(true);
    ASSERT_TRUE(waitUntil([&] { return layer->paintCount > 1; }));
    EXPECT_EQ(colorAt({5, 5}), 0xFF0000u);

    const int painted = layer->paintCount;
    layer->hasChanged = true;
    EXPECT_TRUE(waitUntil([&] { return layer->paintCount > painted; }));
    window().dispose();
    EXPECT_EQ(layer->context, nullptr);
}

// While nothing of the desktop's stands over the canvas, the layers are painted straight into a surface of the window's
// own; a widget over it, such as a web view, has the canvas composed with that widget for as long as it shows. Both
// paint in the one context, so the layers keep what they hold in it.
TEST_F(RealWindow, TheCanvasIsPaintedStraightIntoTheWindowWhileNoWidgetStandsOverIt) {
    const auto layer = make<Backdrop>();
    window().addLayer(layer);
    window().setSize({200, 100});
    window().setVisible(true);
    ASSERT_TRUE(waitUntil([&] { return layer->paintCount > 1 && shownAt({150, 80}) == Qt::red; }));
    EXPECT_EQ(layer->surface, QSurface::Window);
    EXPECT_EQ(layer->samples, MultisampleCount);

    // Other programs' windows on the same screen may show the same colours, so each wait is for a paint of the
    // layers first, and for the screen after it.
    auto over = std::make_unique<QWidget>(&window().overlayParent());
    over->setPalette(QPalette(Qt::green));
    over->setAutoFillBackground(true);
    over->setGeometry(10, 10, 40, 30);
    layer->paintsInto.clear();
    over->show();
    layer->hasChanged = true;
    ASSERT_TRUE(waitUntil(
        [&] {
            return layer->paintsInto[QSurface::Offscreen] > 0 && shownAt({20, 20}) == Qt::green &&
                   shownAt({150, 80}) == Qt::red;
        },
        20s));
    EXPECT_EQ(layer->surface, QSurface::Offscreen);
    EXPECT_EQ(layer->samples, MultisampleCount);

    // The composed canvas, hidden now, paints nothing more, not even as the window grows.
    layer->paintsInto.clear();
    over->hide();
    window().setSize({300, 150});
    ASSERT_TRUE(waitUntil(
        [&] {
            return layer->paintsInto[QSurface::Window] > 0 && shownAt({20, 20}) == Qt::red &&
                   shownAt({290, 140}) == Qt::red;
        },
        20s));
    EXPECT_EQ(layer->surface, QSurface::Window);
    EXPECT_EQ(layer->paintsInto[QSurface::Offscreen], 0);
    over.reset();
    window().dispose();
    EXPECT_EQ(layer->context, nullptr);
}

/// A red field with a green square on it, which tells that only where the square was and is changed, and then paints
/// only the stale part of the field.
struct MovingSquare : PaintLayer {
    Depth depth() const override { return Depth::Scene3D; }
    bool record() override { return std::exchange(hasChanged, false); }
    void paint(const PaintTarget& target) override {
        QPainter painter(&target.device);
        if (target.stale) {
            QRegion within;
            for (const QRect& part : target.stale->rectangles())
                within +=
                    QRect(part.left(), target.pixelSize.height() - 1 - part.bottom(), part.width(), part.height());
            painter.setClipRegion(within);
            ++paintsInPart;
        }
        painter.fillRect(0, 0, 5000, 5000, Qt::red);
        painter.fillRect(square, Qt::green);
        shown = square;
        ++picture;
    }
    std::uint64_t paintedPicture() const override { return picture; }
    std::optional<std::vector<QRectF>> changedSince(std::uint64_t name, QSize, double) const override {
        return name == picture ? std::optional(std::vector<QRectF>{shown, square}) : std::nullopt;
    }

    QRect square{10, 10, 20, 20};
    QRect shown;
    std::uint64_t picture = 0;
    int paintsInPart = 0;
    bool hasChanged = false;
};

// A frame that changed only in part is drawn and resolved only there, and the window shows it whole: what was drawn
// before stays, and nothing is left where the change was.
TEST_F(RealWindow, AFrameThatChangedInPartIsShownWhole) {
    const auto layer = make<MovingSquare>();
    window().addLayer(layer);
    window().setSize({200, 100});
    window().setVisible(true);
    ASSERT_TRUE(waitUntil([&] { return layer->picture > 1 && shownAt({15, 15}) == Qt::green; }));
    for (const QPoint to : {QPoint(150, 60), QPoint(80, 5), QPoint(5, 70)}) {
        SCOPED_TRACE(to.x());
        const QRect from = layer->square;
        const int inPart = layer->paintsInPart;
        layer->square.moveTopLeft(to);
        layer->hasChanged = true;
        ASSERT_TRUE(waitUntil([&] {
            return layer->paintsInPart > inPart && shownAt(to + QPoint(5, 5)) == Qt::green &&
                   shownAt(from.topLeft() + QPoint(5, 5)) == Qt::red;
        }));
        EXPECT_EQ(shownAt({195, 95}), Qt::red);
        EXPECT_EQ(shownAt({100, 95}), Qt::red);
    }
    window().dispose();
}

// The rectangles that a drawing in part is limited to: every marked square lies in one, there are no more than asked
// for, and patches far apart are not joined while the count allows them apart.
TEST(PaintedArea, BlocksCoverEveryMarkedSquareInNoMoreRectanglesThanAskedFor) {
    PaintedArea area(QSize(640, 360));
    // A bar along the top, a button below it, a patch in the middle and one in a corner; from the upper left.
    for (const QRectF marked :
         {QRectF(0, 0, 640, 40), QRectF(10, 44, 60, 20), QRectF(300, 150, 80, 60), QRectF(600, 330, 30, 20)})
        area.add(marked);
    const std::vector<QRect> squares = area.rectangles();
    for (const std::size_t most : {1U, 2U, 3U, 8U}) {
        SCOPED_TRACE(most);
        const std::vector<QRect> blocks = area.blocks(most);
        EXPECT_LE(blocks.size(), most);
        for (const QRect& square : squares)
            EXPECT_TRUE(std::ranges::any_of(blocks, [&](const QRect& block) { return block.contains(square); }))
                << square.x() << "," << square.y();
        for (const QRect& block : blocks)
            EXPECT_TRUE(QRect(0, 0, 640, 360).contains(block));
        if (most >= 3) {
            const qint64 covered = std::accumulate(blocks.begin(), blocks.end(), qint64(0), [](qint64 sum, QRect b) {
                return sum + qint64(b.width()) * b.height();
            });
            EXPECT_LT(covered, 640 * 360 / 3) << "the middle and the corner stay apart from the bar";
        }
    }
    EXPECT_TRUE(PaintedArea(QSize(64, 64)).blocks(4).empty());
}

// A shown window paints its own frames, and is captured only for a picture of it, as a slide is: in bursts, a slide at
// a time. Each picture lies in pixels of its own, outside the heap, which go back to the system with the picture; the
// buffers that the captures paint into serve the whole burst, and go two seconds after its last capture.
TEST_F(RealWindow, ABurstOfCapturesGivesItsMemoryBackAfterIt) {
    LM_REQUIRE_HEAP_COUNTED();
    const auto layer = make<Backdrop>();
    window().addLayer(layer);
    window().setSize({640, 480});
    window().setVisible(true);
    ASSERT_TRUE(waitUntil([&] { return layer->paintCount > 1; }));
    constexpr std::int64_t Picture = 640 * 480 * 4;
    // What the first capture leaves for good in the window's context: its painter's programs and the like.
    window().capture();
    advance(2100ms);

    const std::int64_t before = test::heap::now;
    window().capture();
    const std::int64_t buffers = test::heap::now - before;
    EXPECT_GT(buffers, 4 * Picture) << "four samples a pixel, with depth and stencil";
    for (int slide = 0; slide < 5; ++slide) {
        advance(1500ms);
        const std::int64_t held = test::heap::now;
        const QImage picture = window().capture();
        EXPECT_EQ(picture.pixel(5, 5), qRgb(255, 0, 0));
        EXPECT_EQ(picture.pixel(5, 475), qRgb(255, 0, 0));
        EXPECT_LT(test::heap::now - held, Picture / 4) << "capture " << slide << ": the picture lies outside the heap";
    }
    advance(1900ms);
    EXPECT_GT(test::heap::now - before, buffers / 2) << "the burst's buffers wait for its next capture";
    advance(200ms);
    EXPECT_LT(test::heap::now - before, Picture / 4) << "and go once it has paused";
    window().dispose();
}

using Windows = test::Harness;

// A window without a screen, as in the benchmarks and the tests, is captured at every frame: each capture paints over
// the pixels of the last one once nobody holds them any more, so that no new pages are faulted in at every frame, and
// never over a picture that somebody still holds.
TEST_F(Windows, ACapturePaintsOverTheLastPictureOnceItIsLetGo) {
    const auto layer = make<Backdrop>();
    window().addLayer(layer);
    window().setSize({64, 48});
    const uchar* const pixels = window().capture().constBits();
    EXPECT_EQ(window().capture().constBits(), pixels);

    const QImage held = window().capture();
    layer->color = Qt::blue;
    layer->hasChanged = true;
    const QImage next = window().capture();
    EXPECT_NE(next.constBits(), held.constBits());
    EXPECT_EQ(held.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(next.pixel(5, 5), qRgb(0, 0, 255));
}

TEST_F(Windows, FullScreenComesAndGoesAndTheMinimumSizeHolds) {
    std::vector<QSize> sizes;
    window().on(Window::RESIZE, Owner::none(), [&] { sizes.push_back(window().size()); });
    window().setMinimumSize({400, 300});
    window().setBounds({10, 20, 100, 500});
    window().setIsFullScreen(true);
    window().setIsFullScreen(false);
    EXPECT_THAT(sizes, ElementsAre(QSize(400, 500), window().screenBounds().size(), QSize(400, 500)));
    EXPECT_EQ(window().bounds().topLeft(), QPoint(10, 20));
}

TEST_F(Windows, ARestartKeepsTheStorageAndNothingElse) {
    runtime::writeFile(runtime::storagePath("note"), "kept");
    window().setTitle("first run");
    restart();
    EXPECT_EQ(runtime::readFile(storagePath("note")), "kept");
    EXPECT_EQ(window().title(), "");
}

} // namespace
} // namespace lm::runtime
