/*
 * Builds and runs a single console window that is made on first use and then kept for later calls.
 * The static functions reach it through `getInstance` and write to its panels, while its own
 * listeners handle dragging, resizing, minimising and the button row. Everything visible follows
 * from `_width`, `_height`, `_shown` and the visibility of the background: a change to the size or
 * the minimised state must be followed by `drawAll`, which redraws the shapes and then calls
 * `layout`. The frame meter and the position read-out are small sprites on the drag bar, each
 * driven by its own frame listener.
 */
#include "nembrel/util/console/msg.h"

#include "nembrel/fonts.h"
#include "nembrel/stage.h"
#include "platform/display/drag.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"

namespace lm::nembrel {

using display::MouseEvent;
using display::VectorSprite;

namespace {

// This reference keeps the window alive while it is closed, since closing only hides it.
Global<Ref<Msg>> window;
// Kept apart from the window, so that a level can be set before there is one; `build` then marks
// its button.
Global<int> storedLevel;

display::TextFormat whiteText() {
    return {.font = "Arial", .size = 12, .color = 0xFFFFFF};
}

} // namespace

FrameMeter::FrameMeter() : _field(make<display::TextField>(QString(), whiteText())), _since(Clock::now()) {
    addChild(_field);
}

void FrameMeter::start() {
    // Off the stage this only arranges to be called again on arrival; the counting begins then.
    if (!stage()) {
        once(ADDED_TO_STAGE, this, &FrameMeter::start);
        return;
    }
    // Without this a second `start` would leave two listeners, and each frame would count twice.
    off(ENTER_FRAME, _frameListener);
    _frameListener = on(ENTER_FRAME, this, &FrameMeter::count);
}

void FrameMeter::stop() {
    if (stage())
        off(ENTER_FRAME, _frameListener);
}

void FrameMeter::count() {
    const Millis now = Clock::now();
    // A period ends with the first frame after more than 1000 ms, so the figure covers slightly
    // over a second. That frame is counted after the reset and belongs to the next period.
    if (now - _since > 1000ms) {
        _field->setText(_prefix + QString::number(_frames));
        _frames = 0;
        _since = now;
    }
    ++_frames;
}

FrameProperties::FrameProperties(Msg& window)
    : _window(&window), _size(make<display::TextField>(QString(), whiteText())),
      _position(make<display::TextField>(QString(), whiteText())) {
    addChild(_size);
    addChild(_position);
}

void FrameProperties::setProperties() {
    // The window is held weakly because it owns this read-out, and a strong reference back would
    // keep both alive. Once it is gone, the last texts stay.
    const Msg* shown = _window.get();
    if (!shown)
        return;
    _size->setText("  size:" + numberText(shown->width()) + "x" + numberText(shown->height()));
    _position->setText("  x:" + numberText(shown->x()) + " y:" + numberText(shown->y()));
    // Must follow the new size text, whose width decides where the position text begins.
    _position->setX(_size->width());
}

void FrameProperties::startObserve() {
    off(ENTER_FRAME, _frameListener);
    _frameListener = on(ENTER_FRAME, this, &FrameProperties::setProperties);
}

void FrameProperties::stopObserve() {
    off(ENTER_FRAME, _frameListener);
}

Msg& Msg::getInstance() {
    if (!*window) {
        window = make<Msg>();
        frameworkStage().addChild(*window);
    }
    return **window;
}

// Makes no window, unlike `getInstance`. A closed window still exists.
bool Msg::exists() {
    return *window != nullptr;
}

// Read only when the window is constructed; a window that already exists does not move. The same
// goes for the default size.
void Msg::setDefaultPosition(double x, double y) {
    DEFAULT_X = x;
    DEFAULT_Y = y;
}

void Msg::setDefaultSize(double width, double height) {
    WIDTH = width;
    HEIGHT = height;
}

void Msg::construct() {
    VectorSprite::construct();
    registerFrameworkFonts();
    setPosition(*DEFAULT_X, *DEFAULT_Y);
    _width = *WIDTH;
    _height = *HEIGHT;
    build();
}

void Msg::build() {
    _background = addChild(make<VectorSprite>());
    _dragBar = addChild(make<VectorSprite>());
    _meter = _dragBar->addChild(make<FrameMeter>());
    _meter->setX(10);
    _meter->setPrefix("fps:");
    _meter->start();
    _readOut = _dragBar->addChild(make<FrameProperties>(*this));
    _readOut->setX(50);
    _readOut->setTouchable(false);
    _meter->setTouchable(false);
    _closeKnob = addChild(make<VectorSprite>());
    _minKnob = addChild(make<VectorSprite>());
    for (const auto& knob : {_closeKnob, _minKnob})
        knob->setAlpha(0.5);

    _row = addChild(make<VectorSprite>());
    const QStringList labels{"none", "fatal", "error", "warn", "info", "debug", "clear", "wrap"};
    for (int i = 0; i < labels.size(); ++i) {
        auto button = _row->addChild(make<LevelButton>(labels[i]));
        button->setFontSize(11);
        button->setOnlyText(true);
        TextFormat over = button->textFormatOverState(), down = button->textFormatDownState();
        over.color = 0xFF0000;
        down.color = 0xFF9900;
        button->setTextFormatOverState(over);
        button->setTextFormatDownState(down);
        button->setX(i * 105);
        if (i == *storedLevel)
            button->setLabelColor(0xFF0000);
        button->on(MouseEvent::CLICK, this, [this, i] { clickButton(i); });
        _buttons.push_back(button);
    }
    _resizer = addChild(make<ResizerButton>("", 30, 30, unsigned(*CORNER_RADIUS)));
    // A first clip only; `layout` narrows it to the space left of the resize grip.
    _row->setClipRect(QRectF(0, 0, _row->width(), _row->height()));

    for (int level = 0; level < 6; ++level) {
        _panels[level] = addChild(make<TextPanel>());
        _panels[level]->setFont("Courier New");
        _panels[level]->setFontSize(11);
        _panels[level]->setPanelBackgroundBorderColor(0xEEEEEE);
        _panels[level]->setVisible(false);
    }
    _panels[0]->setVisible(true);

    _dragBar->on(MouseEvent::MOUSE_DOWN, this, [this] {
        display::startDrag(*this);
        _readOut->startObserve();
    });
    _dragBar->on(MouseEvent::MOUSE_UP, this, [this] {
        display::stopDrag();
        _readOut->stopObserve();
        const Millis now = Clock::now();
        // Two releases less than 200 ms apart act as a double click: 5000 and 5150 toggle, 5000
        // and 5200 do not. A `_lastRelease` of 0 means that there was none yet.
        if (_lastRelease.count() > 0 && now - _lastRelease < 200ms)
            toggle();
        _lastRelease = now;
    });
    for (const auto& knob : {_closeKnob, _minKnob}) {
        // The knob is captured as a plain pointer because it holds this listener itself; a strong
        // reference would keep it alive for good.
        knob->on(MouseEvent::ROLL_OVER, this, [knob = knob.get()] { knob->setAlpha(1); });
        knob->on(MouseEvent::ROLL_OUT, this, [knob = knob.get()] { knob->setAlpha(0.5); });
    }
    _closeKnob->on(MouseEvent::CLICK, this, [this] {
        _closeKnob->setAlpha(0.5);
        setVisible(false);
    });
    _minKnob->on(MouseEvent::CLICK, this, &Msg::toggle);
    _resizer->on(MouseEvent::MOUSE_DOWN, this, [this] {
        const QPointF pointer = globalToLocal(frameworkStage().mousePosition());
        // The distance from the pointer to the window's size, kept for the whole drag so that the
        // edge does not jump to the pointer. At width 400 and pointer x 390 it is 10, so moving to
        // x 450 gives width 460.
        _resizeGrab = {_width - pointer.x(), _height - pointer.y()};
        _readOut->startObserve();
        _resizeFrame = frameworkStage().on(ENTER_FRAME, this, [this] {
            const QPointF at = globalToLocal(frameworkStage().mousePosition());
            _width = std::max(100.0, at.x() + _resizeGrab.x());
            _height = std::max(100.0, at.y() + _resizeGrab.y());
            drawAll();
        });
        // Listens on the stage and not on the grip, because the pointer can be off the grip at
        // release, for instance when the size stops at its minimum of 100.
        _resizeRelease = frameworkStage().once(MouseEvent::MOUSE_UP, this, [this] {
            frameworkStage().off(ENTER_FRAME, _resizeFrame);
            _readOut->stopObserve();
        });
    });
    drawAll();
    _readOut->setProperties();
}

void Msg::drawAll() {
    // The settings are read again at each redraw, so changed colours, bar height or radius show
    // from the next one on.
    const double barHeight = *DRAGBAR_HEIGHT, radius = *CORNER_RADIUS;
    _background->clearGraphics();
    Box background(_width, _height, 0, 0, 1, *BACKGROUND_COLOR, 1);
    background.showLines(false);
    background.setBottomLeftRadius(radius);
    background.setBottomRightRadius(radius);
    background.draw(*_background);
    _dragBar->clearGraphics();
    Box bar(_width, barHeight, 0, 0, 1, *DRAGBAR_COLOR, 1);
    bar.showLines(false);
    bar.setTopLeftRadius(radius);
    bar.setTopRightRadius(radius);
    bar.draw(*_dragBar);
    const auto knob = [&](VectorSprite& layer, Rgb color) {
        layer.clearGraphics();
        Circle circle(std::floor(barHeight / 2), 0, 0, 1, color, 1);
        circle.setPixelHinting(false);
        circle.setDrawGradient(true);
        circle.setGradientFillType("radial");
        circle.setGradientColor1(0xFFFFFF);
        circle.setGradientColor2(color);
        circle.setGradientXOffset(1);
        circle.setGradientYOffset(-2);
        circle.draw(layer);
    };
    knob(*_closeKnob, *CLOSE_KNOB_COLOR);
    // The colour depends on the background's visibility, so `toggle` must change that before it
    // redraws.
    knob(*_minKnob, isMinimized() ? *MAX_KNOB_COLOR : *MIN_KNOB_COLOR);
    layout();
}

void Msg::layout() {
    // `_height` measures the background below the bar; the whole window is `barHeight` taller.
    // With a bar of 20 and a size of 400 by 300, the knobs sit at x 380 and 365, the panel covers
    // y 25 to 285, and the row starts at y 290.
    const double barHeight = *DRAGBAR_HEIGHT;
    const double knobSize = std::floor(barHeight / 2);
    _background->setY(barHeight);
    _closeKnob->setPosition(_width - knobSize - 10, std::floor((barHeight - knobSize) / 2));
    _minKnob->setPosition(_closeKnob->x() - 5 - knobSize, _closeKnob->y());
    _panelBounds = QRectF(0, barHeight + 5, _width - 2, _height - 40);
    // Only the shown panel is resized here. The others may hold old bounds until `showPanel` gives
    // them the current ones.
    _panels[_shown]->setBounds(_panelBounds.x(), _panelBounds.y(), _panelBounds.width(), _panelBounds.height());
    _row->setPosition(10, _panelBounds.bottom() + 5);
    _resizer->setPosition(_width - 30 - 1, barHeight + _height - 30 - 1);
    const double clipWidth = _resizer->x() - _row->x();
    _row->setClipRect(QRectF(0, 0, clipWidth, _buttons.front()->height()));
    // 625 is the right edge of the "debug" button, 5 * 105 + 100, so the last two buttons never
    // overlap the levels. At the default width the clip is 359 wide and 625 applies; above 845 the
    // pair moves right with the grip.
    const double clearX = std::max(clipWidth - 100 - 100 - 20, 525.0 + 100);
    _buttons[6]->setX(clearX);
    _buttons[7]->setX(clearX + 100 + 5);
}

// An index that belongs to no button leaves all of them black.
void Msg::markButton(int index) {
    for (int i = 0; i < int(_buttons.size()); ++i)
        _buttons[i]->setLabelColor(i == index ? 0xFF0000 : 0x000000);
}

void Msg::showPanel(int level) {
    // The old panel must be hidden before `_shown` changes, or it would stay visible under the new
    // one. `level` indexes the array unchecked, so callers pass 0 to 5.
    _panels[_shown]->setVisible(false);
    _shown = level;
    _panels[level]->setBounds(_panelBounds.x(), _panelBounds.y(), _panelBounds.width(), _panelBounds.height());
    // While minimised, the new panel stays hidden; `toggle` shows it on expanding.
    _panels[level]->setVisible(!isMinimized());
}

void Msg::toggle() {
    // The background's visibility is itself the minimised state. `_width` and `_height` stay
    // untouched, so expanding brings back the same size.
    const bool expand = !_background->visible();
    _background->setVisible(expand);
    _panels[_shown]->setVisible(expand);
    _row->setVisible(expand);
    _resizer->setVisible(expand);
    _minKnob->setAlpha(0.5);
    drawAll();
}

void Msg::clickButton(int index) {
    // The first six buttons choose a panel; the other two clear the shown panel or switch its word
    // wrap.
    if (index < 6) {
        markButton(index);
        _buttons[index]->stopAnimation();
        showPanel(index);
    } else if (index == 6) {
        _panels[_shown]->setText("");
    } else {
        _panels[_shown]->setWordWrap(!_panels[_shown]->wordWrap());
    }
}

void Msg::setMessage(const Ref<Message>& message) {
    Msg& shown = getInstance();
    const double level = message->getLevel();
    // Fractions and NaN also end up at 0: 3 gives 3, but 2.5 and 7 give 0.
    const int index = level >= 0 && level <= 5 && level == std::floor(level) ? int(level) : 0;
    // The button blinks even if its panel is already shown, until it is clicked.
    shown._buttons[index]->startAnimation();
    shown._panels[index]->appendText(message->getMessage() + "\n");
    shown._panels[index]->setScrollV(shown._panels[index]->maxScrollV());
}

void Msg::output(const QString& text) {
    // Tested before `getInstance`, so that disabled output does not create the window.
    if (!*ENABLED)
        return;
    Msg& shown = getInstance();
    const auto& panel = shown._panels[shown._shown];
    panel->appendText("\n" + text);
    panel->setScrollV(panel->maxScrollV());
}

void Msg::clearPanel() {
    if (!*ENABLED)
        return;
    Msg& shown = getInstance();
    shown._panels[shown._shown]->setText("");
}

void Msg::setLevel(int level) {
    // Stored as given; only the panel choice is clamped. A level of −1 marks no button and shows
    // panel 0.
    storedLevel = level;
    if (exists()) {
        (*window)->markButton(level);
        (*window)->showPanel(std::clamp(level, 0, 5));
    }
}

int Msg::getLevel() {
    return *storedLevel;
}

} // namespace lm::nembrel
