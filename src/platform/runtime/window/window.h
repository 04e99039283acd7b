#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/numbers.h"
#include "platform/runtime/paint_layer.h"
#include "platform/runtime/window/cursors.h"
#include "platform/runtime/window/input.h"

#include <QImage>
#include <QRect>

#include <optional>

class QWidget;

namespace lm::runtime {

class LayerStack;
class WindowWidget;

/// A window on the screen: it paints its layers after each frame in which one of them changed, and reports raw input.
/// It starts hidden. Positions and sizes are logical pixels, and bounds are those of the content, without the frame.
class Window final : public EventDispatcher {
public:
    enum class Kind {
        Main,
        /// No frame, no task-bar entry, a transparent background and no 3D. `close()` or `dispose()` removes it.
        Borderless,
        /// A small framed window that stays in front of the others; no 3D.
        Utility,
    };

    static constexpr EventType<Input> INPUT{"input"};
    /// The size or the pixel ratio changed.
    static constexpr EventType<> RESIZE{"resize"};
    static constexpr EventType<> MOVE{"move"};
    static constexpr EventType<> FULL_SCREEN{"fullScreen"};
    static constexpr EventType<> ACTIVATE{"activate"};
    static constexpr EventType<> DEACTIVATE{"deactivate"};
    /// The user wants to close the window; `preventDefault()` keeps it open.
    static constexpr EventType<> CLOSING{"closing"};
    static constexpr EventType<> CLOSED{"close"};
    /// `softKeyboardRect()` changed.
    static constexpr EventType<> SOFT_KEYBOARD{"softKeyboard"};
    /// The window's OpenGL context was made anew after the first one was lost, so whatever lived only in the old one
    /// is gone. Raised after the paint that noticed it, never during one.
    static constexpr EventType<> CONTEXT_CREATED{"contextCreated"};

    explicit Window(Kind kind = Kind::Main);
    ~Window() override;

    QRect bounds() const { return _bounds; }
    void setBounds(const QRect& bounds);
    QSize size() const { return _bounds.size(); }
    void setSize(QSize size) { setBounds({_bounds.topLeft(), size}); }
    void setMinimumSize(QSize size);
    /// Device pixels per logical pixel.
    double pixelRatio() const;
    /// The screen that the window is on, and its part that task bars leave free.
    QRect screenBounds() const;
    QRect usableScreenBounds() const;

    const QString& title() const { return _title; }
    void setTitle(const QString& title);
    void setIcon(const QImage& icon);
    bool visible() const { return _visible; }
    void setVisible(bool visible);
    bool isFullScreen() const { return _isFullScreen; }
    void setIsFullScreen(bool isFullScreen);
    /// Shows the window, brings it to the front and gives it the keyboard.
    void activate();

    /// As if the user had asked: raises CLOSING, and closes unless that is prevented.
    void requestClose();
    /// Closes without asking. Closing the main window ends the program.
    void close();

    /// A name of `cursors.h`.
    const QString& cursor() const { return _cursor; }
    void setCursor(const QString& name);
    void setCursorVisible(bool visible);
    /// What `cursors::AUTO` stands for at the moment; the stages keep it up to date.
    void setHoverCursor(const QString& name);
    /// The name of the cursor on show, never AUTO; empty while it is hidden.
    QString shownCursor() const;

    struct TextEntry {
        QRectF caret;
        /// Keeps the text from input methods, which remember what is typed.
        bool isSecret = false;
        bool operator==(const TextEntry&) const = default;
    };
    /// While set, input methods, dead keys and the device's soft keyboard are at work.
    void setTextEntry(const std::optional<TextEntry>& entry);
    const std::optional<TextEntry>& textEntry() const { return _textEntry; }
    /// Empty while no soft keyboard shows.
    QRectF softKeyboardRect() const { return _softKeyboardRect; }
    void setSoftKeyboardRect(const QRectF& rect);

    /// The way in for all input, real or made by a test.
    void handleInput(const Input& input);
    /// How many presses all windows have had: a key going down (each of its repeats too), a mouse button going down, a
    /// finger touching. What the program does in answer to one press can so be told from what it does for the next.
    static std::uint64_t pressCount();

    /// The parent for a native widget that sits over everything painted (a web view), in the window's coordinates. It
    /// is destroyed with the window, and its children with it: hold them by `QPointer`.
    QWidget& overlayParent();
    /// Takes the keyboard back from such a widget.
    void takeKeyboardFocus();

    /// Layers are held weakly and painted by depth, then in the order added.
    void addLayer(const Ref<PaintLayer>& layer);
    /// Lets the layer free its GPU resources first.
    void removeLayer(PaintLayer& layer);
    /// What the frame is cleared to, beneath the layers.
    Rgb backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(Rgb color);

    /// Which layers a capture holds.
    struct Content {
        /// With the background colour; without, the picture is transparent where nothing is drawn.
        bool scene3D = true;
        bool stage2D = true;
        bool nativeStage = true;
    };
    static const Content Everything, Both2DAnd3D, Only2D, Only3D;
    /// Records and paints those layers now, at device resolution, whether or not the window shows. The image is
    /// premultiplied ARGB with a device pixel ratio of 1.
    QImage capture(Content content = Everything);
    /// How many frames differed from the one before, and so were painted.
    std::int64_t changedFrameCount() const { return _changedFrameCount; }

    /// For tests, before any window shows: windows behave as usual but never reach the screen, so no real input or
    /// window manager disturbs them, and only captures paint.
    static void keepOffScreen(double pixelRatio = 1);

protected:
    void onDispose() override;

private:
    friend class WindowWidget;

    WindowWidget& widget();
    void releaseWidget();
    void renderFrame();
    QColor clearColor() const;
    void applyTextEntry();
    void applyCursor();
    void applyState();
    void boundsChanged(const QRect& bounds);
    void stateChanged(bool isFullScreen, bool isMaximized);

    Kind _kind;
    QRect _bounds;
    /// Off screen, where no window manager remembers them: the bounds before going full screen.
    QRect _windowedBounds;
    QSize _minimumSize{1, 1};
    QString _title;
    QImage _icon;
    bool _visible = false;
    bool _isFullScreen = false;
    bool _isMaximized = false;
    QString _cursor = cursors::AUTO;
    QString _hoverCursor = cursors::ARROW;
    bool _isCursorVisible = true;
    std::optional<TextEntry> _textEntry;
    QRectF _softKeyboardRect;
    Rgb _backgroundColor = 0xFFFFFF;
    bool _needsPaint = true;
    double _announcedPixelRatio = 0;
    std::int64_t _changedFrameCount = 0;
    std::unique_ptr<LayerStack> _layers;
    std::unique_ptr<WindowWidget> _widget;
};

inline constexpr Window::Content Window::Everything{true, true, true};
inline constexpr Window::Content Window::Both2DAnd3D{true, true, false};
inline constexpr Window::Content Window::Only2D{false, true, false};
inline constexpr Window::Content Window::Only3D{true, false, false};

/// The program's main window, made at first use.
Window& mainWindow();

} // namespace lm::runtime
