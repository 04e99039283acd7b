#pragma once

#include "nembrel/components/text_panel.h"
#include "nembrel/log/message.h"
#include "nembrel/util/console/level_button.h"

namespace lm::nembrel {

/// Counts the stage's frames and shows the rate of the last second after a prefix.
class FrameMeter : public display::VectorSprite {
public:
    FrameMeter();
    void setPrefix(const QString& prefix) { _prefix = prefix; }
    /// Counts from now, or from when the meter reaches a stage.
    void start();
    void stop();
    const Ref<display::TextField>& field() const { return _field; }

private:
    void count();

    Ref<display::TextField> _field;
    QString _prefix;
    Millis _since;
    int _frames = 0;
    Listener _frameListener;
};

class Msg;

/// A read-out of a window's size and position.
class FrameProperties : public display::VectorSprite {
public:
    explicit FrameProperties(Msg& window);
    void setProperties();
    void startObserve();
    void stopObserve();
    QString text() const { return _size->text() + _position->text(); }

private:
    Weak<Msg> _window;
    Ref<display::TextField> _size, _position;
    Listener _frameListener;
};

/// A floating console window over everything on the stage, with one text panel per log level, blinking level buttons,
/// clear and wrap, a drag bar with a frame meter and a read-out, knobs to minimise and close, and a resize grip.
class Msg : public display::VectorSprite {
public:
    static inline Global<double> CORNER_RADIUS{[] { return 10.0; }};
    static inline Global<Rgb> BACKGROUND_COLOR{[] { return Rgb(0xEEEEEE); }};
    static inline Global<Rgb> DRAGBAR_COLOR{[] { return Rgb(0xCCCCCC); }};
    static inline Global<Rgb> MIN_KNOB_COLOR{[] { return Rgb(0xFFCC00); }};
    static inline Global<Rgb> MAX_KNOB_COLOR{[] { return Rgb(0x669900); }};
    static inline Global<Rgb> CLOSE_KNOB_COLOR{[] { return Rgb(0xCC3300); }};
    static inline Global<double> WIDTH{[] { return 400.0; }};
    static inline Global<double> HEIGHT{[] { return 300.0; }};
    static inline Global<double> DRAGBAR_HEIGHT{[] { return 20.0; }};
    static inline Global<double> DEFAULT_X, DEFAULT_Y;
    static inline Global<bool> ENABLED{[] { return true; }};

    /// Made on first use, on top of the framework's stage.
    static Msg& getInstance();
    static bool exists();
    static void setDefaultPosition(double x, double y);
    static void setDefaultSize(double width, double height);
    /// Adds the record to the panel of its level, whatever `ENABLED` says. Levels outside 0 to 5 go to panel 0.
    static void setMessage(const Ref<Message>& message);
    static void output(const QString& text);
    static void clearPanel();
    static void setLevel(int level);
    static int getLevel();

    const Ref<TextPanel>& panel(int level) const { return _panels[level]; }
    int shownPanel() const { return _shown; }
    const std::vector<Ref<LevelButton>>& buttons() const { return _buttons; }
    bool isMinimized() const { return !_background->visible(); }
    double backgroundWidth() const { return _width; }
    double backgroundHeight() const { return _height; }
    const Ref<display::VectorSprite>& dragBar() const { return _dragBar; }
    const Ref<display::VectorSprite>& closeKnob() const { return _closeKnob; }
    const Ref<display::VectorSprite>& minimizeKnob() const { return _minKnob; }
    const Ref<ResizerButton>& resizer() const { return _resizer; }
    const Ref<display::VectorSprite>& row() const { return _row; }
    const Ref<FrameProperties>& readOut() const { return _readOut; }

protected:
    void construct() override;

private:
    void build();
    void drawAll();
    void layout();
    void markButton(int index);
    void showPanel(int level);
    void toggle();
    void clickButton(int index);

    double _width = 400, _height = 300;
    Ref<display::VectorSprite> _background, _dragBar, _closeKnob, _minKnob, _row, _rowClip;
    Ref<FrameMeter> _meter;
    Ref<FrameProperties> _readOut;
    Ref<ResizerButton> _resizer;
    std::array<Ref<TextPanel>, 6> _panels;
    std::vector<Ref<LevelButton>> _buttons;
    int _shown = 0;
    QRectF _panelBounds;
    Millis _lastRelease{0};
    QPointF _resizeGrab;
    Listener _resizeFrame, _resizeRelease;
};

} // namespace lm::nembrel
