/*
 * Runs the prompt in which a subtitle's text is typed, its length dragged and the subtitle
 * deleted. The Subtitle set as model is edited in place, and a text change is then reported to the
 * recorder through a weak pointer. The text field is made only shortly after the prompt reaches
 * the stage, so the methods that may run earlier check for it and arrange() catches up. Opening
 * and closing take turns with the caption: it is hidden before the prompt rises and comes back
 * once the prompt has gone down.
 */
#include "player/subtitles/subtitle_editor.h"

#include "controls/text/lm_text_area.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/texture_manager.h"
#include "platform/core/property_table.h"
#include "platform/display/animation/transitions.h"
#include "platform/display/native_stage.h"
#include "platform/display/stage.h"
#include "platform/kit/text/text_editor.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"
#include "theme/lumetras_fonts.h"

#include <QScopedValueRollback>

namespace lm::player {

using animator::Subtitle;
using display::KeyboardEvent;
using display::TouchEvent;
using display::TouchPhase;

BtnSubtitleDelete::BtnSubtitleDelete() : _textures(make<TextureManager>()) {
    editSkins() = {.normal = _textures->getImage("st-button-delete-up"),
                   .hover = _textures->getImage("st-button-delete-hover"),
                   .down = _textures->getImage("st-button-delete-down")};
}

// The skins come from `_textures`, so the button is disposed of first and the textures after it.
void BtnSubtitleDelete::onDispose() {
    kit::Button::onDispose();
    _textures->dispose();
}

BtnSubtitleTime::BtnSubtitleTime() : _textures(make<TextureManager>()) {
    _upSkin = _textures->getImage("st-button-time-up");
    _downSkin = _textures->getImage("st-button-time-down");
    editSkins() = {.normal = _upSkin, .hover = _textures->getImage("st-button-time-hover"), .down = _downSkin};
    editLabelFormats().normal = fonts().arial32ColorA9A9A9TextFormat;
    setLabelOffset({0, -6 * uiScale()});
    setLabel("0s");
}

// While a drag lasts, the normal skin is replaced by the down skin, so the button keeps its
// pressed look even when the pointer leaves it.
void BtnSubtitleTime::onTouch(TouchEvent& event) {
    kit::Button::onTouch(event);
    if (event.touchOn(this, TouchPhase::Began)) {
        _carry = 0;
        editSkins().normal = _downSkin;
    } else if (const auto moved = event.touchOn(this, TouchPhase::Moved)) {
        // Whole pixels only; the rest is kept for the next movement.
        _carry += moved->position.x() - moved->previousPosition.x();
        // Two movements of 0.4 and 0.8 pixels give nothing at first, then 1 pixel from the sum of
        // 1.2, and 0.2 is carried on. Without the carry a slow drag would lose its fractions.
        const int pixels = toInt(_carry);
        _carry -= pixels;
        if (pixels != 0)
            onSlide(pixels);
    } else if (event.touchOn(this, TouchPhase::Ended)) {
        editSkins().normal = _upSkin;
    }
}

void BtnSubtitleTime::onDispose() {
    onSlide = {};
    // A drag cut short leaves the down skin in two slots and the up skin in none, so this restores
    // them before the base class disposes of the button.
    editSkins().normal = _upSkin;
    kit::Button::onDispose();
    _textures->dispose();
}

SubtitleEditor::SubtitleEditor(Weak<IRecorderTimeline> recorder)
    : _textures(make<TextureManager>()), _recorder(std::move(recorder)) {
    const double s = uiScale();
    _background = addChild(_textures->getScale9Image("st-editor-bgr", QRectF(72 * s, 4 * s, 4 * s, 120 * s)));
    _background->setWidth(Width * s);
    _deleteButton = addChild(make<BtnSubtitleDelete>());
    _deleteButton->setX(2 * s);
    _deleteButton->on(kit::Button::TRIGGERED, this, &SubtitleEditor::deleteSubtitle);
    _timeButton = addChild(make<BtnSubtitleTime>());
    _timeButton->onSlide = {this, &SubtitleEditor::slideLength};
    setVisible(false);
    // The text field is not made until this timer has run. A model or an enabled state set earlier
    // is kept in its member and applied by arrange().
    once(ADDED_TO_STAGE, this, [this] { after(10ms, &SubtitleEditor::arrange); });
}

// Looked up at each use and possibly null, so callers check the result.
SubtitlesTimeline* SubtitleEditor::track() const {
    return SubtitlesTimeline::instance();
}

void SubtitleEditor::arrange() {
    const double s = uiScale();
    if (!_input) {
        _input = addChild(make<LMTextArea>(36 * s, TextColor, false, false, display::TextAlign::Center, false));
        // The listener ties the field's text to the `inputText` property, so typing ends up in
        // setInputText().
        _input->addListener(this, "text", "inputText");
        // The priority puts onKey() ahead of listeners with a lower one, which it can then cut
        // off.
        _input->textEditor().on(KeyboardEvent::EDIT_KEY, this, &SubtitleEditor::onKey, {.priority = 1});
        _input->setIsEnabled(_enabled);
    }
    _input->setMaxLines(2);
    _input->setAlpha(InputAlpha);
    _deleteButton->validate();
    _timeButton->validate();
    _timeButton->setX(_background->width() - _timeButton->width());
    _input->setPosition(_deleteButton->x() + _deleteButton->width() + 16 * s, 4 * s);
    // The field fills the space between the buttons. With its x at 88, the time button at 700 and
    // a scale of 1, it is 700 - 32 - 88 = 580 wide and ends 32 before the button.
    _input->setSize(_timeButton->x() - 32 * s - _input->x(), _background->height() - 8 * s);
    _isArranged = true;
    if (_model)
        showModelText();
}

void SubtitleEditor::showModelText() {
    // The prompt holds two lines, and cuts what it is given to them: a longer subtitle from a file stays whole in the
    // lesson until the teacher edits it here.
    const QScopedValueRollback showing(_showingModel, true);
    // The flag makes setInputText() ignore the change this causes. Otherwise merely showing a long
    // subtitle would write the cut text back to the model and mark the lesson as changed.
    _input->setText(_model ? _model->text : QString());
}

// Negative because the prompt stands above the bar's top edge: a background 128 high at scale 1
// gives -198.
double SubtitleEditor::showPosition() const {
    return -_background->height() - 70 * uiScale();
}

// Null empties the prompt: no text, "0s" and half opacity, and no focus is asked for.
void SubtitleEditor::setModel(const Ref<Subtitle>& subtitle) {
    _model = subtitle;
    if (_input)
        showModelText();
    updateTimeLabel();
    setFocus();
    setAlpha(_model ? 1 : 0.5);
}

QString SubtitleEditor::inputText() const {
    return _input ? _input->text() : QString();
}

void SubtitleEditor::setInputText(const QString& text) {
    // Text equal to the model's is ignored, so it does not count as unsaved work. The model is
    // changed before the recorder hears of it.
    if (!_model || _showingModel || text == _model->text)
        return;
    _model->text = text;
    if (const auto recorder = _recorder.lock()) {
        recorder->setNeedsSaving(true);
        recorder->subtitlesChanged();
    }
}

// Rounds to tenths and always shows one decimal: 2.25 seconds become 22.5, then 23, and read
// "2.3s", while 2 seconds read "2.0s".
QString SubtitleEditor::lengthText(int frames) {
    const double seconds = roundHalfUp(double(frames) / SubtitlesTimeline::FPS * 10) / 10;
    QString text = numberText(seconds);
    if (!text.contains('.'))
        text += ".0";
    return text + "s";
}

void SubtitleEditor::updateTimeLabel() {
    _timeButton->setLabel(_model ? lengthText(_model->frameEnd() - _model->frameStart()) : "0s");
}

// One pixel of drag is one frame. With the end at 100, a drag of 30 and a right limit of 120, the
// end asked for is 120. The label is then read back from the model.
void SubtitleEditor::slideLength(int pixels) {
    if (_model) {
        const auto t = track();
        int end = _model->frameEnd() + pixels;
        if (t)
            end = std::min(end, t->getRightFrameLimit(*_model));
        _model->setFrameEnd(end);
    }
    updateTimeLabel();
}

void SubtitleEditor::deleteSubtitle() {
    if (const auto t = track())
        t->deleteSubtitle(_model);
    setModel(nullptr);
}

// Enter alone passes through and breaks the line. Enter with Shift or Control, or Escape, only
// sends the event; closing the prompt is up to its listener.
void SubtitleEditor::onKey(KeyboardEvent& event) {
    const bool enter = event.key == Key::Enter || event.key == Key::NumpadEnter;
    if ((enter && (event.modifiers.shift || event.modifiers.control)) || event.key == Key::Escape) {
        // The editor would break the line: this key only ends the editing.
        event.preventDefault();
        event.stopImmediatePropagation();
        dispatch(ON_EDIT_SUBTITLE_END);
    }
}

void SubtitleEditor::setFocus() {
    _focusTimer.cancel();
    if (!_isOpen || !_model)
        return;
    // Each call replaces the timer before it. The model may be cleared during the wait, hence the
    // second check; the caret goes to the end of the text.
    _focusTimer = after(10ms, [this] {
        if (!_input || !_model)
            return;
        _input->setFocus();
        const int end = int(_model->text.size());
        _input->selectRange(end, end);
    });
}

void SubtitleEditor::focusStage() {
    // A pending focus timer would otherwise take the keyboard back to the field after it was given
    // to the stage.
    _focusTimer.cancel();
    if (_input)
        _input->clearFocus();
    nativeStage().setFocus(&nativeStage());
}

bool SubtitleEditor::isEnabled() const {
    return _input ? _input->isEnabled() : _enabled;
}

// Disabling also lets go of the model, so enabling again shows an empty prompt until setModel() is
// called.
void SubtitleEditor::setIsEnabled(bool enabled) {
    _enabled = enabled;
    if (_input)
        _input->setIsEnabled(enabled);
    _deleteButton->setIsEnabled(enabled);
    _timeButton->setIsEnabled(enabled);
    if (enabled) {
        setFocus();
    } else {
        setModel(nullptr);
        focusStage();
    }
}

void SubtitleEditor::open() {
    if (const auto s = stage())
        setX(std::floor((s->stageWidth() - _background->width()) / 2));
    if (_isOpen)
        return;
    // A close still on its way must neither hide the prompt nor bring the caption back once it ends.
    disposeAndClear(_tween);
    // `_isOpen` stays false until the caption is hidden and rise() runs. A second open() in
    // between can lead to a second rise(), which returns at its own check.
    if (const auto t = track())
        t->hideSubtitleRenderer({this, &SubtitleEditor::rise});
    else
        rise();
}

void SubtitleEditor::rise() {
    if (_isOpen)
        return;
    // Set before the move, because setFocus() does nothing while the prompt counts as closed.
    _isOpen = true;
    setVisible(true);
    setY(0);
    disposeAndClear(_tween);
    _tween = TweenUtil::moveTo(this, x(), showPosition(), 0.4,
                               {this,
                                [this] {
                                    setY(showPosition());
                                    setFocus();
                                }},
                               0ms, display::transitions::EASE_OUT_BACK);
}

void SubtitleEditor::close() {
    if (!_isOpen)
        return;
    // The prompt counts as closed at once but stays visible until it is back at y = 0, and only
    // then is the caption shown again.
    _isOpen = false;
    focusStage();
    disposeAndClear(_tween);
    _tween = TweenUtil::moveTo(this, x(), 0, 0.4, {this, [this] {
                                                       setVisible(false);
                                                       setY(0);
                                                       if (const auto t = track())
                                                           t->showSubtitleRenderer();
                                                   }});
}

// The timer and the tween are stopped first, so neither calls into a disposed prompt. The textures
// go last, after the background that uses them.
void SubtitleEditor::onDispose() {
    _focusTimer.cancel();
    disposeAndClear(_tween);
    if (_input) {
        _input->textEditor().off(KeyboardEvent::EDIT_KEY, this);
        _input->removeFromParent(true);
    }
    _model = nullptr;
    display::Sprite::onDispose();
    _textures->dispose();
}

// Adds `inputText` to the properties of the base class, under the name the text field's listener
// in arrange() refers to. The table is built once and shared by all instances.
const PropertyTable& SubtitleEditor::properties() const {
    static const PropertyTable table{
        display::Sprite::properties(),
        {property("inputText", &SubtitleEditor::inputText, &SubtitleEditor::setInputText)}};
    return table;
}

} // namespace lm::player
